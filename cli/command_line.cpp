/*
 * Turns the argument list into a ParseResult in one pass that sorts flags, valued options and
 * positionals, then checks the positionals against the -e patterns to fill the request's patterns
 * and folder. A refusal returns at once through Refused, with no request and a reason. --help and
 * --version return as soon as they are met, so arguments after them are never checked. HelpText
 * builds its option lines from the same choice lists that --threads and --chunk accept, so the
 * help and the parser list the same values.
 */
#include "command_line.h"

#include <span>
#include <string_view>

#include "text/encoding_list.h"

namespace vantrel::cli {
namespace {

// Joins the labels with '|' in list order; labels "a", "b", "c" give "a|b|c", and an empty list
// gives an empty string.
std::string Choices(std::span<const SettingChoice> choices) {
  std::string text;
  for (const SettingChoice& choice : choices) {
    if (!text.empty()) text += '|';
    text += choice.label;
  }
  return text;
}

// The caller tells a refusal by the empty request; the action stays kSearch and both flags are
// false.
ParseResult Refused(std::string why) { return {Action::kSearch, std::nullopt, false, false, std::move(why)}; }

// A value for one of the two lists: its label in any letter case ("256k", "1m").
std::optional<std::string> SetChoice(std::string_view option, std::span<const SettingChoice> choices,
                                     const std::string& value, int32_t& index) {
  // When the value names no choice, the message is returned and index keeps its earlier value. On
  // success, the chosen index is stored and nullopt means the value was accepted.
  const auto chosen = ChoiceIndex(choices, value);
  if (!chosen) return std::string(option) + " takes " + Choices(choices) + ", not '" + value + "'";
  index = *chosen;
  return std::nullopt;
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& arguments) {
  SearchRequest request;
  // On Windows the code page's bytes, as in the window, so the same words find the same files in
  // both; elsewhere the bytes as given, as the terminal gives them.
#ifdef _WIN32
  request.forms = {{Encoding::kAnsi, true}};
#else
  request.forms = {{std::nullopt, true}};
#endif
  bool no_messages = false;
  bool show_encoding = false;
  bool encodings_given = false;
  std::vector<std::string> patterns;  // from -e
  std::vector<std::string> positional;
  bool options_done = false;
  // The index is also advanced inside the loop by options that take a value, so the value is
  // consumed with its option.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" is a pattern or a folder, as it is to grep; after "--" everything is.
    if (options_done || argument.size() < 2 || !argument.starts_with('-')) {
      positional.push_back(argument);
    } else if (argument == "--") {
      options_done = true;
    } else if (argument == "--help" || argument == "-h") {
      return {Action::kHelp, std::nullopt, false, false, ""};
    } else if (argument == "--version") {
      return {Action::kVersion, std::nullopt, false, false, ""};
    } else if (argument == "--hex") {
      request.hex = true;
    } else if (argument == "--subfolders") {
      request.subfolders = true;
    } else if (argument == "-s" || argument == "--no-messages") {
      no_messages = true;
    } else if (argument == "--show-encoding") {
      show_encoding = true;
    } else if (argument == "-e" || argument == "--encoding") {
      // A valued option as the last argument is refused instead of reading past the end. The
      // following argument is taken as the value whatever it looks like, so "-e --hex" makes
      // "--hex" a pattern.
      if (i + 1 == arguments.size()) return Refused(argument + " needs a value");
      const std::string& value = arguments[++i];
      // -e values are only collected here; whether they leave room for a positional pattern is
      // decided after the loop.
      if (argument == "-e") {
        patterns.push_back(value);
        continue;
      }
      const EncodingList list = ParseEncodingList(value);
      if (list.encodings.empty()) return Refused("--encoding: " + list.error);
      // The forms are cleared only once a list has parsed, so a refused list leaves the defaults
      // in place. A second --encoding replaces the first one outright instead of adding to it.
      request.forms.clear();
      for (const ListedEncoding& listed : list.encodings) request.forms.push_back({listed.encoding, listed.named});
      encodings_given = true;
    } else if (argument == "--threads" || argument == "--chunk") {
      if (i + 1 == arguments.size()) return Refused(argument + " needs a value");
      const std::string& value = arguments[++i];
      const auto refused = argument == "--threads"
                               ? SetChoice(argument, kThreadCountChoices, value, request.thread_count_index)
                               : SetChoice(argument, kChunkSizeChoices, value, request.chunk_size_index);
      if (refused) return Refused(*refused);
    } else {
      return Refused("unknown option '" + argument + "' (a PATTERN that starts with '-' goes after '--')");
    }
  }
  // This is checked after the loop, so the order of --hex and --encoding on the line does not
  // matter; --hex alone keeps the default form.
  if (request.hex && encodings_given) return Refused("--hex gives the bytes themselves: it takes no --encoding");
  // Without -e there must be exactly two positionals, and the first is the pattern: "abc dir"
  // gives pattern "abc" and folder "dir". With -e, only the folder may be positional: "-e a -e b
  // dir" gives patterns "a" and "b" and folder "dir", while "-e a x dir" is refused.
  if (patterns.empty()) {
    if (positional.size() != 2) return Refused("expected PATTERN and FOLDER");
    patterns.push_back(positional.front());
    positional.erase(positional.begin());
  } else if (positional.size() != 1) {
    return Refused("expected FOLDER after the patterns given with -e");
  }
  // By this point exactly one positional is left, the folder. An empty argument passes the count
  // checks, so it is refused here instead.
  if (positional.front().empty()) return Refused("FOLDER is empty");
  request.patterns = std::move(patterns);
  request.folder = positional.front();
  return {Action::kSearch, request, no_messages, show_encoding, ""};
}

// The defaults shown are the labels at kThreadCountStartIndex and kChunkSizeStartIndex, read from
// the same lists that the options are checked against.
std::string HelpText() {
  return "usage: vantrel-find [OPTIONS] [--] PATTERN FOLDER\n"
         "       vantrel-find [OPTIONS] -e PATTERN [-e PATTERN ...] [--] FOLDER\n"
         "       vantrel-find --help | --version\n"
         "\n"
         "Lists the files in FOLDER whose contents hold PATTERN (or any of the PATTERNs given with\n"
         "-e), one path a line, and then a summary of the time taken and the files found on\n"
         "standard error. Every file is read once, whatever the number of patterns and forms.\n"
         "\n"
         "  -e PATTERN         a pattern to find; give -e again for more, and FOLDER alone after\n"
         "  --hex              PATTERN is hex digit pairs, such as 4C756D6F7261 or \"4C 75 6D\",\n"
         "                     not text\n"
         "  --encoding LIST    search each text PATTERN in each of these forms, comma-separated:\n"
         "                     ansi (the system's code page; outside Windows code page 936, as\n"
         "                     gbk), gbk, utf-8, utf-16le, utf-16be, or\n"
         "                     all of them (default: ansi on Windows, elsewhere the bytes as given)\n"
         "  --show-encoding    follow each path with a tab and the form found in it: ansi, gbk,\n"
         "                     utf-8, utf-16le, utf-16be, hex or bytes (as given); of forms with\n"
         "                     the same bytes, the first in LIST; with several -e the pattern's\n"
         "                     number, and its form after a colon when several\n"
         "  --subfolders       search the whole tree below FOLDER, not only the files in it\n"
         "  --threads N        files scanned at once: " +
         Choices(kThreadCountChoices) + " (default " + std::string(kThreadCountChoices[kThreadCountStartIndex].label) +
         ")\n"
         "  --chunk SIZE       bytes read at a time: " +
         Choices(kChunkSizeChoices) +
         ",\n"
         "                     in any letter case (default " +
         std::string(kChunkSizeChoices[kChunkSizeStartIndex].label) +
         ")\n"
         "  -s, --no-messages  no line for a file or folder that cannot be read (the exit\n"
         "                     status still tells)\n"
         "  -h, --help         print this help and exit\n"
         "  --version          print the version and exit\n"
         "  --                 what follows is PATTERN and FOLDER (FOLDER alone after -e), even when\n"
         "                     it starts with '-'\n"
         "\n"
         "Without --encoding, a text PATTERN stands for its bytes in the system's ANSI code page on\n"
         "Windows (GBK on a Chinese system), as in the window; elsewhere for the bytes as given.\n"
         "A hex PATTERN may have blanks between its pairs; anything else in it is refused, as is\n"
         "an empty PATTERN.\n"
         "\n"
         "A form that cannot hold a text PATTERN refuses the search when LIST names it, and is\n"
         "left out for that PATTERN, with a line on standard error, when it came with 'all'; a\n"
         "PATTERN that none of the forms can hold is refused. Outside Windows a PATTERN searched\n"
         "in a form must be UTF-8 text. Example:\n"
         "  vantrel-find --subfolders --encoding all --show-encoding 中文 ~/Documents\n"
         "\n"
         "Only regular files are searched, and links that lead to them: FIFOs, sockets and\n"
         "devices are never opened. A file or folder that cannot be read is named on standard\n"
         "error with the system's reason (\"vantrel-find: PATH: REASON\").\n"
         "\n"
         "Exit status: 0 when a file was found, 1 when none was, 2 when something went wrong,\n"
         "whether or not files were found: the arguments or PATTERN refused, FOLDER not a folder,\n"
         "a file or folder that could not be read, or standard output that could not be written.\n";
}

Text EngineFolder(const Text& folder) { return WithTrailingSeparator(folder); }

}  // namespace vantrel::cli
