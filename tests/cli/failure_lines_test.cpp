/*
 * Checks that FailureLine formats "vantrel-find: path: message". It also checks that FailureLines
 * writes one newline-ended line per report unless silenced, while Any records whether any report
 * was made.
 */
#include "failure_lines.h"

#include <gtest/gtest.h>

#include "captured_stream.h"

namespace vantrel::testing {
namespace {

TEST(FailureLines, EachFailureIsALineAsGrepWordsIt) {
  EXPECT_EQ(cli::FailureLine("/tmp/t/secret.txt", "Permission denied"),
            "vantrel-find: /tmp/t/secret.txt: Permission denied");
  // Non-ASCII paths and messages are expected to pass through byte for byte.
  EXPECT_EQ(cli::FailureLine("C:\\文档\\a.txt", "共享冲突。"), "vantrel-find: C:\\文档\\a.txt: 共享冲突。");

  CapturedStream err;
  cli::FailureLines lines(err.Get(), false);
  EXPECT_FALSE(lines.Any());
  lines.Report("a", "Permission denied");
  lines.Report("b/", "Input/output error");
  EXPECT_TRUE(lines.Any());
  // Lines appear in report order, and the path is written as given, trailing slash included.
  EXPECT_EQ(err.Text(), "vantrel-find: a: Permission denied\nvantrel-find: b/: Input/output error\n");
}

// -s: no line, but the failure still counts for the exit status.
TEST(FailureLines, SilencedFailuresStillCount) {
  CapturedStream err;
  // The second argument set to true silences the lines but not the count behind Any.
  cli::FailureLines lines(err.Get(), true);
  lines.Report("a", "Permission denied");
  EXPECT_TRUE(lines.Any());
  EXPECT_EQ(err.Text(), "");
}

}  // namespace
}  // namespace vantrel::testing
