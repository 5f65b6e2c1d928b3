#pragma once
// The window's settings on a command line, as a grep user expects them:
//   vantrel-find [OPTIONS] [--] PATTERN FOLDER
//   vantrel-find [OPTIONS] -e PATTERN [-e PATTERN ...] [--] FOLDER
//   vantrel-find --help | -h | --version
// with the options that HelpText lists.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "search/search_request.h"
#include "text/text.h"

namespace vantrel::cli {

// What the command line asks for: a search, the help text or the version.
enum class Action { kSearch, kHelp, kVersion };

struct ParseResult {
  Action action = Action::kSearch;
  // For a search: the window's settings as the options set them (untouched ones as the window
  // starts), the patterns and the folder as given; empty when the arguments were refused.
  std::optional<SearchRequest> request;
  bool no_messages = false;    // -s: no line for a file or folder that cannot be read
  bool show_encoding = false;  // --show-encoding: each path followed by the form found in it
  std::string error;           // why they were refused
};

ParseResult ParseCommandLine(const std::vector<std::string>& arguments);

// The usage text --help prints, with every option, what PATTERN means and the exit statuses.
std::string HelpText();

// The engine's form of a folder: the path as given, with a trailing separator.
Text EngineFolder(const Text& folder);

}  // namespace vantrel::cli
