#pragma once
// How a search lists its folders: through the system (this class as it is), or, in a test,
// through a view that rewrites or records what the system lists (the file systems the tests run
// on cannot give a file every set of attributes). Called on the thread that runs the search.

#include "platform/platform.h"
#include "text/text.h"

namespace vantrel {

class FolderSource {
 public:
  virtual ~FolderSource() = default;
  // As platform::FolderEnumeration::Start and Next.
  virtual bool Start(platform::FolderEnumeration& listing, const Text& pattern, platform::DirEntry& first,
                     platform::SystemError* error) {
    return listing.Start(pattern, first, error);
  }
  virtual bool Next(platform::FolderEnumeration& listing, platform::DirEntry& entry, platform::SystemError* error) {
    return listing.Next(entry, error);
  }
};

// The system's folders, as every program lists them. It holds no state.
FolderSource& SystemFolders();

}  // namespace vantrel
