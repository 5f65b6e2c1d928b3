// Threads, locks and clocks of platform.h on POSIX; files_posix.cpp holds the file system.

#include "platform/platform.h"

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

namespace vantrel::platform {
namespace {

// Takes back ownership of the heap copy of the body that StartThread handed over, so it is freed
// once the body returns.
void* RunThread(void* raw) {
  const std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(raw));
  (*body)();
  return nullptr;
}

}  // namespace

struct Thread::State {
  pthread_t thread;
};

Thread::Thread() = default;
// A thread neither joined nor moved from is waited for here.
Thread::~Thread() { Join(); }
Thread::Thread(Thread&&) noexcept = default;
// Joins the thread this object already holds before taking the other's, so no running thread is
// left without an owner.
Thread& Thread::operator=(Thread&& other) noexcept {
  Join();
  state_ = std::move(other.state_);
  return *this;
}

// Resetting state_ makes a second Join, and the later destructor, do nothing.
void Thread::Join() {
  if (!state_) return;
  pthread_join(state_->thread, nullptr);
  state_.reset();
}

// The priority is ignored here.
std::optional<Thread> StartThread(std::function<void()> body, int32_t /*priority*/) {
  auto start = std::make_unique<std::function<void()>>(std::move(body));
  auto state = std::make_unique<Thread::State>();
  // If creation fails, start still owns the body and frees it, and no Thread is returned.
  if (pthread_create(&state->thread, nullptr, RunThread, start.get()) != 0) return std::nullopt;
  start.release();  // the thread owns it now
  Thread thread;
  thread.state_ = std::move(state);
  return thread;
}

// The lock and condition are built inside the fixed 64-byte, 16-aligned storage_ of platform.h.
static_assert(sizeof(pthread_mutex_t) <= 64 && alignof(pthread_mutex_t) <= 16);
static_assert(sizeof(pthread_cond_t) <= 64 && alignof(pthread_cond_t) <= 16);

Mutex::Mutex() {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
#ifdef PTHREAD_ADAPTIVE_MUTEX_INITIALIZER_NP
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ADAPTIVE_NP);
#endif
  pthread_mutex_init(new (storage_) pthread_mutex_t, &attributes);
  pthread_mutexattr_destroy(&attributes);
}
Mutex::~Mutex() { pthread_mutex_destroy(reinterpret_cast<pthread_mutex_t*>(storage_)); }
void Mutex::lock() { pthread_mutex_lock(reinterpret_cast<pthread_mutex_t*>(storage_)); }
void Mutex::unlock() { pthread_mutex_unlock(reinterpret_cast<pthread_mutex_t*>(storage_)); }

Condition::Condition() { pthread_cond_init(new (storage_) pthread_cond_t, nullptr); }
Condition::~Condition() { pthread_cond_destroy(reinterpret_cast<pthread_cond_t*>(storage_)); }
// The caller must hold lock; the mutex's storage is reached through friendship with Mutex.
void Condition::Wait(std::unique_lock<Mutex>& lock) {
  pthread_cond_wait(reinterpret_cast<pthread_cond_t*>(storage_),
                    reinterpret_cast<pthread_mutex_t*>(lock.mutex()->storage_));
}
void Condition::NotifyOne() { pthread_cond_signal(reinterpret_cast<pthread_cond_t*>(storage_)); }
void Condition::NotifyAll() { pthread_cond_broadcast(reinterpret_cast<pthread_cond_t*>(storage_)); }

// The set flag keeps a Set made before anyone waits, so the next Wait returns at once.
struct WakeEvent::State {
  std::mutex mutex;
  std::condition_variable changed;
  bool set = false;
};

WakeEvent::WakeEvent() : state_(std::make_unique<State>()) {}
WakeEvent::~WakeEvent() = default;

void WakeEvent::Set() {
  {
    const std::lock_guard<std::mutex> guard(state_->mutex);
    state_->set = true;
  }
  state_->changed.notify_one();
}

bool WakeEvent::Wait(int32_t milliseconds, bool /*or_input*/) {
  std::unique_lock<std::mutex> lock(state_->mutex);
  // A negative wait is treated as 0, a poll; the flag is cleared whether set or timed out, which
  // makes the event auto-reset.
  state_->changed.wait_for(lock, std::chrono::milliseconds(std::max(milliseconds, 0)), [this] { return state_->set; });
  state_->set = false;
  return false;  // no window, so no input
}

int32_t TickCountMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Kept only in its low 32 bits, so it wraps as GetTickCount does: after 2^31 ms (about 24.9
  // days) it reads negative.
  const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

int64_t ProcessCpuMicroseconds() {
  timespec used{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
  return static_cast<int64_t>(used.tv_sec) * 1000000 + used.tv_nsec / 1000;
}

int64_t MonotonicMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

}  // namespace vantrel::platform
