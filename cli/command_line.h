#pragma once
// The window's settings on a command line, as a grep user expects them:
//   vantrel-find [--hex] [--subfolders] [--threads N] [--chunk SIZE] [-s] [--] PATTERN FOLDER
//   vantrel-find --help | -h | --version

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "search/settings_table.h"
#include "text/text.h"

namespace vantrel::cli {

struct SearchRequest {
  bool hex = false;
  bool subfolders = false;
  bool no_messages = false;                             // no line for a file or folder that cannot be read
  int32_t thread_count_index = kThreadCountStartIndex;  // "20", as the window starts
  int32_t chunk_size_index = kChunkSizeStartIndex;      // "256K"
  Text pattern;                                         // UTF-8 on Windows; elsewhere the bytes as given
  Text folder;                                          // as given; not yet in the engine's form
};

// What the command line asks for: a search, the help text or the version.
enum class Action { kSearch, kHelp, kVersion };

struct ParseResult {
  Action action = Action::kSearch;
  std::optional<SearchRequest> request;  // for a search; empty when the arguments were refused
  std::string error;                     // why they were refused
};

ParseResult ParseCommandLine(const std::vector<std::string>& arguments);

// The usage text --help prints, with every option, what PATTERN means and the exit statuses.
std::string HelpText();

// The engine's form of a folder: the path as given, with a trailing separator.
Text EngineFolder(const Text& folder);

}  // namespace vantrel::cli
