#include "console_sink.h"

#include <string>

#include "console_io.h"

namespace vantrel::cli {

bool ConsoleSink::Matched(const Text& result) {
  const std::lock_guard<std::mutex> guard(output_mutex_);
  WriteLine(out_, result);
  return true;
}

void ConsoleSink::Finish(int32_t elapsed_ms, int32_t found) {
  found_ = found;
  std::fflush(out_);  // the rows before the summary, also when both go to one terminal
  WriteLine(err_, kSummaryStart + std::to_string(elapsed_ms) + kSummaryMiddle + std::to_string(found));
}

}  // namespace vantrel::cli
