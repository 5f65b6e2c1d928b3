#pragma once
// The folder enumeration both drivers share, one caller-owned handle at a time.

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/platform.h"
#include "text/text.h"

namespace vantrel {

using FindHandle = platform::FolderEnumeration;

// Attribute bits an entry must carry one of (read-only, hidden, system, directory and archive
// count); no filter passes every entry that is not a directory.
using AttributeFilter = std::optional<uint32_t>;
inline constexpr AttributeFilter kDirectoryEntries = platform::kAttributeDirectory;
inline constexpr AttributeFilter kNonDirectoryEntries = std::nullopt;

// A non-empty pattern ("folder\*.*") starts a new enumeration in handle, closing the one it
// held; an empty pattern continues it. The result is the next passing entry's name, or an
// empty text at the end, when the handle has been closed.
Text FindEntry(const Text& pattern, AttributeFilter filter, FindHandle& handle);
// The same without a filter, for a walk that lists a folder once: every entry, with the
// attributes FindEntry judges it by. False at the end, when the handle has been closed.
bool FindAnyEntry(const Text& pattern, FindHandle& handle, platform::DirEntry& entry);
void ReleaseFind(FindHandle& handle);

// The attributes FindEntry sees, rewritten while a test holds one of these. The file systems the
// tests run on give every file the archive attribute (Wine keeps it even when asked to clear it),
// so only this shows the drivers a file without it. Main thread only, as FindEntry is.
class AttributeView {
 public:
  using Rewrite = std::function<uint32_t(const platform::DirEntry& entry)>;
  explicit AttributeView(Rewrite rewrite);
  ~AttributeView();
  AttributeView(const AttributeView&) = delete;
  AttributeView& operator=(const AttributeView&) = delete;
};

}  // namespace vantrel
