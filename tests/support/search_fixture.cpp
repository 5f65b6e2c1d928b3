#include "search_fixture.h"

#include "search/needles.h"
#include "walk/find_entry.h"

namespace vantrel::testing {

SearchRequest WindowRequest(const Text& folder) {
  SearchRequest request;
  request.folder = folder;
  request.forms = {{Encoding::kAnsi, true}};
  return request;
}

FindOutcome SearchTest::RunRequest() {
  const Needles needles = ReadNeedles(request);
  if (needles.refused) return FindOutcome::kUnsearchablePattern;
  search = std::make_unique<Search>(request, needles.Bytes(), Services());
  search->Run();
  return FindOutcome::kSearched;
}

std::vector<Text> SearchTest::ListFiles(const Text& folder) const {
  std::vector<Text> names;
  FindHandle handle(SystemFolders());
  for (Text name = FindEntry(folder + "*.*", handle); !name.empty(); name = FindEntry(Text(), handle)) {
    names.push_back(name);
  }
  return names;
}

}  // namespace vantrel::testing
