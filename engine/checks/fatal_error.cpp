#include "checks/fatal_error.h"

#include <atomic>
#include <cstdio>
#include <new>

#include "platform/platform.h"

namespace vantrel {
namespace {

std::atomic<FatalMessageSink> g_sink{nullptr};

[[noreturn]] void Die(const std::string& message) {
  const FatalMessageSink sink = g_sink.load();
  if (sink != nullptr) {
    sink(message);
  } else {
    platform::ShowFatalMessage(message);
  }
  platform::ExitAfterFatalError();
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

void SetFatalMessageSink(FatalMessageSink sink) { g_sink.store(sink); }

void WriteFatalMessageToStderr(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
}

}  // namespace vantrel
