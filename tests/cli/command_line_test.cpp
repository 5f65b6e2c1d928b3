/*
 * Checks how ParseCommandLine turns arguments into a request whose settings match the window's:
 * flags, indices into its thread and chunk lists, one pattern and a folder. It also checks which
 * arguments are refused, with a message, and which action wins. Each table-driven test tags every
 * assertion with its case's name, so a failure names the row. EngineFolder is checked per
 * platform, because the separator differs.
 */
#include "command_line.h"

#include <gtest/gtest.h>

namespace vantrel::cli {
namespace {

// The expected result of one accepted command line; `threads` and `chunk` are positions in the
// window's lists, not the count or size typed.
struct GoodCase {
  const char* name;
  std::vector<std::string> arguments;
  bool hex;
  bool subfolders;
  int32_t threads;
  int32_t chunk;
  Text pattern;
};

TEST(CommandLine, MapsOptionsToTheWindowsSettings) {
  // Traced from the rows: no --threads expects index 4, while "--threads 1", "5" and "10" expect
  // 0, 2 and 3. No --chunk expects 0, while "256k", "512k", "10m" and "1K" expect 0, 1, 4 and 5,
  // whatever the letter case.
  const GoodCase cases[] = {
      {"defaults", {"abc", "dir"}, false, false, 4, 0, "abc"},
      {"everything",
       {"--hex", "--subfolders", "--threads", "1", "--chunk", "1K", "4C75", "dir"},
       true,
       true,
       0,
       5,
       "4C75"},
      {"options after the pattern", {"abc", "--threads", "10", "dir", "--chunk", "512k"}, false, false, 3, 1, "abc"},
      {"a pattern that looks like an option", {"--", "--hex", "dir"}, false, false, 4, 0, "--hex"},
      {"a lone dash is a pattern", {"-", "dir"}, false, false, 4, 0, "-"},
      {"a dashed pattern after --", {"--", "-x", "dir"}, false, false, 4, 0, "-x"},
      {"sizes in any letter case", {"--chunk", "256k", "--threads", "5", "abc", "dir"}, false, false, 2, 0, "abc"},
      {"the one size in lower case, in upper case", {"--chunk", "512K", "abc", "dir"}, false, false, 4, 1, "abc"},
      {"a size of megabytes in lower case", {"--chunk", "10m", "abc", "dir"}, false, false, 4, 4, "abc"},
      {"an empty pattern", {"", "dir"}, false, false, 4, 0, ""},
  };
  // ASSERT_TRUE ends the whole test at the first refused row, printing the parser's error, so
  // later rows are not dereferenced without a request.
  for (const auto& c : cases) {
    const ParseResult result = ParseCommandLine(c.arguments);
    ASSERT_TRUE(result.request) << c.name << ": " << result.error;
    EXPECT_EQ(result.request->hex, c.hex) << c.name;
    EXPECT_EQ(result.request->subfolders, c.subfolders) << c.name;
    EXPECT_EQ(result.request->thread_count_index, c.threads) << c.name;
    EXPECT_EQ(result.request->chunk_size_index, c.chunk) << c.name;
    // Every accepted row must yield exactly one pattern, even the empty one.
    EXPECT_EQ(result.request->patterns, std::vector<Text>{c.pattern}) << c.name;
    EXPECT_EQ(result.request->folder, "dir") << c.name;
  }
}

TEST(CommandLine, NoMessagesSilencesOnlyTheLinesOfFailures) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    bool no_messages;
    Text pattern;
  } cases[] = {
      {"not asked for", {"abc", "dir"}, false, "abc"},
      {"short", {"-s", "abc", "dir"}, true, "abc"},
      {"long", {"--no-messages", "abc", "dir"}, true, "abc"},
      {"after the pattern", {"abc", "dir", "-s"}, true, "abc"},
      {"with the other options", {"--hex", "-s", "--subfolders", "61", "dir"}, true, "61"},
      {"after --, a pattern", {"--", "-s", "dir"}, false, "-s"},
  };
  // -s is recognised anywhere before "--", even after the folder; after "--" it is taken as the
  // pattern.
  for (const auto& c : cases) {
    const ParseResult result = ParseCommandLine(c.arguments);
    ASSERT_TRUE(result.request) << c.name << ": " << result.error;
    EXPECT_EQ(result.no_messages, c.no_messages) << c.name;
    EXPECT_EQ(result.request->patterns, std::vector<Text>{c.pattern}) << c.name;
  }
  // Both checks only require a refusal; the error text is not compared.
  EXPECT_FALSE(ParseCommandLine({"-S", "abc", "dir"}).request) << "options are case-sensitive";
  EXPECT_FALSE(ParseCommandLine({"-sx", "abc", "dir"}).request) << "short options are not bundled";
}

TEST(CommandLine, RefusesWhatTheWindowCannotSet) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"nothing", {}},
      {"no folder", {"abc"}},
      {"three positionals", {"a", "b", "c"}},
      {"empty folder", {"abc", ""}},
      {"a thread count not in the list", {"--threads", "3", "abc", "dir"}},
      {"a chunk size not in the list", {"--chunk", "4K", "abc", "dir"}},
      {"a missing value", {"abc", "dir", "--chunk"}},
      {"an unknown option", {"--fast", "abc", "dir"}},
      {"an unknown short option", {"-x", "abc", "dir"}},
      {"a dashed pattern without --", {"-needle", "dir"}},
  };
  // A refusal must both leave no request and give a message, so the tool can always say why it
  // stopped.
  for (const auto& [name, arguments] : cases) {
    const ParseResult result = ParseCommandLine(arguments);
    EXPECT_FALSE(result.request) << name;
    EXPECT_FALSE(result.error.empty()) << name;
  }
}

TEST(CommandLine, HelpAndVersionNeedNothingElse) {
  // --help wins even beside a full search; a refusal found first ("--threads 3") ends the parse
  // before --version is seen, and after "--" "--help" is only a pattern.
  const std::pair<std::vector<std::string>, Action> cases[] = {
      {{"--help"}, Action::kHelp},
      {{"-h"}, Action::kHelp},
      {{"abc", "dir", "--help"}, Action::kHelp},
      {{"--version"}, Action::kVersion},
      {{"--threads", "3", "--version"}, Action::kSearch},  // the first refusal wins
      {{"--", "--help", "dir"}, Action::kSearch},
  };
  for (const auto& [arguments, action] : cases) {
    EXPECT_EQ(ParseCommandLine(arguments).action, action) << ::testing::PrintToString(arguments);
  }
}

// EngineFolder appends the platform's separator unless the folder already ends in one, so a root
// stays as it is and non-ASCII names pass through.
TEST(CommandLine, FoldersTakeTheEnginesForm) {
#ifdef _WIN32
  EXPECT_EQ(EngineFolder("C:\\data"), "C:\\data\\");
  EXPECT_EQ(EngineFolder("C:\\"), "C:\\");
  EXPECT_EQ(EngineFolder("C:\\乗"), "C:\\乗\\");
#else
  EXPECT_EQ(EngineFolder("/tmp/data"), "/tmp/data/");
  EXPECT_EQ(EngineFolder("/"), "/");
  EXPECT_EQ(EngineFolder("rel/子目录"), "rel/子目录/");
  // On POSIX a backslash is an ordinary character, so a slash is still appended.
  EXPECT_EQ(EngineFolder("rel/x\\"), "rel/x\\/") << "a backslash is part of a name";
#endif
}

}  // namespace
}  // namespace vantrel::cli
