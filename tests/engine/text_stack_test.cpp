/*
 * Checks that TextStack returns texts newest first, returns an empty text and stays at a count of
 * zero when popped while empty, counts an empty text as an element, and keeps its own copy of each
 * text apart from the caller's.
 */
#include "walk/text_stack.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(TextStack, EmptyStackGivesEmptyTextsAndStaysEmpty) {
  TextStack stack;
  EXPECT_EQ(stack.Count(), 0);
  EXPECT_EQ(stack.PopLast(), "");
  EXPECT_EQ(stack.Count(), 0);
}

TEST(TextStack, TakesTheNewestFirst) {
  TextStack stack;
  for (const char* text : {"A", "B", "C"}) stack.Push(text);
  EXPECT_EQ(stack.Count(), 3);
  EXPECT_EQ(stack.PopLast(), "C");
  EXPECT_EQ(stack.PopLast(), "B");
  // D is pushed after two pops, so it must come out before A, which is still held beneath it.
  stack.Push("D");
  EXPECT_EQ(stack.PopLast(), "D");
  EXPECT_EQ(stack.PopLast(), "A");
  EXPECT_EQ(stack.Count(), 0);
}

TEST(TextStack, AnEmptyTextIsAnElement) {
  TextStack stack;
  stack.Push("");
  EXPECT_EQ(stack.Count(), 1);
  EXPECT_EQ(stack.PopLast(), "");
  EXPECT_EQ(stack.Count(), 0);
}

TEST(TextStack, ElementsArePrivateCopies) {
  TextStack stack;
  Text pushed = "folder";
  stack.Push(pushed);
  pushed.assign("changed");
  Text popped = stack.PopLast();
  EXPECT_EQ(popped, "folder");
  stack.Push(popped);
  popped.clear();
  EXPECT_EQ(stack.PopLast(), "folder");
}

}  // namespace
}  // namespace vantrel
