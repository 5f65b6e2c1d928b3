#include "output_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "captured_stream.h"
#include "failing_streams.h"

namespace vantrel::testing {
namespace {

using cli::OutputStream;
using cli::Written;

TEST(OutputStream, LinesReachTheStream) {
  CapturedStream captured;
  OutputStream output(captured.Get());
  EXPECT_TRUE(output.WriteLine("a"));
  EXPECT_TRUE(output.WriteLine("路径"));
  EXPECT_TRUE(output.Flush());
  EXPECT_EQ(output.State(), Written::kAll);
  EXPECT_EQ(captured.Text(), "a\n路径\n");
}

// A buffered line fails only when the buffer is handed on; a long one at once. Either way the
// first failure is kept, with the system's words, and nothing is written after it.
TEST(OutputStream, AFullDeviceFailsWithTheSystemsWords) {
  for (const std::size_t length : {std::size_t{1}, std::size_t{1} << 20}) {
    const FullStream full;
    if (full.Get() == nullptr) GTEST_SKIP() << "no device that is always full here";
    OutputStream output(full.Get());
    const bool written = output.WriteLine(std::string(length, 'x'));
    EXPECT_EQ(written && output.Flush(), false) << length;
    EXPECT_EQ(output.State(), Written::kFailed) << length;
    EXPECT_FALSE(output.Reason().empty()) << length;
    const std::string reason = output.Reason();
    EXPECT_FALSE(output.WriteLine("more")) << length;
    EXPECT_FALSE(output.Flush()) << length;
    EXPECT_EQ(output.Reason(), reason) << length << ": the first failure is the one told";
  }
}

TEST(OutputStream, APipeWhoseReaderHasGoneIsToldApart) {
  const ClosedPipe pipe;
  ASSERT_NE(pipe.Get(), nullptr);
  OutputStream output(pipe.Get());
  output.WriteLine("a");
  EXPECT_FALSE(output.Flush());
  EXPECT_EQ(output.State(), Written::kReaderGone) << output.Reason();
  EXPECT_FALSE(output.WriteLine("b"));
}

}  // namespace
}  // namespace vantrel::testing
