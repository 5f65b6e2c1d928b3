#pragma once
// The subfolder driver's walk of a folder tree, depth first from the start folder. Each folder
// is listed once: its subfolders go on a stack as the listing meets them and its files come out
// in the listing's order; then the subfolder put on the stack last is the next folder listed.
//
// Links. Only a folder reached through a link (platform::DirEntry::link) can lead the walk back
// to a folder it has met or will meet: the ordinary subfolders of the folders form a tree. So
// only the start folder and the targets of links are located (platform::LocateFolder opens
// them); every other folder costs its listing and nothing more. Each located folder is the root
// of a tree of ordinary subfolders, and the walk keeps these trees apart:
//  - a link whose target lies in a tree already rooted (its location begins with the root's)
//    is not followed: the target is walked under its ordinary path, before or after;
//  - a link whose target holds an earlier root becomes a root, and its walk leaves out the
//    folder at that root's location, which is walked already;
//  - a link that leads nowhere else (located where its own path puts it) is an ordinary folder;
//    one that cannot be located is not followed.
// Every folder walked lies in exactly one rooted tree and is walked once in it, so no folder is
// walked twice and no loop of links goes round.
//
// Reading ahead. While a batch of workers scans, the driver lets the walk go on listing
// (ReadAhead). The steps read ahead wait in order and come out of Next first, so the driver
// sees the same steps, in the same order, as without them; only the listing happens earlier.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "text/text.h"
#include "walk/find_entry.h"
#include "walk/folder_source.h"
#include "walk/text_stack.h"

namespace vantrel {

class FolderWalk {
 public:
  enum class Step {
    kFolder,      // the next folder's listing begins
    kFile,        // a file of it, by its full path
    kFolderDone,  // the folder's listing has ended
    kDone,        // no folder is left
  };

  // Steps that may wait read ahead: a few batches' worth of files in small folders.
  static constexpr std::size_t kMaxAhead = 256;

  // A folder that cannot be listed, or a link that cannot be followed: its path, and why.
  // Called on the walk's thread, while it lists (also ahead).
  using FailureReport = std::function<void(const Text& path, const platform::SystemError& why)>;

  // An empty start is the root of the current drive, as WithTrailingSeparator makes it. The
  // folders are listed through `folders`. Only regular files (and links to them) come out as
  // files: what is no file (a FIFO, a device) is passed over without being opened.
  FolderWalk(const Text& start, FolderSource& folders, FailureReport report_failure);

  // The next step; `path` is the file's path for kFile.
  Step Next(Text& path);
  // Takes one step ahead, unless kMaxAhead wait or the walk has ended: false then.
  bool ReadAhead();

 private:
  struct Pending {
    std::size_t root = 0;  // the tree its parent lies in
    bool link = false;
  };
  struct Root {
    Text path;                     // as the walk names it, ending in a separator
    std::optional<Text> location;  // none when it could not be located
    bool holds_earlier_root = false;
  };
  struct Ahead {
    Step step;
    Text path;
  };

  Step Walk(Text& path);
  bool Enter(const Text& folder, const Pending& pending);
  // Where an ordinary folder of a root's tree lies; empty when the root has no location.
  Text OrdinaryLocation(const Text& folder, std::size_t root) const;
  bool IsRootLocation(const Text& location) const;

  const FailureReport report_failure_;
  TextStack stack_;               // folders not yet listed
  std::vector<Pending> pending_;  // beside each of them
  std::vector<Root> roots_;       // the start folder first
  std::size_t root_ = 0;          // the tree of the folder being listed
  Text folder_;                   // the folder being listed, ending in a separator
  FindHandle handle_;
  bool listing_ = false;
  bool started_ = false;  // its listing has begun
  std::deque<Ahead> ahead_;
};

}  // namespace vantrel
