// Paths of any length on POSIX: opened in stretches that resolve exactly as one call would, real
// paths found component by component, and folders deeper than PATH_MAX listed, read and located.

#include "platform/long_path_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "deep_tree.h"
#include "platform/platform.h"
#include "temp_tree.h"

namespace vantrel::testing {
namespace {

using platform::UniqueFd;

// What an open reached: the file's identity, or the error.
struct Reached {
  // All zero, with only the error set when the open failed, so two failures are equal only when
  // their errno matches.
  dev_t device = 0;
  ino_t inode = 0;
  int error = 0;
  friend bool operator==(const Reached&, const Reached&) = default;
};

std::ostream& operator<<(std::ostream& out, const Reached& reached) {
  if (reached.error != 0) return out << "error " << reached.error;
  return out << "inode " << reached.inode;
}

// Takes ownership of fd, which owner closes on return. errno is read before any other call can
// change it.
Reached ReachedBy(int fd) {
  Reached reached;
  if (fd < 0) {
    reached.error = errno;
    return reached;
  }
  const UniqueFd owner(fd);
  struct stat info {};
  fstat(fd, &info);
  reached.device = info.st_dev;
  reached.inode = info.st_ino;
  return reached;
}

// The same path from the current folder: as many ".." as the current folder is deep.
Text Relative(const Text& absolute) {
  const std::unique_ptr<char, decltype(&std::free)> current(getcwd(nullptr, 0), &std::free);
  Text relative;
  for (const char* c = current.get(); *c != '\0'; ++c) {
    if (*c == '/' && c[1] != '\0') relative += "../";
  }
  return relative + absolute.substr(1);
}

// The length of the longest component between separators. A trailing separator adds an empty
// component, so a/bb/ccc/ gives 3.
std::size_t LongestName(const Text& path) {
  std::size_t longest = 0;
  for (std::size_t from = 0; from <= path.size();) {
    const std::size_t end = std::min(path.find('/', from), path.size());
    longest = std::max(longest, end - from);
    from = end + 1;
  }
  return longest;
}

struct StretchCase {
  const char* name;
  const char* path;  // below the tree; relative ones are made from it
  int flags;
  bool relative;
};

// Every length of stretch from the longest name up reaches what one open reaches; a shorter one
// cannot hold that name.
TEST(LongPathPosix, StretchesReachWhatOneOpenReaches) {
  TempTree tree;
  tree.AddFile("a/bb/ccc/file.txt", "x");
  // a/up is a relative link back to the tree root, so a/up/a names a again.
  ASSERT_EQ(symlink("..", tree.Path("a/up").c_str()), 0);
  ASSERT_EQ(symlink(tree.Path("a/bb").c_str(), tree.Path("a/bb-absolute").c_str()), 0);
  const StretchCase cases[] = {
      {"a file", "a/bb/ccc/file.txt", O_RDONLY, false},
      {"a file from the current folder", "a/bb/ccc/file.txt", O_RDONLY, true},
      {"a folder with its separator", "a/bb/ccc/", O_RDONLY | O_DIRECTORY, false},
      {"doubled separators", "a//bb///ccc//file.txt", O_RDONLY, false},
      {"dot and dot-dot", "a/./bb/../bb/ccc/./file.txt", O_RDONLY, false},
      {"a link to its parent", "a/up/a/up/a/bb/ccc/file.txt", O_RDONLY, false},
      {"dot-dot after a link", "a/bb-absolute/../bb/ccc/file.txt", O_RDONLY, false},
      {"a missing name", "a/bb/missing/file.txt", O_RDONLY, false},
      {"a file taken for a folder", "a/bb/ccc/file.txt/x", O_RDONLY, false},
      {"a file where a folder is asked for", "a/bb/ccc/file.txt", O_RDONLY | O_DIRECTORY, false},
  };
  for (const StretchCase& c : cases) {
    const Text path = c.relative ? Relative(tree.Path(c.path)) : tree.Path(c.path);
    // One plain open is the reference that every stretch length must match, on success or on
    // error.
    const Reached whole = ReachedBy(open(path.c_str(), c.flags | O_CLOEXEC));
    // From the longest name up to one past the whole path, where one stretch holds the whole path.
    for (std::size_t longest = LongestName(path); longest <= path.size() + 1; ++longest) {
      EXPECT_EQ(ReachedBy(platform::OpenInStretches(path, c.flags, longest)), whole)
          << c.name << ", stretches of " << longest << ": " << path;
    }
    // One byte less than the longest name cannot hold that name, so the open fails with
    // ENAMETOOLONG and no identity.
    EXPECT_EQ(ReachedBy(platform::OpenInStretches(path, c.flags, LongestName(path) - 1)), (Reached{0, 0, ENAMETOOLONG}))
        << c.name;
  }
}

struct RealPathCase {
  const char* name;
  const char* path;  // below the tree
  bool relative;
};

TEST(LongPathPosix, RealFolderPathsAreRealpathsOfAnyLength) {
  TempTree tree;
  tree.AddFile("a/bb/ccc/file.txt", "x");
  ASSERT_EQ(symlink("..", tree.Path("a/up").c_str()), 0);
  ASSERT_EQ(symlink("bb/ccc", tree.Path("a/down").c_str()), 0);
  ASSERT_EQ(symlink(tree.Path("a/bb").c_str(), tree.Path("a/bb-absolute").c_str()), 0);
  // loop-a and loop-b point at each other, so realpath fails on them and the test expects its
  // error back.
  ASSERT_EQ(symlink("loop-b", tree.Path("a/loop-a").c_str()), 0);
  ASSERT_EQ(symlink("loop-a", tree.Path("a/loop-b").c_str()), 0);
  // to-file goes through the down link to a file, so realpath resolves it, but it names no folder.
  ASSERT_EQ(symlink("down/file.txt", tree.Path("a/to-file").c_str()), 0);
  const RealPathCase cases[] = {
      {"the tree", "", false},
      {"a folder", "a/bb/ccc", false},
      {"with its separator", "a/bb/ccc/", false},
      {"from the current folder", "a/bb/ccc", true},
      {"dot and dot-dot", "a/./bb/../bb/ccc/..", false},
      {"a relative link up", "a/up/a/up/a/bb", false},
      {"a link down", "a/down", false},
      {"dot-dot after a link", "a/down/..", false},
      {"an absolute link", "a/bb-absolute/ccc", false},
      {"links round", "a/loop-a", false},
      {"a missing name", "a/missing", false},
      {"a file", "a/bb/ccc/file.txt", false},
      {"a link to a file", "a/to-file", false},
  };
  for (const RealPathCase& c : cases) {
    const Text path = c.relative ? Relative(tree.Path(c.path)) : tree.Path(c.path);
    // errno is cleared before each call, so a value left over from an earlier case is not taken as
    // this case's error.
    errno = 0;
    const std::unique_ptr<char, decltype(&std::free)> expected(realpath(path.c_str(), nullptr), &std::free);
    const int expected_error = errno;
    // realpath names files too; a folder's path is asked for here.
    struct stat info {};
    const bool folder = expected && stat(expected.get(), &info) == 0 && S_ISDIR(info.st_mode);
    errno = 0;
    const std::optional<std::string> real = platform::RealFolderPath(path);
    if (folder) {
      EXPECT_EQ(real, std::string(expected.get())) << c.name;
    } else {
      EXPECT_EQ(real, std::nullopt) << c.name;
      // A path that realpath resolved but that is no folder must fail with ENOTDIR. A path that
      // realpath could not resolve must fail with realpath's own errno, such as ENOENT for a
      // missing name.
      EXPECT_EQ(errno, expected ? ENOTDIR : expected_error) << c.name;
    }
  }
  // The root is its own real path, with no separator added or removed.
  EXPECT_EQ(platform::RealFolderPath("/"), "/");
}

// The engine's paths are whole strings; below PATH_MAX, one call takes them, and beyond that the
// platform opens them in stretches. 50-byte names: 100 levels are 5,100 bytes, 250 levels 12,750.
TEST(LongPathPosix, FoldersDeeperThanPathMaxAreListedReadAndLocated) {
  for (const int levels : {100, 250}) {
    TempTree tree;
    const Text name(50, 'd');
    DeepTree deep(tree.Root(), name, levels);
    const Text bottom = deep.FolderAt(levels);
    // The bottom folder must really be longer than PATH_MAX, or no path here would go beyond what
    // one call can take.
    ASSERT_GT(bottom.size(), static_cast<std::size_t>(PATH_MAX));
    deep.AddFile(levels, "deep.txt", "needle");
    // up climbs three levels from the bottom, so it must locate as FolderAt(levels - 3). top is an
    // absolute link to the tree root.
    deep.AddLink(levels, "up", "../../..");
    deep.AddLink(levels, "top", tree.Root());

    platform::FolderEnumeration listing;
    platform::DirEntry entry;
    platform::SystemError error;
    std::map<Text, platform::EntryKind> kinds;
    // The listing starts from a path beyond PATH_MAX, and error collects any failure of Start or
    // Next.
    for (bool more = listing.Start(bottom + "*", entry, &error); more; more = listing.Next(entry, &error)) {
      kinds[entry.name] = entry.kind;
    }
    EXPECT_FALSE(error) << levels << ": " << error.message;
    // . and .. are listed here, and both links are listed as folders because of where they lead.
    EXPECT_EQ(kinds, (std::map<Text, platform::EntryKind>{{".", platform::EntryKind::kFolder},
                                                          {"..", platform::EntryKind::kFolder},
                                                          {"deep.txt", platform::EntryKind::kFile},
                                                          {"top", platform::EntryKind::kFolder},
                                                          {"up", platform::EntryKind::kFolder}}))
        << levels;

    platform::ReadOnlyFile file;
    ASSERT_TRUE(file.Open(bottom + "deep.txt", &error)) << levels << ": " << error.message;
    char buffer[16] = {};
    // needle is six bytes, so the read returns 6, and the buffer was zeroed, which ends the
    // string.
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 6) << levels;
    EXPECT_EQ(std::string(buffer), "needle") << levels;
    EXPECT_FALSE(platform::ReadOnlyFile().Open(bottom + "missing.txt", &error)) << levels;
    // The code carries errno's ENOENT for the missing file.
    EXPECT_EQ(error.code, static_cast<uint32_t>(ENOENT)) << levels;

    const std::optional<Text> root = platform::LocateFolder(tree.Root());
    ASSERT_TRUE(root);
    Text below;
    // The expected path is the located root followed by levels copies of the 50-byte name, each
    // with its separator.
    for (int level = 0; level < levels; ++level) below += name + "/";
    EXPECT_EQ(platform::LocateFolder(bottom, &error), *root + below) << levels << ": " << error.message;
    EXPECT_EQ(platform::LocateFolder(bottom + "up"), platform::LocateFolder(deep.FolderAt(levels - 3))) << levels;
    // top/ leads back to the tree root through an absolute link, so it must locate as the root
    // itself.
    EXPECT_EQ(platform::LocateFolder(bottom + "top/"), root) << levels;
  }
}

}  // namespace
}  // namespace vantrel::testing
