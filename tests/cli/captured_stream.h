#pragma once
// A stream the console tool writes to in a test, read back afterwards.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace vantrel::testing {

// A stream the command writes to, read back afterwards; never a console, so its text is UTF-8.
class CapturedStream {
 public:
  CapturedStream() : file_(std::tmpfile()) {}
  ~CapturedStream() {
    if (file_ != nullptr) std::fclose(file_);
  }
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;

  std::FILE* Get() const { return file_; }
  std::string Text() const {
    std::fflush(file_);
    std::rewind(file_);
    std::string text;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) text.append(buffer, got);
    return text;
  }
  std::vector<std::string> SortedLines() const {
    std::vector<std::string> lines;
    const std::string text = Text();
    for (std::size_t from = 0; from < text.size();) {
      const std::size_t end = text.find('\n', from);
      lines.push_back(text.substr(from, end - from));
      from = end == std::string::npos ? text.size() : end + 1;
    }
    std::sort(lines.begin(), lines.end());
    return lines;
  }

 private:
  std::FILE* file_;
};

}  // namespace vantrel::testing
