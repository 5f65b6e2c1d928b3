/*
 * Runs the depth-first walk as a state machine that returns one Step per call. Walk either lists
 * one more entry of folder_ or pops the next folder and enters it. Each stacked folder has a
 * Pending in pending_, pushed and popped with it, naming the tree its parent lies in. Enter uses
 * roots_ to decide whether a folder is listed and which tree it joins.
 */
#include "walk/folder_walk.h"

#include <utility>

#include "platform/platform.h"

namespace vantrel {

FolderWalk::FolderWalk(const Text& start, FolderSource& folders, FailureReport report_failure)
    : report_failure_(std::move(report_failure)), handle_(folders) {
  roots_.push_back({WithTrailingSeparator(start), platform::LocateFolder(start)});
  stack_.Push(start);
  // The start is no link, so Enter puts it in root 0, which holds no earlier root.
  pending_.push_back({0, false});
}

FolderWalk::Step FolderWalk::Next(Text& path) {
  if (ahead_.empty()) return Walk(path);
  const Step step = ahead_.front().step;
  path.swap(ahead_.front().path);
  ahead_.pop_front();
  return step;
}

bool FolderWalk::ReadAhead() {
  // Once a kDone is queued, nothing more is read after it.
  if (ahead_.size() >= kMaxAhead || (!ahead_.empty() && ahead_.back().step == Step::kDone)) return false;
  Ahead next{Step::kDone, Text()};
  next.step = Walk(next.path);
  ahead_.push_back(std::move(next));
  return true;
}

FolderWalk::Step FolderWalk::Walk(Text& path) {
  for (;;) {
    if (listing_) {
      platform::DirEntry entry;
      const bool found = FindAnyEntry(started_ ? Text() : folder_ + "*.*", handle_, entry);
      started_ = true;
      if (!found) {
        // A failed listing is reported but still ends with kFolderDone, so each kFolder gets its
        // closing step.
        if (handle_.Failure()) report_failure_(folder_, handle_.Failure());
        listing_ = false;
        return Step::kFolderDone;
      }
      if (entry.kind == platform::EntryKind::kFile) {
        path.assign(folder_).append(entry.name);
        return Step::kFile;
      }
      if (entry.kind == platform::EntryKind::kFolder && entry.name != "." && entry.name != "..") {
        stack_.Push(folder_ + entry.name);
        // A subfolder takes the tree of the folder being listed. Whether it is a link is weighed
        // only when it is popped.
        pending_.push_back({root_, entry.link});
      }
      continue;
    }
    if (stack_.Count() == 0) return Step::kDone;
    Text folder = WithTrailingSeparator(stack_.PopLast());
    const Pending pending = pending_.back();
    pending_.pop_back();
    if (!Enter(folder, pending)) continue;
    folder_ = std::move(folder);
    listing_ = true;
    started_ = false;
    return Step::kFolder;
  }
}

bool FolderWalk::Enter(const Text& folder, const Pending& pending) {
  if (pending.link) {
    platform::SystemError failure;
    std::optional<Text> location = platform::LocateFolder(folder, &failure);
    if (!location) {
      if (failure) report_failure_(folder, failure);
      return false;
    }
    if (*location != OrdinaryLocation(folder, pending.root)) {
      for (const Root& root : roots_) {
        if (root.location && location->starts_with(*root.location)) return false;
      }
      Root target{folder, std::move(location)};
      for (const Root& root : roots_) {
        if (root.location && root.location->starts_with(*target.location)) target.holds_earlier_root = true;
      }
      roots_.push_back(std::move(target));
      root_ = roots_.size() - 1;
      return true;
    }
  }
  root_ = pending.root;
  // In a tree that holds an earlier root, a folder lying at any root's location is skipped, since
  // that root's walk covers it.
  return !roots_[root_].holds_earlier_root || !IsRootLocation(OrdinaryLocation(folder, root_));
}

Text FolderWalk::OrdinaryLocation(const Text& folder, std::size_t root) const {
  const Root& tree = roots_[root];
  if (!tree.location) return Text();
  // Example: a root named "/a/" at location L puts "/a/b/" at L + "b/".
  return *tree.location + folder.substr(tree.path.size());
}

bool FolderWalk::IsRootLocation(const Text& location) const {
  for (const Root& root : roots_) {
    if (root.location == location) return true;
  }
  return false;
}

}  // namespace vantrel
