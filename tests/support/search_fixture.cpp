#include "search_fixture.h"

#include "search/pattern_bytes.h"
#include "walk/find_entry.h"

namespace vantrel::testing {

SearchRequest WindowRequest(const Text& folder) {
  SearchRequest request;
  request.folder = folder;
  request.text_form = TextForm::kCodePage;
  return request;
}

FindOutcome SearchTest::RunRequest() {
  std::optional<ByteString> pattern = ReadPatternBytes(request);
  if (!pattern) return FindOutcome::kUnsearchablePattern;
  search = std::make_unique<Search>(request, std::move(*pattern), Services());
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
