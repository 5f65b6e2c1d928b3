#pragma once
// The texts the window shows, in UTF-8; they reach the controls as UTF-16 (text_encoding.h).
// Every hint starts with two blanks.

namespace vantrel::ui {

inline constexpr char kCaption[] = "Vantrel-作者Ombrin QQ：20240601";

inline constexpr char kStartHint[] = "  请先选择需要查找的目录，进行相应设置后点击查找按钮。";
inline constexpr char kTextBoxHint[] = "  在此输入你希望查找的内容，比如 Lumora";
inline constexpr char kHexBoxHint[] = "  在此输入你希望查找的内容的16进制，比如 4C756D6F7261";
inline constexpr char kTextModeHint[] = "  请在查找内容-文本之后输入你需要查找的内容";
inline constexpr char kHexModeHint[] = "  请在查找内容-16进制之后输入你需要查找的内容";
inline constexpr char kSubfolderHint[] = "  选中，搜索包括子目录下文件。警告！文件多的情况下非常慢！";

// The summary in part 0: kSummaryStart, the elapsed milliseconds, kSummaryMiddle, the number of
// files found.
inline constexpr char kSummaryStart[] = "  搜索完毕，总耗时";
inline constexpr char kSummaryMiddle[] = "毫秒。找到文件总数";

// What part 0 says to a text pattern with a character the ANSI code page cannot hold.
inline constexpr char kUnsearchablePatternHint[] = "  查找内容中有系统代码页无法表示的字符，无法查找。";

inline constexpr char kBrowseTitle[] = "Please choose a catalogue";

inline constexpr char kResultMenuCaption[] = "操作";
inline constexpr char kOpenFileItem[] = "默认方式打开";
inline constexpr char kEditFileItem[] = "默认编辑器打开";
inline constexpr char kOpenFolderItem[] = "浏览所在文件夹";

}  // namespace vantrel::ui
