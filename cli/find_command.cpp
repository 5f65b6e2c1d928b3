#include "find_command.h"

#include "command_line.h"
#include "console_host.h"
#include "console_io.h"
#include "fatal_error.h"
#include "search_command.h"
#include "search_globals.h"

namespace vantrel::cli {
namespace {

// A fatal message reaches a console as every other line does.
void WriteFatalMessage(const std::string& message) { WriteLine(stderr, message); }

constexpr const char* kUsage =
    "usage: vantrel-find [--hex] [--subfolders] [--threads 1|2|5|10|20]\n"
    "                    [--chunk 256K|512k|1M|2M|10M|1K] PATTERN FOLDER";

}  // namespace

int RunFind(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
  const ParseResult parsed = ParseCommandLine(arguments);
  if (!parsed.request) {
    WriteLine(err, "vantrel-find: " + parsed.error);
    WriteLine(err, kUsage);
    return 2;
  }
  SetFatalMessageSink(WriteFatalMessage);
  InstallOutOfMemoryHandler();
  InitGlobals();
  CounterLock = CreateCounterLock();
  SearchFolder = EngineFolder(parsed.request->folder);

  ConsoleHost host(*parsed.request, out, err);
  const bool searched = OnFindClicked(host);
  std::fflush(out);
  const int32_t found = host.CountResults();
  FreeGlobals();
  if (!searched) return 2;
  return found > 0 ? 0 : 1;
}

}  // namespace vantrel::cli
