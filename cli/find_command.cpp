#include "find_command.h"

#include <string_view>

#include "checks/fatal_error.h"
#include "command_line.h"
#include "console_io.h"
#include "console_sink.h"
#include "platform/platform.h"
#include "search/search.h"
#include "version.h"

namespace vantrel::cli {
namespace {

constexpr std::string_view kShortUsage =
    "usage: vantrel-find [--hex] [--subfolders] [--threads N] [--chunk SIZE] [--] PATTERN FOLDER\n"
    "Try 'vantrel-find --help' for more.";

// Writes a text of whole lines, each through WriteLine.
void WriteLines(std::FILE* stream, std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    WriteLine(stream, text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
}

int Refuse(std::FILE* err, const std::string& why) {
  WriteLine(err, "vantrel-find: " + why);
  WriteLines(err, kShortUsage);
  return 2;
}

}  // namespace

int RunFind(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
  const ParseResult parsed = ParseCommandLine(arguments);
  switch (parsed.action) {
    case Action::kHelp:
      WriteLines(out, HelpText());
      return 0;
    case Action::kVersion:
      WriteLine(out, "vantrel-find " VANTREL_VERSION_TEXT);
      return 0;
    case Action::kSearch:
      break;
  }
  if (!parsed.request) return Refuse(err, parsed.error);
  const Text folder = EngineFolder(parsed.request->folder);
  // Searched anyway, a missing folder would look like a search that found nothing.
  if (!platform::LocateFolder(folder)) {
    return Refuse(err, "'" + parsed.request->folder + "' does not exist or is not a folder");
  }

  InstallOutOfMemoryHandler();
  SearchRequest request = *parsed.request;
  request.folder = folder;
  WorkerPool workers;
  ConsoleSink sink(out, err);
  PlainThread thread;
  if (RunFindCommand(request, {workers, sink, thread}) == FindOutcome::kUnsearchablePattern) {
    WriteLine(err, kUnsearchablePattern);
    return 2;
  }
  std::fflush(out);
  return sink.Found() > 0 ? 0 : 1;
}

}  // namespace vantrel::cli
