#pragma once
// SearchHost for a console: the settings come from the command line, each result is printed
// as it arrives, and the summary and other messages go to the error stream. Once the results
// cannot be written, the search is stopped; a reader that has gone gets no summary either.

#include <cstdio>
#include <mutex>
#include <optional>

#include "command_line.h"
#include "output_stream.h"
#include "search/search_host.h"

namespace vantrel::cli {

class ConsoleHost : public SearchHost {
 public:
  ConsoleHost(SearchRequest request, OutputStream& out, std::FILE* err)
      : request_(std::move(request)), out_(out), err_(err) {}

  int32_t ReadChunkSizeIndex() override { return request_.chunk_size_index; }
  int32_t ReadThreadCountIndex() override { return request_.thread_count_index; }
  bool IsTextMode() override { return !request_.hex; }
  Text ReadTextPattern() override { return request_.pattern; }
  Text ReadHexPattern() override { return request_.pattern; }
  bool IsIncludeSubfolders() override { return request_.subfolders; }
  // On Windows the code page's bytes, as in the window, so the same words find the same files
  // in both; elsewhere the bytes as given.
  std::optional<ByteString> TextPatternBytes(const Text& text) override;

  void SetSearching(bool) override {}
  void SetStatusText(int32_t part, const Text& text) override;
  void ClearResults() override {}
  void AppendResult(const Text& text) override;
  int32_t CountResults() override;
  void PumpMessages() override {}
  void Beep() override {}
  int32_t TickCount() override;
  void SleepMs(int32_t milliseconds) override;

 private:
  SearchRequest request_;
  OutputStream& out_;
  std::FILE* const err_;
  std::mutex output_mutex_;  // workers print whole lines, one at a time
  int32_t rows_ = 0;
};

}  // namespace vantrel::cli
