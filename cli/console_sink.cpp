#include "console_sink.h"

#include <string>

#include "console_io.h"

namespace vantrel::cli {

void ConsoleSink::Finish(int32_t elapsed_ms, int32_t found) {
  found_ = found;
  // The rows before the summary, also when both go to one terminal.
  if (!out_.Flush() && out_.State() == Written::kReaderGone) return;
  WriteLine(err_, kSummaryStart + std::to_string(elapsed_ms) + kSummaryMiddle + std::to_string(found));
}

}  // namespace vantrel::cli
