#include "find_command.h"

#include <string_view>

#include "command_line.h"
#include "console_host.h"
#include "console_io.h"
#include "checks/fatal_error.h"
#include "platform/platform.h"
#include "search/search_command.h"
#include "search/search_globals.h"
#include "version.h"

namespace vantrel::cli {
namespace {

// A fatal message reaches a console as every other line does.
void WriteFatalMessage(const std::string& message) { WriteLine(stderr, message); }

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

  SetFatalMessageSink(WriteFatalMessage);
  InstallOutOfMemoryHandler();
  InitGlobals();
  CounterLock = CreateCounterLock();
  SearchFolder = folder;

  ConsoleHost host(*parsed.request, out, err);
  const bool searched = RunFindCommand(host);
  std::fflush(out);
  const int32_t found = host.CountResults();
  FreeGlobals();
  if (!searched) return 2;
  return found > 0 ? 0 : 1;
}

}  // namespace vantrel::cli
