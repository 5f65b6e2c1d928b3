#pragma once
// The folders the subfolder walk has still to visit: an owned, growable list of texts used as a
// stack, pushed and taken at the end. Every element is the stack's own copy.

#include <cstdint>

#include "checks/one_based_array.h"
#include "text/text.h"

namespace vantrel {

class TextStack {
 public:
  TextStack() = default;
  TextStack(const TextStack&) = delete;
  TextStack& operator=(const TextStack&) = delete;

  void Push(const Text& text);
  // Takes the newest element; an empty text, and no change, when the stack is empty.
  Text PopLast();
  int32_t Count() const;

 private:
  OneBasedArray<Text> items_;  // oldest first
};

}  // namespace vantrel
