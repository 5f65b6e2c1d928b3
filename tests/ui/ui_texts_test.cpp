// Every text the window shows, against its spelling in GBK, the code page the program has
// always spoken on the systems it serves: a UTF-8 source that drifts from it fails here.

#include "ui_texts.h"

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>

#include "control_table.h"
#include "program_entry.h"
#include "search/settings_table.h"
#include "text/text_encoding.h"

namespace vantrel::testing {
namespace {

using ui::ControlId;

// Each case pairs a UTF-8 text constant with the exact bytes CodePageBytes must turn it into. The
// test converts each one and compares the bytes in full, so a single drifted character fails the
// case.
TEST(UiTexts, SpellAsEverInGbk) {
  // Several expected strings are split into adjacent literals just before digits, as in the
  // caption and the hex hints. A hex escape takes in every hex digit that follows it, so without
  // the split the digits would become part of the escape rather than stay as separate characters.
  const std::pair<const char*, ByteString> cases[] = {
      {ui::kCaption,
       "Vantrel-\xD7\xF7\xD5\xDFOmbrin QQ\xA3\xBA"
       "20240601"},
      {ui::kStartHint,
       "  \xC7\xEB\xCF\xC8\xD1\xA1\xD4\xF1\xD0\xE8\xD2\xAA\xB2\xE9\xD5\xD2\xB5\xC4\xC4\xBF\xC2\xBC\xA3\xAC\xBD\xF8"
       "\xD0\xD0\xCF\xE0\xD3\xA6\xC9\xE8\xD6\xC3\xBA\xF3\xB5\xE3\xBB\xF7\xB2\xE9\xD5\xD2\xB0\xB4\xC5\xA5\xA1\xA3"},
      {ui::kTextBoxHint,
       "  \xD4\xDA\xB4\xCB\xCA\xE4\xC8\xEB\xC4\xE3\xCF\xA3\xCD\xFB\xB2\xE9\xD5\xD2\xB5\xC4\xC4\xDA\xC8\xDD\xA3\xAC"
       "\xB1\xC8\xC8\xE7 Lumora"},
      {ui::kHexBoxHint,
       "  \xD4\xDA\xB4\xCB\xCA\xE4\xC8\xEB\xC4\xE3\xCF\xA3\xCD\xFB\xB2\xE9\xD5\xD2\xB5\xC4\xC4\xDA\xC8\xDD\xB5\xC4"
       "16\xBD\xF8\xD6\xC6\xA3\xAC\xB1\xC8\xC8\xE7 4C756D6F7261"},
      {ui::kTextModeHint,
       "  \xC7\xEB\xD4\xDA\xB2\xE9\xD5\xD2\xC4\xDA\xC8\xDD-\xCE\xC4\xB1\xBE\xD6\xAE\xBA\xF3\xCA\xE4\xC8\xEB\xC4\xE3"
       "\xD0\xE8\xD2\xAA\xB2\xE9\xD5\xD2\xB5\xC4\xC4\xDA\xC8\xDD"},
      {ui::kHexModeHint,
       "  \xC7\xEB\xD4\xDA\xB2\xE9\xD5\xD2\xC4\xDA\xC8\xDD-16\xBD\xF8\xD6\xC6\xD6\xAE\xBA\xF3\xCA\xE4\xC8\xEB\xC4\xE3"
       "\xD0\xE8\xD2\xAA\xB2\xE9\xD5\xD2\xB5\xC4\xC4\xDA\xC8\xDD"},
      {ui::kSubfolderHint,
       "  \xD1\xA1\xD6\xD0\xA3\xAC\xCB\xD1\xCB\xF7\xB0\xFC\xC0\xA8\xD7\xD3\xC4\xBF\xC2\xBC\xCF\xC2\xCE\xC4\xBC\xFE"
       "\xA1\xA3\xBE\xAF\xB8\xE6\xA3\xA1\xCE\xC4\xBC\xFE\xB6\xE0\xB5\xC4\xC7\xE9\xBF\xF6\xCF\xC2\xB7\xC7\xB3\xA3"
       "\xC2\xFD\xA3\xA1"},
      {ui::kBrowseTitle, "Please choose a catalogue"},
      {ui::kResultMenuCaption, "\xB2\xD9\xD7\xF7"},
      {ui::kOpenFileItem, "\xC4\xAC\xC8\xCF\xB7\xBD\xCA\xBD\xB4\xF2\xBF\xAA"},
      {ui::kEditFileItem, "\xC4\xAC\xC8\xCF\xB1\xE0\xBC\xAD\xC6\xF7\xB4\xF2\xBF\xAA"},
      {ui::kOpenFolderItem, "\xE4\xAF\xC0\xC0\xCB\xF9\xD4\xDA\xCE\xC4\xBC\xFE\xBC\xD0"},
      {app::kWindowFailedMessage, "\xD4\xD8\xC8\xEB\xC6\xF4\xB6\xAF\xB4\xB0\xBF\xDA\xCA\xA7\xB0\xDC"},
  };
  // On a failure the UTF-8 text itself is streamed, so the message names the constant whose bytes
  // differ.
  for (const auto& [text, gbk] : cases) EXPECT_EQ(CodePageBytes(text), gbk) << text;
}

// The loop walks the whole control table, not only the ids listed here. A control missing from the
// map must have an empty caption, so a new text in a table row fails until its expected bytes are
// added. The combo-box labels are checked as well.
TEST(UiTexts, ControlCaptionsSpellAsEverInGbk) {
  // The directory box's caption is plain ASCII, so its expected bytes are the same as its source
  // text.
  const std::map<ControlId, ByteString> captions = {
      {ControlId::编辑框_目录路径, "C:\\"},
      {ControlId::按钮_目录, "\xA1\xAD"},  // U+2026, the horizontal ellipsis
      {ControlId::标签_单线内存, "\xB5\xA5\xCF\xDF\xC4\xDA\xB4\xE6\xA3\xBA"},
      {ControlId::标签7, "\xD7\xEE\xB4\xF3\xCF\xDF\xB3\xCC\xA3\xBA"},
      {ControlId::选择框_含子目录, "\xBA\xAC\xD7\xD3\xC4\xBF\xC2\xBC"},
      {ControlId::按钮_停止, "\xCD\xA3\xD6\xB9"},
      {ControlId::按钮_查找, "\xB2\xE9\xD5\xD2"},
      {ControlId::标签6, "16\xBD\xF8\xD6\xC6\xA3\xBA"},
      {ControlId::标签5, "\xCE\xC4\xB1\xBE\xA3\xBA"},
      {ControlId::标签4, "\xB2\xE9\xD5\xD2\xC4\xDA\xC8\xDD"},
      {ControlId::单选框_16进制, "16\xBD\xF8\xD6\xC6"},
      {ControlId::单选框_文本, "\xCE\xC4\xB1\xBE"},
      {ControlId::标签1, "\xB2\xE9\xD5\xD2\xC4\xA3\xCA\xBD"},
  };
  for (const ui::ControlRow& row : ui::ControlTable()) {
    const auto caption = captions.find(row.id);
    // A control not in the map is expected to give an empty ByteString. The failure message prints
    // the id as its number, for example 1001 for the first row, with the UTF-8 caption after it.
    EXPECT_EQ(CodePageBytes(row.text), caption == captions.end() ? ByteString() : caption->second)
        << static_cast<int>(row.id) << ": " << row.text;
  }
  // The two choice arrays are wrapped in spans of one type so that a single initializer list can
  // hold both, whatever their lengths.
  for (const auto choices :
       {std::span<const SettingChoice>(kChunkSizeChoices), std::span<const SettingChoice>(kThreadCountChoices)}) {
    for (const SettingChoice& choice : choices) {
      // A label must convert to exactly its own UTF-8 bytes. That holds only when every character
      // has the same bytes in both encodings, as ASCII does.
      EXPECT_EQ(CodePageBytes(choice.label), ByteString(choice.label)) << choice.label;
    }
  }
}

}  // namespace
}  // namespace vantrel::testing
