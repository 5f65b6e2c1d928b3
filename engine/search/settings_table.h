#pragma once
// The choices of the window's two drop-down lists, in their order, with what each means: the one
// table the engine maps a selected index through, the window fills its lists from and the console
// tool takes its option values from.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vantrel {

struct SettingChoice {
  std::string_view label;  // as the list shows it
  int32_t value;
};

// Bytes read from a file at a time. "512k" is written with a lower-case k, as the list shows it.
inline constexpr std::array<SettingChoice, 6> kChunkSizeChoices{{
    {"256K", 262144},
    {"512k", 524288},
    {"1M", 1048576},
    {"2M", 2097152},
    {"10M", 10485760},
    {"1K", 1024},
}};
inline constexpr int32_t kChunkSizeStartIndex = 0;  // "256K"

// Worker threads, so files scanned at once.
inline constexpr std::array<SettingChoice, 5> kThreadCountChoices{{
    {"1", 1},
    {"2", 2},
    {"5", 5},
    {"10", 10},
    {"20", 20},
}};
inline constexpr int32_t kThreadCountStartIndex = 4;  // "20"

// The value of the choice at a selected index; any other index, -1 included, is fatal run-time
// error 9.
int32_t ChunkSizeForIndex(int32_t index);
int32_t SlotCountForIndex(int32_t index);

// The index of the choice whose label is `label`, ASCII letter case ignored ("256k" is "256K").
std::optional<int32_t> ChoiceIndex(std::span<const SettingChoice> choices, std::string_view label);

}  // namespace vantrel
