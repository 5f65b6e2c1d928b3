#include "find_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "captured_stream.h"
#include "command_line.h"
#include "console_sink.h"
#include "failing_streams.h"
#include "temp_tree.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/platform.h"
#include "platform/win_handle.h"
#else
#include <limits.h>
#include <sys/stat.h>

#include "deep_tree.h"
#include "fifo_writer.h"
#endif

namespace vantrel::testing {
namespace {

struct FindCase {
  const char* name;
  std::vector<std::string> options;  // before PATTERN and FOLDER
  std::string pattern;
  std::string folder;             // relative to the tree, '/'-separated
  std::vector<std::string> rows;  // sorted, '/'-separated
  int status;
};

class FindCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.AddFile("a.txt", "needle");
    tree.AddFile("sub/deep/b.txt", "needle");
    tree.AddFile("子目录/c.txt", "needle");
    tree.AddFile("ab€/d.txt", "needle");
    tree.AddFile("한글/😀.txt", "needle");
    tree.AddFile("gbk.txt", "\xD6\xD0\xCE\xC4");  // 中文 in GBK
    tree.AddFile("utf8.txt", "中文");             // and in UTF-8
  }

  void Run(const FindCase& c) {
    std::vector<std::string> arguments = c.options;
    arguments.push_back(c.pattern);
    arguments.push_back(tree.Path(c.folder));
    const int status = cli::RunFind(arguments, out.Get(), err.Get());
    std::vector<std::string> rows;
    for (const std::string& row : c.rows) rows.push_back(EnginePath(row));
    EXPECT_EQ(status, c.status) << c.name << "\n" << err.Text();
    EXPECT_EQ(out.SortedLines(), rows) << c.name;
  }

  TempTree tree;
  CapturedStream out;
  CapturedStream err;
};

