#pragma once
// What the scan of a file does between two of its chunks (or pieces): it ends the file once a
// stop is pending, and on the main thread it lets the window handle its messages every few
// milliseconds, so that Stop and closing the window act at once even inside a huge file.

#include <cstdint>

namespace vantrel {

class SearchHost;

class BetweenChunks {
 public:
  BetweenChunks() = default;  // on a worker thread
  // On the main thread, which handles `host`'s messages.
  explicit BetweenChunks(SearchHost& host);

  // False when the file's scan is to end.
  bool GoOn();

 private:
  SearchHost* host_ = nullptr;
  int32_t last_pump_ = 0;
};

}  // namespace vantrel
