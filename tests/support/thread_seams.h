#pragma once
// What tests put into a WorkerPool to force its rare paths: a thread starter that fails the
// starts a rule names, holds the threads it starts until told, and counts; and a gate one
// thread opens and others wait at. No sleeps: every wait ends because another thread acts.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "workers/worker_pool.h"

namespace vantrel::testing {

// Opened once; Wait returns at once after that.
class Gate {
 public:
  void Open();
  void Wait();
  bool IsOpen();

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

class ScriptedStarter {
 public:
  // Whether the start with this 1-based number fails.
  using Rule = std::function<bool(int attempt)>;
  explicit ScriptedStarter(Rule fails = nullptr) : fails_(std::move(fails)) {}

  // The starter to give a pool; this object must outlive the pool.
  ThreadStarter Starter();
  // Threads started from now on wait at the gate before they run.
  void HoldThreadsAt(Gate& gate);

  int Attempts();
  int Started();

 private:
  std::mutex mutex_;
  Rule fails_;
  Gate* hold_ = nullptr;
  int attempts_ = 0;
  int started_ = 0;
};

}  // namespace vantrel::testing
