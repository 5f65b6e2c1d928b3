#include "walk/find_entry.h"

namespace vantrel {
namespace {

constexpr uint32_t kFilterableBits = platform::kAttributeReadOnly | platform::kAttributeHidden |
                                     platform::kAttributeSystem | platform::kAttributeDirectory |
                                     platform::kAttributeArchive;

bool Passes(uint32_t attributes, AttributeFilter filter) {
  if (!filter) return (attributes & platform::kAttributeDirectory) == 0;
  return (attributes & *filter & kFilterableBits) != 0;
}

AttributeView::Rewrite g_view;

uint32_t AttributesSeen(const platform::DirEntry& entry) { return g_view ? g_view(entry) : entry.attributes; }

}  // namespace

AttributeView::AttributeView(Rewrite rewrite) { g_view = std::move(rewrite); }
AttributeView::~AttributeView() { g_view = nullptr; }

bool FindAnyEntry(const Text& pattern, FindHandle& handle, platform::DirEntry& entry) {
  if (pattern.empty() ? handle.Next(entry) : handle.Start(pattern, entry)) {
    entry.attributes = AttributesSeen(entry);
    return true;
  }
  handle.Close();
  return false;
}

Text FindEntry(const Text& pattern, AttributeFilter filter, FindHandle& handle) {
  platform::DirEntry entry;
  for (bool found = FindAnyEntry(pattern, handle, entry); found; found = FindAnyEntry(Text(), handle, entry)) {
    if (Passes(entry.attributes, filter)) return entry.name;
  }
  return Text();
}

void ReleaseFind(FindHandle& handle) { handle.Close(); }

}  // namespace vantrel
