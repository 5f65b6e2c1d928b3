// Every file a user can see is searched and listed by its real name: names outside the code
// page, deep paths, names ending in a dot or a space, and folders whose names once hid their
// separator.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "search_fixture.h"

namespace vantrel::testing {
namespace {

class NamesTest : public SearchTest {
 protected:
  std::vector<Text> FindSorted(const Text& pattern) {
    Find(pattern);
    std::vector<Text> rows = host.RowTexts();
    std::sort(rows.begin(), rows.end());
    return rows;
  }
};

struct NameCase {
  const char* name;
  const char* text;
};

// None of these has a form in code page 936.
const NameCase kNamesOutsideTheCodePage[] = {
    {"Korean", "한글"},
    {"emoji", "📁😀"},
    {"Latin letters", "Präsentation año"},
    {"CJK Extension B", "𠀀𪜀"},
};

TEST_F(NamesTest, NamesOutsideTheCodePageAreSearchedAndListed) {
  for (const NameCase& c : kNamesOutsideTheCodePage) {
    TempTree fresh;
    request.folder = fresh.Root();
    const Text name = c.text;
    fresh.AddFile(name + ".txt", "a needle");
    fresh.AddFile(name + "/inner.txt", "a needle");
    fresh.AddFile(name + "/other.txt", "nothing");

    request.subfolders = false;
    EXPECT_EQ(FindSorted("needle"), std::vector<Text>{name + ".txt"}) << c.name << ", the folder alone";
    request.subfolders = true;
    EXPECT_EQ(FindSorted("needle"), (std::vector<Text>{name + ".txt", name + EnginePath("/inner.txt")}))
        << c.name << ", with subfolders";
    request.folder = fresh.Path(name + "/");
    request.subfolders = false;
    EXPECT_EQ(FindSorted("needle"), std::vector<Text>{"inner.txt"}) << c.name << ", searched in itself";
  }
}

// 乗 ends in 0x5C in GBK, the byte of a backslash; 中文 does not; the UTF-8 forms of 子目录 and
// ab€ end in bytes that start a GBK character.
TEST_F(NamesTest, FoldersAreEnteredWhateverTheirLastCharacter) {
  for (const char* folder : {"乗", "中文", "子目录", "ab€"}) {
    TempTree fresh;
    const Text name = folder;
    fresh.AddFile(name + "/a.txt", "needle");
    fresh.AddFile("b.txt", "needle");

    request.folder = fresh.Root();
    request.subfolders = true;
    std::vector<Text> expected{name + EnginePath("/a.txt"), "b.txt"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FindSorted("needle"), expected) << folder;
    for (const bool subfolders : {false, true}) {
      // As the window and the console give it: without its separator.
      request.folder = WithTrailingSeparator(fresh.Path(name));
      request.subfolders = subfolders;
      EXPECT_EQ(FindSorted("needle"), std::vector<Text>{"a.txt"}) << folder << ", subfolders " << subfolders;
    }
  }
}

// The folder names make the path long; the file at the bottom is found from the top and from
// its own folder. Past 260 the ANSI functions fail; past 1,000 is far beyond any default.
TEST_F(NamesTest, DeepPathsAreSearchedAndListed) {
  for (const std::size_t length : {300u, 1100u}) {
    TempTree fresh;
    Text relative;
    for (int level = 0; fresh.Path(relative).size() <= length; ++level) {
      relative += std::string(1, static_cast<char>('a' + level % 26)) + std::string(49, 'x') + "/";
    }
    fresh.AddFile(relative + "深处.txt", "needle");
    fresh.AddFile(relative + "other.txt", "nothing");

    request.folder = fresh.Root();
    request.subfolders = true;
    EXPECT_EQ(FindSorted("needle"), std::vector<Text>{EnginePath(relative + "深处.txt")}) << length;
    request.folder = fresh.Path(relative);
    request.subfolders = false;
    EXPECT_EQ(FindSorted("needle"), std::vector<Text>{"深处.txt"}) << length;
  }
}

struct ExactNameCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> files;  // name, content
  std::vector<Text> expected;
};

// Each name is read as it is written: "x." is not "x", nor "y " "y".
TEST_F(NamesTest, NamesEndingInADotOrASpaceAreReadByTheirExactName) {
  const ExactNameCase cases[] = {
      {"only the plain name holds it", {{"x", "needle"}, {"x.", "nothing"}, {"x ", "nothing"}}, {"x"}},
      {"only the dotted name holds it", {{"y", "nothing"}, {"y.", "needle"}}, {"y."}},
      {"no plain name beside them", {{"z.", "needle"}, {"w ", "needle"}, {"v. .", "needle"}}, {"v. .", "w ", "z."}},
  };
  for (const ExactNameCase& c : cases) {
    TempTree fresh;
    for (const auto& [name, content] : c.files) fresh.AddFile(name, content);
    fresh.AddFile("dir./in.txt", "needle");
    for (const bool subfolders : {false, true}) {
      request.folder = fresh.Root();
      request.subfolders = subfolders;
      std::vector<Text> expected = c.expected;
      if (subfolders) expected.push_back(EnginePath("dir./in.txt"));
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(FindSorted("needle"), expected) << c.name << ", subfolders " << subfolders;
    }
  }
}

#ifndef _WIN32

// A backslash is an ordinary byte of a Linux name: x\y.txt is never x/y.txt.
TEST_F(NamesTest, ABackslashInAPosixNameIsPartOfIt) {
  tree.AddFile("x\\y.txt", "needle");
  tree.AddFile("x/y.txt", "nothing");
  tree.AddFile("a\\b/c.txt", "needle");
  request.subfolders = true;
  EXPECT_EQ(FindSorted("needle"), (std::vector<Text>{"a\\b/c.txt", "x\\y.txt"}));
  request.subfolders = false;
  EXPECT_EQ(FindSorted("needle"), std::vector<Text>{"x\\y.txt"});
}

#endif

}  // namespace
}  // namespace vantrel::testing
