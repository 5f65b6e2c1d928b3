#pragma once
// What the scan of a file does between two of its chunks (or pieces): it ends the file once a
// stop is pending, and on the main thread it lets the window handle its messages every few
// milliseconds (HostPace), so that Stop and closing the window act at once even inside a huge file.

namespace vantrel {

class HostPace;

class BetweenChunks {
 public:
  BetweenChunks() = default;  // on a worker thread
  // On the main thread, which comes by the window at `pace`.
  explicit BetweenChunks(HostPace& pace) : pace_(&pace) {}

  // False when the file's scan is to end.
  bool GoOn();

 private:
  HostPace* pace_ = nullptr;
};

}  // namespace vantrel
