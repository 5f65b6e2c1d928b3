#pragma once
// What the scan of a file does between two of its chunks (or pieces): ends the file once the
// search is stopping, and on the thread that runs the search lets the window handle its
// messages, so that Stop and closing the window act at once even inside a huge file.

namespace vantrel {

class BetweenChunks {
 public:
  virtual ~BetweenChunks() = default;
  // Called on the thread that scans, after each chunk that held no needle, before the
  // next is read: false ends the file's scan.
  virtual bool GoOn() = 0;
};

}  // namespace vantrel
