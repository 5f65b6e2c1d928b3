#include "find_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "temp_tree.h"

namespace vantrel::testing {
namespace {

// A stream the command writes to, read back afterwards; never a console, so its text is UTF-8.
class CapturedStream {
 public:
  CapturedStream() : file_(std::tmpfile()) {}
  ~CapturedStream() {
    if (file_ != nullptr) std::fclose(file_);
  }
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;

  std::FILE* Get() const { return file_; }
  std::string Text() const {
    std::fflush(file_);
    std::rewind(file_);
    std::string text;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) text.append(buffer, got);
    return text;
  }
  std::vector<std::string> SortedLines() const {
    std::vector<std::string> lines;
    const std::string text = Text();
    for (std::size_t from = 0; from < text.size();) {
      const std::size_t end = text.find('\n', from);
      lines.push_back(text.substr(from, end - from));
      from = end == std::string::npos ? text.size() : end + 1;
    }
    std::sort(lines.begin(), lines.end());
    return lines;
  }

 private:
  std::FILE* file_;
};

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

#else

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
