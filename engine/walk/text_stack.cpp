/*
 * A stack of owned texts over a one-based array: Push appends, and PopLast moves out the element
 * at Count(), the newest, then drops it.
 */
#include "walk/text_stack.h"

namespace vantrel {

void TextStack::Push(const Text& text) { items_.Append(text); }

Text TextStack::PopLast() {
  const int32_t n = Count();
  if (n == 0) return Text();
  Text last = std::move(items_.At(n));
  items_.RemoveLast();
  return last;
}

int32_t TextStack::Count() const { return items_.Count(); }

}  // namespace vantrel
