#pragma once
// POSIX only. While an AsNobody lives, the thread that made it reaches files as the user and
// group "nobody" (65534) would: its file system identity changes (setfsuid, setfsgid), which
// also takes from a root thread the rights that pass over file modes. Other threads keep theirs,
// so a test sees "Permission denied" where the suites run as root, without a second process.

#include <sys/types.h>

namespace vantrel::testing {

inline constexpr uid_t kNobody = 65534;

class AsNobody {
 public:
  AsNobody();
  ~AsNobody();
  AsNobody(const AsNobody&) = delete;
  AsNobody& operator=(const AsNobody&) = delete;

  // False when the thread cannot become a user who neither owns the tests' files nor is root (the
  // process is not root, or may not change its identity): a test then skips what needs one.
  bool Unprivileged() const { return unprivileged_; }

 private:
  int previous_user_ = -1;
  int previous_group_ = -1;
  bool unprivileged_ = false;
};

}  // namespace vantrel::testing
