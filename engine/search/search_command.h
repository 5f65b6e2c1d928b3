#pragma once
// The find command: the settings become the search state, a driver runs, the summary ends it.

#include <cstdint>
#include <optional>

#include "text/text.h"

namespace vantrel {

class SearchHost;

// The summary in part 0: kSummaryStart, the elapsed milliseconds, kSummaryMiddle, the number of
// rows.
inline constexpr char kSummaryStart[] = "  搜索完毕，总耗时";
inline constexpr char kSummaryMiddle[] = "毫秒。找到文件总数";

// What the status bar's part 0 says to a text pattern with a character the ANSI code page
// cannot hold.
inline constexpr char kUnsearchablePatternHint[] = "  查找内容中有系统代码页无法表示的字符，无法查找。";

// The search behind the find button (whose handler, OnFindClicked, reads the folder first):
// runs the whole search on the calling (main) thread and returns true; a text pattern the code
// page cannot hold starts nothing (the buttons, the list and the search state stay as they
// are), puts kUnsearchablePatternHint in status part 0 and returns false.
bool RunFindCommand(SearchHost& host);

// The pattern of the mode selected: the hex box's bytes, or the text box's text in the code
// page (nothing when it has no form there).
std::optional<ByteString> ReadPatternBytes(SearchHost& host);

// Fills the search globals from the host's settings and the pattern, and empties the result
// list.
void PrepareSearch(SearchHost& host, ByteString pattern);

// Elapsed milliseconds since t0 and the number of rows, in status part 0, with a beep.
void ReportSummary(int32_t t0, SearchHost& host);

}  // namespace vantrel
