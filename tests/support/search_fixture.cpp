/*
 * Builds the request the window starts with and runs whole searches with the fixture's workers,
 * host and folder view.
 */
#include "search_fixture.h"

#include "walk/find_entry.h"

namespace vantrel::testing {

SearchRequest WindowRequest(const Text& folder) {
  SearchRequest request;
  request.folder = folder;
  return request;
}

FindOutcome SearchTest::RunRequest() {
  search = MakeSearch(request, Services());
  // No search could be made for the pattern, so nothing runs and `search` stays empty.
  if (!search) return FindOutcome::kUnsearchablePattern;
  search->Run();
  return FindOutcome::kSearched;
}

std::vector<Text> SearchTest::ListFiles(const Text& folder) const {
  std::vector<Text> names;
  FindHandle handle(SystemFolders());
  // Later calls pass an empty pattern to go on with the same handle.
  for (Text name = FindEntry(folder + "*.*", handle); !name.empty(); name = FindEntry(Text(), handle)) {
    names.push_back(name);
  }
  return names;
}

}  // namespace vantrel::testing
