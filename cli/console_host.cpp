#include "console_host.h"

#include "console_io.h"
#include "platform/platform.h"
#include "search/search_globals.h"

namespace vantrel::cli {

std::optional<ByteString> ConsoleHost::TextPatternBytes(const Text& text) {
#ifdef _WIN32
  return SearchHost::TextPatternBytes(text);
#else
  return text;
#endif
}

void ConsoleHost::SetStatusText(int32_t part, const Text& text) {
  // Part 1 is the running count of files met, which a console does not need.
  if (part != 0) return;
  // The rows before the summary, also when both go to one terminal.
  if (!out_.Flush() && out_.State() == Written::kReaderGone) return;
  WriteLine(err_, TrimBlanks(text));
}

void ConsoleHost::AppendResult(const Text& text) {
  const std::lock_guard<std::mutex> guard(output_mutex_);
  if (!out_.WriteLine(text)) StopRequested.store(1);  // the rows to come have nowhere to go
  ++rows_;
}

int32_t ConsoleHost::CountResults() {
  const std::lock_guard<std::mutex> guard(output_mutex_);
  return rows_;
}

int32_t ConsoleHost::TickCount() { return platform::TickCountMs(); }

void ConsoleHost::SleepMs(int32_t milliseconds) { platform::SleepMs(milliseconds); }

}  // namespace vantrel::cli
