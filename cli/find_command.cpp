#include "find_command.h"

#include <string_view>

#include "checks/fatal_error.h"
#include "command_line.h"
#include "console_io.h"
#include "console_sink.h"
#include "exit_status.h"
#include "failure_lines.h"
#include "output_stream.h"
#include "pattern_check.h"
#include "pattern_forms.h"
#include "platform/platform.h"
#include "search/needles.h"
#include "search/search.h"
#include "version.h"

namespace vantrel::cli {
namespace {

constexpr std::string_view kShortUsage =
    "usage: vantrel-find [OPTIONS] [--] PATTERN FOLDER\n"
    "       vantrel-find [OPTIONS] -e PATTERN [-e PATTERN ...] [--] FOLDER\n"
    "Try 'vantrel-find --help' for more.";

// Calls write(line) for each line of a text of whole lines.
template <class Write>
void ForEachLine(std::string_view text, Write write) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    write(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
}

int Refuse(std::FILE* err, const std::string& why) {
  WriteLine(err, "vantrel-find: " + why);
  ForEachLine(kShortUsage, [err](std::string_view line) { WriteLine(err, line); });
  return kExitTrouble;
}

// The exit status once the output has been handed on: 2, with a word on why, when it could not
// be written; a reader that has gone wanted nothing more and hears nothing more.
int Finish(OutputStream& output, std::FILE* err, int status) {
  output.Flush();
  if (output.State() != Written::kFailed) return status;
  WriteLine(err, "vantrel-find: cannot write to standard output: " + output.Reason());
  return kExitTrouble;
}

}  // namespace

int RunFind(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
  OutputStream output(out);
  const ParseResult parsed = ParseCommandLine(arguments);
  switch (parsed.action) {
    case Action::kHelp:
      ForEachLine(HelpText(), [&output](std::string_view line) { output.WriteLine(line); });
      return Finish(output, err, 0);
    case Action::kVersion:
      output.WriteLine("vantrel-find " VANTREL_VERSION_TEXT);
      return Finish(output, err, 0);
    case Action::kSearch:
      break;
  }
  if (!parsed.request) return Refuse(err, parsed.error);
  SearchRequest request = *parsed.request;
  // Checked before anything is searched: a pattern read otherwise would find other bytes.
  for (Text& each : request.patterns) {
    PatternCheck pattern = CheckPattern(each, request.hex);
    if (!pattern.pattern) {
      for (const std::string& line : pattern.refusal) WriteLine(err, line);
      return kExitTrouble;
    }
    each = std::move(*pattern.pattern);
  }
  const Needles needles = ReadNeedles(request);
  if (needles.refused) {
    WriteLine(err, RefusalLine(request, *needles.refused));
    return kExitTrouble;
  }
  const Text folder = EngineFolder(request.folder);
  // Searched anyway, a missing folder would look like a search that found nothing.
  if (!platform::LocateFolder(folder)) {
    return Refuse(err, "'" + request.folder + "' does not exist or is not a folder");
  }

  for (const std::string& line : LeftOutLines(request, needles.left_out)) WriteLine(err, line);

  InstallOutOfMemoryHandler();
  request.folder = folder;
  WorkerPool workers;
  FailureLines failures(err, parsed.no_messages);
  ConsoleSink sink(output, failures, err,
                   parsed.show_encoding ? NeedleLabels(request, needles.needles) : std::vector<std::string>());
  PlainThread thread;
  Search search(request, needles.Bytes(), {workers, sink, thread});
  search.Run();
  return Finish(output, err, SearchExitStatus(sink.Found(), failures.Any()));
}

}  // namespace vantrel::cli
