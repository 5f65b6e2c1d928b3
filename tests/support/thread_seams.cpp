/*
 * Gate and ScriptedStarter share nothing but the gate a starter may hold its threads at. Every
 * count and setting is read and written under the starter's mutex, because the pool may start
 * threads from several threads at once.
 */
#include "thread_seams.h"

#include "platform/platform.h"

namespace vantrel::testing {

void Gate::Open() {
  {
    const std::lock_guard<std::mutex> guard(mutex_);
    // open_ is set under the lock; the wait's predicate then sees it even if Wait starts after
    // Open.
    open_ = true;
  }
  opened_.notify_all();
}

void Gate::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  opened_.wait(lock, [this] { return open_; });
}

bool Gate::IsOpen() {
  const std::lock_guard<std::mutex> guard(mutex_);
  return open_;
}

ThreadStarter ScriptedStarter::Starter() {
  return [this](std::function<void()> body, int32_t priority) {
    Gate* hold = nullptr;
    {
      const std::lock_guard<std::mutex> guard(mutex_);
      // Counted before the rule is asked, so the rule gets the 1-based number of this start.
      ++attempts_;
      if (fails_ && fails_(attempts_)) return std::optional<platform::Thread>();
      hold = hold_;
    }
    if (hold != nullptr) {
      // The started thread waits at the gate before running the pool's body.
      body = [hold, run = std::move(body)] {
        hold->Wait();
        run();
      };
    }
    std::optional<platform::Thread> thread = platform::StartThread(std::move(body), priority);
    // Only a start the platform carried out is counted as started.
    if (!thread) return thread;
    const std::lock_guard<std::mutex> guard(mutex_);
    ++started_;
    return thread;
  };
}

void ScriptedStarter::HoldThreadsAt(Gate& gate) {
  const std::lock_guard<std::mutex> guard(mutex_);
  hold_ = &gate;
}

int ScriptedStarter::Attempts() {
  const std::lock_guard<std::mutex> guard(mutex_);
  return attempts_;
}

int ScriptedStarter::Started() {
  const std::lock_guard<std::mutex> guard(mutex_);
  return started_;
}

}  // namespace vantrel::testing
