// Every file system call a search makes says why it failed, in the system's own words, and a
// listing that failed is told apart from one that simply has no entry.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "temp_tree.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/win_handle.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "as_nobody.h"
#endif

namespace vantrel::testing {
namespace {

using platform::DirEntry;
using platform::FolderEnumeration;
using platform::ReadOnlyFile;
using platform::SystemError;

#ifdef _WIN32
constexpr uint32_t kMissingFolder = ERROR_PATH_NOT_FOUND;
constexpr uint32_t kMissingFile = ERROR_FILE_NOT_FOUND;
#else
constexpr uint32_t kMissingFolder = ENOENT;
constexpr uint32_t kMissingFile = ENOENT;
#endif
constexpr uint32_t kAnyError = ~0u;  // a failure whose number differs between systems

// The words are the system's own for the number, whole, on one line.
void ExpectWords(const SystemError& error, const char* name) {
  EXPECT_EQ(error.message, platform::SystemErrorFor(error.code).message) << name;
  EXPECT_FALSE(error.message.empty()) << name;
  EXPECT_EQ(error.message.find_first_of("\r\n"), std::string::npos) << name << ": " << error.message;
}

void ExpectFailure(const SystemError& error, uint32_t code, const char* name) {
  if (code == 0) {
    EXPECT_FALSE(error) << name << ": " << error.code << " " << error.message;
    return;
  }
  ASSERT_TRUE(error) << name << ": no error";
  if (code != kAnyError) {
    EXPECT_EQ(error.code, code) << name << ": " << error.message;
  }
  ExpectWords(error, name);
}

struct ListCase {
  const char* name;
  const char* pattern;  // below the tree, '/'-separated
  bool listed;
  uint32_t error;  // 0 for none
};

TEST(PlatformFailures, AListingThatFailsSaysWhyAndAnEmptyOneDoesNot) {
  TempTree tree;
  tree.AddFile("dir/a.txt", "a");
  const ListCase cases[] = {
      {"a folder with entries", "dir/*.*", true, 0},
      {"a folder with the entry named", "dir/a.txt", true, 0},
      {"a folder without the entry named", "dir/absent.txt", false, 0},
      {"a folder that is not there", "missing/*.*", false, kMissingFolder},
      {"a file taken for a folder", "dir/a.txt/*.*", false, kAnyError},
  };
  for (const ListCase& c : cases) {
    FolderEnumeration listing;
    DirEntry entry;
    SystemError error{1, "stale"};
    EXPECT_EQ(listing.Start(tree.Path(c.pattern), entry, &error), c.listed) << c.name;
    ExpectFailure(error, c.error, c.name);
    EXPECT_EQ(listing.IsOpen(), c.listed) << c.name;
    if (!c.listed) continue;
    // To its end, which is no failure either.
    while (listing.Next(entry, &error)) {
    }
    ExpectFailure(error, 0, c.name);
  }
}

TEST(PlatformFailures, AFileThatCannotBeOpenedSaysWhy) {
  TempTree tree;
  const Text missing = tree.Path("missing.txt");
  ReadOnlyFile file;
  SystemError error;
  EXPECT_FALSE(file.Open(missing, &error));
  ExpectFailure(error, kMissingFile, "missing.txt");
  EXPECT_FALSE(file.Open(tree.Path("missing/a.txt"), &error));
  ExpectFailure(error, kMissingFolder, "missing/a.txt");

  const Text present = tree.AddFile("a.txt", "abc");
  ASSERT_TRUE(file.Open(present, &error));
  ExpectFailure(error, 0, "a.txt");
  char buffer[8] = {};
  EXPECT_EQ(file.Read(buffer, sizeof buffer, &error), 3);
  ExpectFailure(error, 0, "a.txt read");
  EXPECT_EQ(file.Size(&error), 3u);
  ExpectFailure(error, 0, "a.txt size");
}

TEST(PlatformFailures, AFolderThatCannotBeLocatedSaysWhy) {
  TempTree tree;
  SystemError error;
  EXPECT_EQ(platform::LocateFolder(tree.Path("missing"), &error), std::nullopt);
  ExpectFailure(error, kMissingFile, "missing");
  EXPECT_EQ(platform::LocateFolder(tree.AddFile("a.txt"), &error), std::nullopt);
  ExpectFailure(error, kAnyError, "a file");
  EXPECT_NE(platform::LocateFolder(tree.Root(), &error), std::nullopt);
  ExpectFailure(error, 0, "the tree");
}

TEST(PlatformFailures, TheSystemsWordsForAnErrorNumber) {
#ifdef _WIN32
  const uint32_t denied = ERROR_ACCESS_DENIED;
#else
  const uint32_t denied = EACCES;
  EXPECT_EQ(platform::SystemErrorFor(denied).message, std::strerror(EACCES));
  EXPECT_EQ(platform::CLibraryError(EPIPE).message, std::strerror(EPIPE));
#endif
  ExpectWords(platform::SystemErrorFor(denied), "access denied");
  EXPECT_EQ(platform::SystemErrorFor(denied).code, denied);
  // A number the system has no words for still gets some, naming it.
  const SystemError unknown = platform::SystemErrorFor(0x1234567u);
  EXPECT_NE(unknown.message.find(std::to_string(0x1234567u)), std::string::npos) << unknown.message;
  EXPECT_FALSE(platform::CLibraryError(ENOSPC).message.empty());
}

#ifdef _WIN32

// Another program holds the file and shares nothing: the open is refused, and says so.
TEST(PlatformFailures, AFileHeldWithoutSharingSaysWhy) {
  TempTree tree;
  const Text locked = tree.AddFile("locked.txt", "needle");
  const UniqueFileHandle holder(CreateFileW(platform::SystemPath(locked).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                            nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(holder);
  ReadOnlyFile file;
  SystemError error;
  EXPECT_FALSE(file.Open(locked, &error));
  ExpectFailure(error, ERROR_SHARING_VIOLATION, "locked.txt");
}

#else

struct AccessCase {
  const char* name;
  mode_t folder_mode;  // of the folder "dir", which holds "a.txt" (mode 0644) and "sub/"
  mode_t file_mode;
  uint32_t listing_error;  // listing dir
  uint32_t open_error;     // opening dir/a.txt
};

// As a user who is neither the owner nor root; the suites may run as root, who passes every mode.
TEST(PlatformFailures, WhatAnUnprivilegedUserMayNotReadSaysWhy) {
  const AccessCase cases[] = {
      {"all allowed", 0755, 0644, 0, 0},
      {"an unreadable file", 0755, 0000, 0, EACCES},
      {"a folder without any right", 0000, 0644, EACCES, EACCES},
      {"a folder one may enter but not list", 0711, 0644, EACCES, 0},
      {"a folder one may list but not enter", 0744, 0644, 0, EACCES},
  };
  for (const AccessCase& c : cases) {
    TempTree tree;
    tree.AddFile("dir/a.txt", "a");
    tree.AddFolder("dir/sub");
    ASSERT_EQ(chmod(tree.Root().c_str(), 0755), 0);  // made 0700 for its owner
    ASSERT_EQ(chmod(tree.Path("dir/a.txt").c_str(), c.file_mode), 0);
    ASSERT_EQ(chmod(tree.Path("dir").c_str(), c.folder_mode), 0);
    {
      const AsNobody nobody;
      if (!nobody.Unprivileged()) GTEST_SKIP() << "this process may not take another user's file rights";
      FolderEnumeration listing;
      DirEntry entry;
      SystemError error;
      const bool listed = listing.Start(tree.Path("dir/*"), entry, &error);
      EXPECT_EQ(listed, c.listing_error == 0) << c.name;
      ExpectFailure(error, c.listing_error, c.name);
      std::vector<std::pair<Text, platform::EntryKind> > kinds;
      for (bool more = listed; more; more = listing.Next(entry, &error)) kinds.emplace_back(entry.name, entry.kind);
      // A listing without the right to enter still tells files from folders.
      if (listed) {
        ExpectFailure(error, 0, c.name);
        EXPECT_EQ(kinds, (std::vector<std::pair<Text, platform::EntryKind> >{{".", platform::EntryKind::kFolder},
                                                                             {"..", platform::EntryKind::kFolder},
                                                                             {"a.txt", platform::EntryKind::kFile},
                                                                             {"sub", platform::EntryKind::kFolder}}))
            << c.name;
      }

      ReadOnlyFile file;
      EXPECT_EQ(file.Open(tree.Path("dir/a.txt"), &error), c.open_error == 0) << c.name;
      ExpectFailure(error, c.open_error, c.name);
    }
    chmod(tree.Path("dir").c_str(), 0755);  // so that the tree can be removed
  }
}

// A read the system refuses: the process's own memory at address 0, which is never mapped.
TEST(PlatformFailures, AReadThatFailsSaysWhy) {
  ReadOnlyFile file;
  SystemError error;
  if (!file.Open("/proc/self/mem", &error)) GTEST_SKIP() << "/proc/self/mem: " << error.message;
  char buffer[16];
  EXPECT_EQ(file.ReadAt(buffer, sizeof buffer, 0, &error), -1);
  ExpectFailure(error, EIO, "ReadAt");
  EXPECT_EQ(file.Read(buffer, sizeof buffer, &error), -1);
  ExpectFailure(error, EIO, "Read");
}

// Not a regular file: refused without a failure, which a search would otherwise report.
TEST(PlatformFailures, WhatIsNoRegularFileDoesNotOpenAndIsNoFailure) {
  TempTree tree;
  const Text fifo = tree.Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  for (const Text& path : {tree.AddFolder("dir"), fifo, Text("/dev/null")}) {
    ReadOnlyFile file;
    SystemError error{1, "stale"};
    EXPECT_FALSE(file.Open(path, &error)) << path;
    EXPECT_FALSE(error) << path << ": " << error.message;
    EXPECT_FALSE(file.IsOpen()) << path;
  }
}

#endif

}  // namespace
}  // namespace vantrel::testing
