// A listing says what each entry is before anything opens it, so a walk can leave alone what is
// no file: a FIFO whose writer waits, a socket, a device.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/platform.h"
#include "temp_tree.h"

#ifndef _WIN32
#include <fcntl.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "fifo_writer.h"
#endif

namespace vantrel::testing {
namespace {

using platform::EntryKind;

struct Listed {
  EntryKind kind;
  bool link;
  friend bool operator==(const Listed&, const Listed&) = default;
};

std::ostream& operator<<(std::ostream& out, const Listed& listed) {
  const char* const kinds[] = {"folder", "file", "other"};
  return out << kinds[static_cast<int>(listed.kind)] << (listed.link ? " (link)" : "");
}

// Every entry of the folder but "." and "..", by name.
std::map<Text, Listed> ListFolder(const Text& folder) {
  std::map<Text, Listed> entries;
  platform::FolderEnumeration listing;
  platform::DirEntry entry;
  for (bool more = listing.Start(folder + "*", entry); more; more = listing.Next(entry)) {
    if (entry.name != "." && entry.name != "..") entries[entry.name] = {entry.kind, entry.link};
  }
  return entries;
}

TEST(EntryKind, FilesFoldersAndLinksToFolders) {
  TempTree tree;
  tree.AddFile("file.txt", "a");
  tree.AddFolder("folder");
  const bool linked = tree.AddFolderLink("folder-link", tree.Path("folder"));
  std::map<Text, Listed> expected{{"file.txt", {EntryKind::kFile, false}}, {"folder", {EntryKind::kFolder, false}}};
  if (linked) expected["folder-link"] = {EntryKind::kFolder, true};
  EXPECT_EQ(ListFolder(tree.Root()), expected);
}

#ifndef _WIN32

// A socket bound to a path, which leaves its entry in the folder.
class BoundSocket {
 public:
  explicit BoundSocket(const Text& path) : fd_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    bound_ = fd_ >= 0 && path.size() < sizeof address.sun_path;
    if (bound_) {
      std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
      bound_ = bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
  }
  ~BoundSocket() {
    if (fd_ >= 0) close(fd_);
  }
  BoundSocket(const BoundSocket&) = delete;
  BoundSocket& operator=(const BoundSocket&) = delete;
  bool Bound() const { return bound_; }

 private:
  int fd_;
  bool bound_ = false;
};

TEST(EntryKind, WhatIsNoFileIsToldWithoutOpeningIt) {
  TempTree tree;
  tree.AddFile("file.txt", "a");
  tree.AddFolder("folder");
  ASSERT_EQ(mkfifo(tree.Path("fifo").c_str(), 0644), 0);
  const BoundSocket socket(tree.Path("socket"));
  ASSERT_TRUE(socket.Bound());
  const struct {
    const char* name;
    const char* target;
  } links[] = {
      {"to-file", "file.txt"},  {"to-folder", "folder"},   {"to-fifo", "fifo"},        {"to-socket", "socket"},
      {"to-null", "/dev/null"}, {"to-nowhere", "missing"}, {"to-itself", "to-itself"}, {"to-a-link", "to-file"},
  };
  for (const auto& link : links) ASSERT_EQ(symlink(link.target, tree.Path(link.name).c_str()), 0) << link.name;

  OpenWatch fifo_opens(tree.Path("fifo"));
  ASSERT_TRUE(fifo_opens.Watching());
  WaitingWriter writer(tree.Path("fifo"), "hello");
  const std::map<Text, Listed> expected{
      {"file.txt", {EntryKind::kFile, false}}, {"folder", {EntryKind::kFolder, false}},
      {"fifo", {EntryKind::kOther, false}},    {"socket", {EntryKind::kOther, false}},
      {"to-file", {EntryKind::kFile, false}},  {"to-folder", {EntryKind::kFolder, true}},
      {"to-fifo", {EntryKind::kOther, false}}, {"to-socket", {EntryKind::kOther, false}},
      {"to-null", {EntryKind::kOther, false}}, {"to-a-link", {EntryKind::kFile, false}},
  };
  EXPECT_EQ(ListFolder(tree.Root()), expected) << "a link that leads nowhere is not listed";
  EXPECT_EQ(fifo_opens.Opens(), 0) << "the listing opened the FIFO";
  EXPECT_EQ(writer.ReadAll(), "hello") << "the writer was no longer waiting";
}

TEST(EntryKind, DevicesAreOther) {
  const std::map<Text, Listed> devices = ListFolder("/dev/");
  ASSERT_TRUE(devices.contains("null"));
  EXPECT_EQ(devices.at("null"), (Listed{EntryKind::kOther, false}));
}

// A process without a controlling terminal takes the first terminal it opens without O_NOCTTY
// as its own; a search that meets a terminal among its files must not. The child makes itself
// such a process, lets the platform open a terminal, then asks for its controlling terminal.
TEST(EntryKind, OpeningATerminalDoesNotMakeItTheControllingOne) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || ptsname(master) == nullptr) {
    if (master >= 0) close(master);
    GTEST_SKIP() << "no pseudo-terminal here";
  }
  const std::string terminal = ptsname(master);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Only system calls from here: the parent may have threads whose locks the child holds.
    if (setsid() < 0) _exit(3);
    platform::ReadOnlyFile file;
    if (file.Open(terminal)) _exit(4);  // not a regular file
    const int controlling = open("/dev/tty", O_RDONLY | O_NOCTTY);
    _exit(controlling >= 0 ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(master);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the terminal became the controlling one; 3, 4: the child failed";
}

#endif

}  // namespace
}  // namespace vantrel::testing