class FindCasesTest : public FindCommandTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindCasesTest, ListsThePathsBelowTheFolder) { Run(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Searches, FindCasesTest,
                         ::testing::Values(
                             FindCase{"TheFolderAlone", {}, "needle", "", {"a.txt"}, 0},
                             FindCase{"TheTree",
                                      {"--subfolders"},
                                      "needle",
                                      "",
                                      {"a.txt", "ab€/d.txt", "sub/deep/b.txt", "子目录/c.txt", "한글/😀.txt"},
                                      0},
                             FindCase{"AFolderWhoseUtf8FormEndsInAGbkLeadByte", {}, "needle", "子目录", {"c.txt"}, 0},
                             FindCase{"AnotherSuchFolder", {"--subfolders"}, "needle", "ab€/", {"d.txt"}, 0},
                             FindCase{"AFolderOutsideTheCodePage", {}, "needle", "한글", {"😀.txt"}, 0},
                             FindCase{"Nothing", {"--subfolders"}, "absent", "", {}, 1},
                             FindCase{"Hex", {"--hex"}, "D6D0CEC4", "", {"gbk.txt"}, 0},
                             FindCase{"HexWithBlanks", {"--hex"}, "D6 D0 CE C4", "", {"gbk.txt"}, 0},
                             FindCase{"NoMessages", {"-s"}, "needle", "", {"a.txt"}, 0},
#ifdef _WIN32
                             // As in the window: the code page's bytes.
                             FindCase { "ChineseTextIsItsGbkBytes", {}, "中文", "", {"gbk.txt"}, 0 }
#else
        // The bytes as given, as the terminal gives them.
        FindCase{"TheBytesAsGiven", {}, "中文", "", {"utf8.txt"}, 0}
#endif
                             ),
                         [](const auto& test) { return std::string(test.param.name); });

#ifdef _WIN32

TEST_F(FindCommandTest, APatternOutsideTheCodePageIsRefused) {
  Run(FindCase{"Korean", {"--subfolders"}, "한글", "", {}, 2});
  EXPECT_EQ(err.Text(), "查找内容中有系统代码页无法表示的字符，无法查找。\n");
}

// The file is named with the system's reason, the exit status is 2, and -s keeps the line back
// but not the status.
TEST_F(FindCommandTest, AFileHeldWithoutSharingIsNamed) {
  const Text locked = tree.AddFile("locked.txt", "needle");
  const UniqueFileHandle holder(CreateFileW(platform::SystemPath(locked).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                            nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(holder);
  const std::string reason = platform::SystemErrorFor(ERROR_SHARING_VIOLATION).message;
  Run(FindCase{"Held", {}, "needle", "", {"a.txt"}, 2});
  EXPECT_NE(err.Text().find("vantrel-find: " + locked + ": " + reason + "\n"), std::string::npos) << err.Text();

  CapturedStream silent_out;
  CapturedStream silent_err;
  EXPECT_EQ(cli::RunFind({"-s", "needle", tree.Root()}, silent_out.Get(), silent_err.Get()), 2);
  EXPECT_EQ(silent_err.Text().find(locked), std::string::npos) << silent_err.Text();
}

#else

// A tree far deeper than PATH_MAX, a file every 30 levels: every one found, its path printed
// whole, from the top and from a FOLDER that is itself too long for one call.
TEST(FindCommand, ATreeDeeperThanPathMaxIsSearchedToTheBottom) {
  TempTree tree;
  const Text name(40, 'd');
  DeepTree deep(tree.Root(), name, 240);
  std::vector<std::string> rows;
  for (int level = 30; level <= deep.Levels(); level += 30) {
    deep.AddFile(level, "found.txt", "needle");
    deep.AddFile(level, "other.txt", "nothing");
    rows.push_back(deep.FolderAt(level).substr(tree.Root().size()) + "found.txt");
  }
  ASSERT_GT(rows.back().size(), static_cast<std::size_t>(2 * PATH_MAX));
  std::sort(rows.begin(), rows.end());
  CapturedStream out;
  CapturedStream err;
  EXPECT_EQ(cli::RunFind({"--subfolders", "needle", tree.Root()}, out.Get(), err.Get()), 0) << err.Text();
  // Told by their lengths: the paths themselves would fill pages.
  const std::vector<std::string> printed = out.SortedLines();
  std::string lengths;
  for (const std::string& row : printed) lengths += std::to_string(row.size()) + " ";
  EXPECT_TRUE(printed == rows) << "printed rows of " << lengths;

  const Text bottom = deep.FolderAt(deep.Levels());
  CapturedStream bottom_out;
  CapturedStream bottom_err;
  EXPECT_EQ(cli::RunFind({"needle", bottom}, bottom_out.Get(), bottom_err.Get()), 0) << bottom_err.Text();
  EXPECT_EQ(bottom_out.Text(), "found.txt\n");
}

// What is no regular file is left alone: the FIFO is not opened, its writer
// still waits, and its data reaches the reader that comes later.
TEST_F(FindCommandTest, AFifoWithAWaitingWriterIsLeftAlone) {
  const Text fifo = tree.AddFolder("fifo") + "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  OpenWatch opens(fifo);
  ASSERT_TRUE(opens.Watching());
  WaitingWriter writer(fifo, "needle");
  for (const bool subfolders : {false, true}) {
    CapturedStream case_out;
    CapturedStream case_err;
    std::vector<std::string> arguments{"needle", tree.Path("fifo")};
    if (subfolders) arguments.insert(arguments.begin(), "--subfolders");
    EXPECT_EQ(cli::RunFind(arguments, case_out.Get(), case_err.Get()), 1) << case_err.Text();
    EXPECT_EQ(case_out.Text(), "") << subfolders;
  }
  EXPECT_EQ(opens.Opens(), 0);
  EXPECT_EQ(writer.ReadAll(), "needle");
}

TEST_F(FindCommandTest, ABackslashInANameIsPartOfIt) {
  tree.AddFile("x\\y.txt", "needle");
  tree.AddFile("x/y.txt", "nothing");
  Run(FindCase{"BackslashName",
               {"--subfolders"},
               "needle",
               "",
               {"a.txt", "ab€/d.txt", "sub/deep/b.txt", "x\\y.txt", "子目录/c.txt", "한글/😀.txt"},
               0});
}

#endif

struct PatternCase {
  const char* name;
  std::vector<std::string> options;
  std::string pattern;
  std::string first_line;       // of standard error
  bool missing_folder = false;  // searched in a folder that does not exist
};

// Refused with status 2 before anything is searched, rather than searched for as other bytes, or
// as none, and reported as a search.
TEST(FindCommand, ABadPatternIsRefusedBeforeAnythingIsSearched) {
  TempTree tree;
  tree.AddFile("has_p", "p");
  tree.AddFile("has_a_nul", std::string("a\0", 2));
  tree.AddFile("abc", "abc");
  const PatternCase cases[] = {
      {"a letter beyond F", {"--hex"}, "6G", "vantrel-find: --hex PATTERN: 'G' is not a hex digit (0-9, a-f, A-F)"},
      {"letters beyond F only", {"--hex"}, "zz", "vantrel-find: --hex PATTERN: 'z' is not a hex digit (0-9, a-f, A-F)"},
      {"an odd digit",
       {"--hex"},
       "616",
       "vantrel-find: --hex PATTERN: an odd number of hex digits: this one has no partner"},
      {"a blank inside a pair", {"--hex"}, "6 1", "vantrel-find: --hex PATTERN: a blank splits a pair of hex digits"},
      {"Chinese", {"--hex"}, "中文", "vantrel-find: --hex PATTERN: '中' is not a hex digit (0-9, a-f, A-F)"},
      {"an empty hex pattern",
       {"--hex"},
       "",
       "vantrel-find: --hex PATTERN holds no hex digits: there is nothing to search for"},
      {"blanks only",
       {"--hex", "--subfolders"},
       " ",
       "vantrel-find: --hex PATTERN holds no hex digits: there is nothing to search for"},
      {"an empty text", {}, "", "vantrel-find: PATTERN is empty: there is nothing to search for"},
      {"an empty text, a missing folder",
       {},
       "",
       "vantrel-find: PATTERN is empty: there is nothing to search for",
       true},
  };
  for (const PatternCase& c : cases) {
    CapturedStream out;
    CapturedStream err;
    std::vector<std::string> arguments = c.options;
    arguments.push_back(c.pattern);
    arguments.push_back(c.missing_folder ? tree.Path("missing") : tree.Root());
    EXPECT_EQ(cli::RunFind(arguments, out.Get(), err.Get()), 2) << c.name;
    const std::string said = err.Text();
    EXPECT_EQ(said.substr(0, said.find('\n')), c.first_line) << c.name;
    EXPECT_EQ(said.find(std::string(cli::kSummaryStart)), std::string::npos) << c.name << ": searched anyway\n" << said;
    EXPECT_EQ(out.Text(), "") << c.name;
  }
  // Blanks between the pairs are what a pasted pattern holds.
  CapturedStream out;
  CapturedStream err;
  EXPECT_EQ(cli::RunFind({"--hex", "61 62", tree.Root()}, out.Get(), err.Get()), 0) << err.Text();
  EXPECT_EQ(out.Text(), "abc\n");
}

// The rows, the summary and then why the rows could not be written; 2, though files were found.
TEST_F(FindCommandTest, OutputThatCannotBeWrittenIsAnError) {
  const FullStream full;
  if (full.Get() == nullptr) GTEST_SKIP() << "no device that is always full here";
  EXPECT_EQ(cli::RunFind({"--subfolders", "needle", tree.Root()}, full.Get(), err.Get()), 2);
  const std::string said = err.Text();
  EXPECT_TRUE(said.starts_with(std::string(cli::kSummaryStart))) << said;
  const std::string last = said.substr(said.find('\n') + 1);
  EXPECT_TRUE(last.starts_with("vantrel-find: cannot write to standard output: ")) << said;
  EXPECT_EQ(last.find('\n'), last.size() - 1) << said;

  const FullStream help_output;
  CapturedStream help_err;
  EXPECT_EQ(cli::RunFind({"--help"}, help_output.Get(), help_err.Get()), 2);
  EXPECT_TRUE(help_err.Text().starts_with("vantrel-find: cannot write to standard output: ")) << help_err.Text();
}

// As `vantrel-find ... | head` where the pipe's end gives no SIGPIPE (Windows, Wine, or a
// program started with it ignored): the search ends without a word, and its status is the finds'.
TEST_F(FindCommandTest, AReaderThatHasGoneEndsTheSearchWithoutAWord) {
  const ClosedPipe pipe;
  ASSERT_NE(pipe.Get(), nullptr);
  EXPECT_EQ(cli::RunFind({"--subfolders", "needle", tree.Root()}, pipe.Get(), err.Get()), 0);
  EXPECT_EQ(err.Text(), "");
}

struct FormWordCase {
  const char* name;
  std::vector<std::string> arguments;  // before FOLDER
  int status;
  std::string said;  // the first line on standard error
};

// What a form that cannot hold a pattern, and the forms and patterns refused, are told.
TEST_F(FindCommandTest, FormsThatCannotHoldAPatternAreNamed) {
  const FormWordCase cases[] = {
      {"a named form",
       {"--encoding", "gbk", "한글"},
       2,
       "vantrel-find: PATTERN '한글' has a character that gbk cannot hold"},
      {"forms brought in with all",
       {"--encoding", "all", "한글"},
       1,
       "vantrel-find: PATTERN '한글' has no ansi form: searched in the others"},
      {"an unknown form", {"--encoding", "utf-7", "x"}, 2, "vantrel-find: --encoding: "},
      {"hex with a form",
       {"--hex", "--encoding", "gbk", "4C"},
       2,
       "vantrel-find: --hex gives the bytes themselves: it takes no --encoding"},
      {"one of several patterns empty",
       {"-e", "a", "-e", ""},
       2,
       "vantrel-find: PATTERN is empty: there is nothing to search for"},
#ifndef _WIN32
      {"no UTF-8 in a form",
       {"--encoding", "utf-16le", "\xFF"},
       2,
       "vantrel-find: PATTERN '\xFF' is no UTF-8 text, so it has no utf-16le form"},
      {"no UTF-8, every form brought in with all",
       {"--encoding", "all", "\xFF"},
       2,
       "vantrel-find: PATTERN '\xFF' is no UTF-8 text, so it has none of the forms"},
      {"no UTF-8, ansi named",
       {"--encoding", "ansi", "\xFF"},
       2,
       "vantrel-find: PATTERN '\xFF' is no UTF-8 text, so it has no ansi form"},
#endif
  };
  for (const FormWordCase& c : cases) {
    CapturedStream case_out;
    CapturedStream case_err;
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back(tree.Root());
    EXPECT_EQ(cli::RunFind(arguments, case_out.Get(), case_err.Get()), c.status) << c.name;
    const std::string said = case_err.Text();
    EXPECT_TRUE(said.starts_with(c.said)) << c.name << ": " << said;
  }
}

TEST_F(FindCommandTest, AUsageErrorSaysWhy) {
  EXPECT_EQ(cli::RunFind({"--threads", "3", "abc", "."}, out.Get(), err.Get()), 2);
  EXPECT_TRUE(err.Text().starts_with("vantrel-find: --threads takes 1|2|5|10|20, not '3'\n")) << err.Text();
  EXPECT_EQ(out.Text(), "");
}

// Searched anyway, a folder that is not there would report 0 files and exit 1, as if the search
// had run and found nothing.
TEST_F(FindCommandTest, AFolderThatIsNoFolderIsRefused) {
  const std::pair<const char*, std::string> cases[] = {
      {"missing", tree.Path("missing")},
      {"a file", tree.Path("a.txt")},
  };
  for (const auto& [name, folder] : cases) {
    CapturedStream case_out;
    CapturedStream case_err;
    EXPECT_EQ(cli::RunFind({"needle", folder}, case_out.Get(), case_err.Get()), 2) << name;
    EXPECT_EQ(case_err.Text().substr(0, case_err.Text().find('\n')),
              "vantrel-find: '" + folder + "' does not exist or is not a folder")
        << name;
    EXPECT_EQ(case_out.Text(), "") << name;
  }
}

TEST_F(FindCommandTest, HelpAndVersionGoToStandardOutput) {
  for (const char* option : {"--help", "-h"}) {
    CapturedStream case_out;
    CapturedStream case_err;
    EXPECT_EQ(cli::RunFind({option}, case_out.Get(), case_err.Get()), 0) << option;
    EXPECT_EQ(case_out.Text(), cli::HelpText()) << option;
    EXPECT_EQ(case_err.Text(), "") << option;
  }
  EXPECT_EQ(cli::RunFind({"--version"}, out.Get(), err.Get()), 0);
  EXPECT_TRUE(out.Text().starts_with("vantrel-find 1.")) << out.Text();
  EXPECT_EQ(err.Text(), "");
}

}  // namespace
}  // namespace vantrel::testing
