#pragma once
// The console tool's sink: each file found is printed as it arrives, and the summary goes to the
// error stream after the last of them.

#include <cstdint>
#include <cstdio>
#include <mutex>

#include "search/search_sink.h"

namespace vantrel::cli {

// The summary, as the window words it: kSummaryStart, the elapsed milliseconds, kSummaryMiddle,
// the number of files found.
inline constexpr char kSummaryStart[] = "搜索完毕，总耗时";
inline constexpr char kSummaryMiddle[] = "毫秒。找到文件总数";

class ConsoleSink final : public SearchSink {
 public:
  ConsoleSink(std::FILE* out, std::FILE* err) : out_(out), err_(err) {}

  void Begin(SearchStop&) override {}
  bool Matched(const Text& result) override;
  void Failed(const Text&, const Text&) override {}
  void FilesMet(int32_t) override {}  // a console does not need the running count
  void Finish(int32_t elapsed_ms, int32_t found) override;

  int32_t Found() const { return found_; }

 private:
  std::FILE* const out_;
  std::FILE* const err_;
  std::mutex output_mutex_;  // workers print whole lines, one at a time
  int32_t found_ = 0;        // set by Finish
};

}  // namespace vantrel::cli
