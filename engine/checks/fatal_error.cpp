/*
 * Builds each fatal message from the header's fixed texts and hands it to Die, which shows it and
 * then exits; none of these functions returns.
 */
#include "checks/fatal_error.h"

#include <new>

namespace vantrel {
namespace {

[[noreturn]] void Die(const std::string& message) {
  ShowFatalMessage(message);
  ExitAfterFatalError();
}

}  // namespace

// Built by appending: GCC 12 warns falsely (-Wrestrict) about a literal + string + literal.
void FatalRuntimeError(RuntimeError error) {
  std::string message = kRuntimeErrorStart;
  message += std::to_string(static_cast<int>(error));
  message += kRuntimeErrorEnd;
  Die(message);
}

void FatalOutOfMemory(std::size_t bytes) {
  // Zero comes from the new-handler, which cannot know the failed request's size, so the message
  // then names no size.
  if (bytes == 0) Die(kOutOfMemory);
  std::string message = kOutOfMemoryStart;
  message += std::to_string(bytes);
  message += kOutOfMemoryEnd;
  Die(message);
}

void FatalError(const std::string& message) { Die(message); }

void InstallOutOfMemoryHandler() {
  std::set_new_handler([] { FatalOutOfMemory(0); });
}

}  // namespace vantrel
