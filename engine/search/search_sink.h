#pragma once
// Where a search's results and progress go: the window's list and status bar, the console's
// output, a test's record. The engine hands over paths and numbers; the sink words them.
//
// Threads. Begin, FilesMet and Finish come on the thread that runs the search (the main thread);
// Matched and Failed come from whichever thread scanned the file, the main thread included,
// possibly from several threads at once, and between Begin and Finish only.

#include <cstddef>
#include <cstdint>

#include "text/text.h"

namespace vantrel {

class SearchStop;

class SearchSink {
 public:
  virtual ~SearchSink() = default;

  // Once, before the first file is looked at: the results of any earlier search are to be
  // cleared. `stop` is the search's own stop state, valid until Finish has returned: what stops
  // the search (a Stop button, closing the window) calls stop.Request().
  virtual void Begin(SearchStop& stop) = 0;

  // Once for each file that holds a needle: `result` is its ResultText, the path with the
  // search folder removed, and `needle` the place, among the search's needles, of the first one
  // found in it. It must not wait for the main thread, which may be waiting for the very thread
  // that calls it. False asks the search to stop, as Stop does (the console tool whose output
  // has gone); the files already being scanned still end as after a Stop.
  virtual bool Matched(const Text& result, std::size_t needle) = 0;

  // A file that could not be opened or read, or a folder that could not be listed: its path as
  // the engine tried it, and the system's reason. The same rule as Matched on waiting.
  virtual void Failed(const Text& path, const Text& reason) = 0;

  // The number of files met so far, in the subfolder walk: at most every few milliseconds, and
  // once more at the end of the walk with the exact number when it changed since.
  virtual void FilesMet(int32_t count) = 0;

  // Once, after every file has been scanned: the milliseconds since the search began (the
  // search's own clock, MainThread::TickCount) and the number of Matched calls.
  virtual void Finish(int32_t elapsed_ms, int32_t found) = 0;
};

}  // namespace vantrel
