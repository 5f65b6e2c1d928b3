#pragma once
// What the thread that runs a search keeps doing for its own user while the search runs: a
// window's messages, the clocks and the beep. Every method is called on that thread only, never
// from a worker.

#include <cstdint>

#include "platform/platform.h"

namespace vantrel {

class MainThread {
 public:
  virtual ~MainThread() = default;

  // Handles every pending window message, then returns; it stops early at a quit message,
  // which it leaves queued. Any handler may run inside it, Stop's among them (SearchStop); none
  // may start another search on this thread. The search calls it at least every 10 ms while it
  // waits for its workers, and between the chunks of a file it scans itself.
  virtual void PumpMessages() = 0;

  // Whether PumpMessages has anything to do: a thread without a window is never woken for input.
  virtual bool HandlesInput() const = 0;

  // The system's default sound, once, when the summary is handed over.
  virtual void Beep() = 0;

  // The summary's clock: milliseconds since the system started, as GetTickCount read as a signed
  // 32-bit value.
  virtual int32_t TickCount() { return platform::TickCountMs(); }

  // The clock that paces PumpMessages and SearchSink::FilesMet: microseconds from any fixed
  // start, never going back. The tick count moves in steps of up to 16 ms on Windows.
  virtual int64_t MonotonicMicroseconds() { return platform::MonotonicMicroseconds(); }
};

// A thread without a window (the console tool, a benchmark): nothing to handle, no sound.
class PlainThread final : public MainThread {
 public:
  void PumpMessages() override {}
  bool HandlesInput() const override { return false; }
  void Beep() override {}
};

}  // namespace vantrel
