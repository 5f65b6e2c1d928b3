#include <gtest/gtest.h>

#include "platform/long_path_win.h"
#include "text/text_encoding.h"

namespace vantrel::platform {
namespace {

// Current folders for the cases: a drive folder with a non-ASCII name, a share folder, one already
// in the long form, and none at all.
std::wstring DriveFolder() { return L"C:\\prog\\工具"; }
std::wstring ShareFolder() { return L"\\\\server\\share\\prog"; }
std::wstring LongFormFolder() { return L"\\\\?\\C:\\prog"; }
std::wstring NoFolder() { return L""; }

struct LongPathCase {
  const char* name;
  const wchar_t* path;
  // Called for the current folder. The NoFolder cases show that an empty answer leaves a relative
  // path unchanged.
  CurrentDirectorySource current;
  const wchar_t* expected;
};

TEST(LongPathForm, ReachesEveryNameAsWritten) {
  // .. never climbs above a drive root or above a share's server and share names. Trailing dots
  // and spaces stay as written.
  const LongPathCase cases[] = {
      {"drive path", L"C:\\data\\a.txt", DriveFolder, L"\\\\?\\C:\\data\\a.txt"},
      {"drive root", L"D:\\", DriveFolder, L"\\\\?\\D:\\"},
      {"a pattern", L"C:\\data\\*.*", DriveFolder, L"\\\\?\\C:\\data\\*.*"},
      {"trailing separator kept", L"C:\\data\\", DriveFolder, L"\\\\?\\C:\\data\\"},
      {"trailing dot and space kept", L"C:\\x.\\y \\z.", DriveFolder, L"\\\\?\\C:\\x.\\y \\z."},
      {"names outside the code page", L"C:\\한글\\😀.txt", DriveFolder, L"\\\\?\\C:\\한글\\😀.txt"},
      {"slashes", L"C:/data/sub/a.txt", DriveFolder, L"\\\\?\\C:\\data\\sub\\a.txt"},
      {"doubled separators", L"C:\\data\\\\sub\\", DriveFolder, L"\\\\?\\C:\\data\\sub\\"},
      {"dot components", L"C:\\data\\.\\sub\\..\\a.txt", DriveFolder, L"\\\\?\\C:\\data\\a.txt"},
      {"dot-dot above the root", L"C:\\..\\..\\a.txt", DriveFolder, L"\\\\?\\C:\\a.txt"},
      {"share", L"\\\\server\\share\\dir\\a.txt", DriveFolder, L"\\\\?\\UNC\\server\\share\\dir\\a.txt"},
      {"share root", L"\\\\server\\share\\", DriveFolder, L"\\\\?\\UNC\\server\\share\\"},
      {"dot-dot above a share", L"\\\\server\\share\\..\\x", DriveFolder, L"\\\\?\\UNC\\server\\share\\x"},
      {"already long", L"\\\\?\\C:\\a. ", NoFolder, L"\\\\?\\C:\\a. "},
      {"device", L"\\\\.\\pipe\\x", NoFolder, L"\\\\.\\pipe\\x"},
      {"relative", L"sub\\a.txt", DriveFolder, L"\\\\?\\C:\\prog\\工具\\sub\\a.txt"},
      {"relative with dot-dot", L"..\\b\\", DriveFolder, L"\\\\?\\C:\\prog\\b\\"},
      {"empty is the current directory", L"", DriveFolder, L"\\\\?\\C:\\prog\\工具"},
      {"rooted", L"\\a.txt", DriveFolder, L"\\\\?\\C:\\a.txt"},
      {"relative on a share", L"a.txt", ShareFolder, L"\\\\?\\UNC\\server\\share\\prog\\a.txt"},
      {"rooted on a share", L"\\a.txt", ShareFolder, L"\\\\?\\UNC\\server\\share\\a.txt"},
      {"current directory in the long form", L"a.txt", LongFormFolder, L"\\\\?\\C:\\prog\\a.txt"},
      {"drive-relative, same drive", L"c:sub", DriveFolder, L"\\\\?\\C:\\prog\\工具\\sub"},
      {"drive-relative, other drive", L"D:sub", DriveFolder, L"\\\\?\\D:\\sub"},
      {"no current directory", L"a.txt", NoFolder, L"a.txt"},
      {"share without a share name", L"\\\\server", DriveFolder, L"\\\\server"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8FromWide(LongPathForm(c.path, c.current)), Utf8FromWide(c.expected)) << c.name;
  }
}

}  // namespace
}  // namespace vantrel::platform
