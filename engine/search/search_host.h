#pragma once
// Everything the engine needs from the window and the clock. The window implements it on
// its controls; tests and the console front-end implement it without one.

#include <cstdint>
#include <optional>

#include "platform/platform.h"
#include "text/text.h"
#include "text/text_encoding.h"

namespace vantrel {

class SearchHost {
 public:
  virtual ~SearchHost() = default;

  // Settings, read once per search on the main thread. An index is 0-based, -1 for none.
  virtual int32_t ReadChunkSizeIndex() = 0;
  virtual int32_t ReadThreadCountIndex() = 0;
  virtual bool IsTextMode() = 0;
  virtual Text ReadTextPattern() = 0;
  virtual Text ReadHexPattern() = 0;
  virtual bool IsIncludeSubfolders() = 0;
  // The bytes a text pattern stands for: its text in the ANSI code page, or nothing when a
  // character of it has no form there. A host whose user gives the bytes themselves (a POSIX
  // console) returns them as they are.
  virtual std::optional<ByteString> TextPatternBytes(const Text& text) { return CodePageBytes(text); }

  // On: stop enabled and find disabled; off: the other way round.
  virtual void SetSearching(bool on) = 0;
  // Part 0 is the visible left part of the status bar, part 1 the one beyond it.
  virtual void SetStatusText(int32_t part, const Text& text) = 0;
  virtual void ClearResults() = 0;
  // The one operation called from worker threads, and it never waits for the main thread. The
  // row reaches the list on the main thread, after the rows of earlier calls, and at the latest
  // when the main thread next counts the rows: so the summary counts every row of its search. A
  // host may gather rows and add them a few at a time while the main thread handles its
  // messages, which the drivers do at least every 10 ms; the rows then appear during the search.
  virtual void AppendResult(const Text& text) = 0;
  // Every row appended before the call, wherever it came from.
  virtual int32_t CountResults() = 0;
  // Handles every pending message, stopping early (and leaving it queued) at a quit message.
  virtual void PumpMessages() = 0;
  virtual void Beep() = 0;
  virtual int32_t TickCount() = 0;
  // A finer clock for pacing the main thread's work for the window (host_pace.h): microseconds
  // from any fixed start. The tick count moves in steps of up to 16 ms on Windows.
  virtual int64_t MonotonicMicroseconds() { return platform::MonotonicMicroseconds(); }
  // A negative value sleeps 0.
  virtual void SleepMs(int32_t milliseconds) = 0;
};

}  // namespace vantrel
