#include "as_nobody.h"

#include <sys/fsuid.h>
#include <unistd.h>

namespace vantrel::testing {

// Each call returns the identity before it, whether or not the change was allowed; asking again
// tells whether it was.
// Not root: the tests' files are the process's own, and an owner keeps the rights a mode gives
// it, so the identity that loses them cannot be taken.
AsNobody::AsNobody() {
  if (geteuid() != 0) return;
  previous_group_ = setfsgid(kNobody);
  previous_user_ = setfsuid(kNobody);
  unprivileged_ = setfsuid(kNobody) == static_cast<int>(kNobody);
}

AsNobody::~AsNobody() {
  if (previous_user_ >= 0) setfsuid(static_cast<uid_t>(previous_user_));
  if (previous_group_ >= 0) setfsgid(static_cast<gid_t>(previous_group_));
}

}  // namespace vantrel::testing
