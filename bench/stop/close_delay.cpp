// close_delay VANTREL_EXE FOLDER_FIRST FOLDER_BATCH [RUNS]: how long the program takes to end
// when its window is closed while a huge file is read (Windows, or Wine).
//
// Each run starts the program, fills in the folder and the pattern "needle", presses Find,
// closes the window 250 ms later and times the process's end from that close. Printed per
// case: the median and the largest delay in milliseconds, and the exit codes seen.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "control_table.h"
#include "main_window.h"
#include "program_controls.h"

namespace {

using vantrel::testing::FindProgramControl;
using vantrel::ui::ControlId;

double NowMs() {
  LARGE_INTEGER now{};
  LARGE_INTEGER frequency{};
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

struct Search {
  DWORD process_id;
  HWND found;
};

BOOL CALLBACK FindMain(HWND window, LPARAM raw) {
  auto& search = *reinterpret_cast<Search*>(raw);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t class_name[64] = {};
  GetClassNameW(window, class_name, 64);
  if (owner != search.process_id || std::wstring_view(class_name) != vantrel::ui::kMainWindowClassName ||
      !IsWindowVisible(window)) {
    return TRUE;
  }
  search.found = window;
  return FALSE;
}

// The delay in milliseconds, or a negative value when the run failed; `code` gets the exit code.
double OneRun(const std::string& exe, const std::string& folder, bool subfolders, DWORD& code) {
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  std::string command = "\"" + exe + "\"";
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return -1;
  }
  WaitForInputIdle(process.hProcess, INFINITE);
  Search search{process.dwProcessId, nullptr};
  while (search.found == nullptr) {
    EnumWindows(FindMain, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr && WaitForSingleObject(process.hProcess, 10) == WAIT_OBJECT_0) return -2;
  }
  const HWND main = search.found;
  SendMessageA(FindProgramControl(main, ControlId::编辑框_目录路径), WM_SETTEXT, 0,
               reinterpret_cast<LPARAM>(folder.c_str()));
  SendMessageA(FindProgramControl(main, ControlId::文本查找框), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("needle"));
  if (subfolders) SendMessageA(FindProgramControl(main, ControlId::选择框_含子目录), BM_SETCHECK, BST_CHECKED, 0);
  PostMessageA(FindProgramControl(main, ControlId::按钮_查找), BM_CLICK, 0, 0);
  Sleep(250);
  const double closed = NowMs();
  PostMessageA(main, WM_CLOSE, 0, 0);
  const bool ended = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0;
  const double delay = NowMs() - closed;
  GetExitCodeProcess(process.hProcess, &code);
  if (!ended) TerminateProcess(process.hProcess, 99);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return ended ? delay : -3;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: close_delay VANTREL_EXE FOLDER_FIRST FOLDER_BATCH [RUNS]\n");
    return 2;
  }
  const int runs = argc > 4 ? std::atoi(argv[4]) : 5;
  struct Case {
    const char* name;
    std::string folder;
    bool subfolders;
  };
  const Case cases[] = {
      {"single folder, huge first file (main thread)", argv[2], false},
      {"single folder, huge file in a batch", argv[3], false},
      {"subfolders, huge file in a batch", argv[3], true},
  };
  std::printf("| case | median ms | max ms | exit codes |\n|---|---:|---:|---|\n");
  for (const Case& c : cases) {
    std::vector<double> delays;
    std::string codes;
    for (int r = 0; r < runs; ++r) {
      DWORD code = 0;
      const double delay = OneRun(argv[1], c.folder, c.subfolders, code);
      if (delay < 0) {
        std::fprintf(stderr, "close_delay: %s: run failed (%g)\n", c.name, delay);
        return 1;
      }
      delays.push_back(delay);
      // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about a literal + string.
      if (!codes.empty()) codes += ',';
      codes += std::to_string(code);
    }
    std::sort(delays.begin(), delays.end());
    std::printf("| %s | %.1f | %.1f | %s |\n", c.name, delays[delays.size() / 2], delays.back(), codes.c_str());
  }
  return 0;
}
