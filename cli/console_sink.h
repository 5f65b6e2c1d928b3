#pragma once
// The console tool's sink: each file found is printed as it arrives, each file or folder that
// could not be read is named on the error stream, and the summary follows the last of them.
// Once the results cannot be written the search is asked to stop; a reader that has gone gets
// no summary either.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "failure_lines.h"
#include "output_stream.h"
#include "search/search_sink.h"

namespace vantrel::cli {

// The summary, as the window words it: kSummaryStart, the elapsed milliseconds, kSummaryMiddle,
// the number of files found.
inline constexpr char kSummaryStart[] = "搜索完毕，总耗时";
inline constexpr char kSummaryMiddle[] = "毫秒。找到文件总数";

class ConsoleSink final : public SearchSink {
 public:
  // With `labels` (one for each needle), each path is followed by a tab and its needle's label.
  ConsoleSink(OutputStream& out, FailureLines& failures, std::FILE* err, std::vector<std::string> labels)
      : out_(out), failures_(failures), err_(err), labels_(std::move(labels)) {}

  void Begin(SearchStop&) override {}
  bool Matched(const Text& result, std::size_t needle) override;
  void Failed(const Text& path, const Text& reason) override { failures_.Report(path, reason); }
  void FilesMet(int32_t) override {}  // a console does not need the running count
  void Finish(int32_t elapsed_ms, int32_t found) override;

  int32_t Found() const { return found_; }

 private:
  OutputStream& out_;
  FailureLines& failures_;
  std::FILE* const err_;
  const std::vector<std::string> labels_;
  int32_t found_ = 0;  // set by Finish
};

}  // namespace vantrel::cli
