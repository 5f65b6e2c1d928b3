/*
 * Maps a selected index to the value of that choice in one of the settings tables, with any index
 * outside the table being a fatal run-time error. It also finds a choice's place from its label,
 * with ASCII letter case ignored.
 */
#include "search/settings_table.h"

#include <algorithm>

#include "checks/fatal_error.h"
#include "text/text.h"

namespace vantrel {
namespace {

int32_t ValueAt(std::span<const SettingChoice> choices, int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= choices.size()) {
    FatalRuntimeError(RuntimeError::kIndexOutsideTable);
  }
  return choices[static_cast<std::size_t>(index)].value;
}

}  // namespace

int32_t ChunkSizeForIndex(int32_t index) { return ValueAt(kChunkSizeChoices, index); }
int32_t SlotCountForIndex(int32_t index) { return ValueAt(kThreadCountChoices, index); }

std::optional<int32_t> ChoiceIndex(std::span<const SettingChoice> choices, std::string_view label) {
  const auto found = std::find_if(choices.begin(), choices.end(), [label](const SettingChoice& choice) {
    return EqualsIgnoringAsciiCase(label, choice.label);
  });
  if (found == choices.end()) return std::nullopt;
  // The distance from the table's start is the 0-based index. For example, "1m" matches "1M" in
  // kChunkSizeChoices and gives 2; a label that matches nothing gives no value.
  return static_cast<int32_t>(found - choices.begin());
}

}  // namespace vantrel
