#include "console_sink.h"

#include <string>

#include "console_io.h"

namespace vantrel::cli {

bool ConsoleSink::Matched(const Text& result, std::size_t needle) {
  if (labels_.empty() || needle >= labels_.size()) return out_.WriteLine(result);
  return out_.WriteLine(result + "\t" + labels_[needle]);
}

void ConsoleSink::Finish(int32_t elapsed_ms, int32_t found) {
  found_ = found;
  // The rows before the summary, also when both go to one terminal.
  if (!out_.Flush() && out_.State() == Written::kReaderGone) return;
  WriteLine(err_, kSummaryStart + std::to_string(elapsed_ms) + kSummaryMiddle + std::to_string(found));
}

}  // namespace vantrel::cli
