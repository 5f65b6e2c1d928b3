#pragma once
// The threads that run the workers of every search, and everything they share: the published
// jobs, the parked threads, the wake of a batch's wait, the measure of bytes read, and the
// large-file scans offered to idle threads.
//
// Why threads are kept: starting one costs tens of microseconds natively and about a
// millisecond under Wine; waking a parked one costs a few microseconds, and one still running
// costs nothing. So a thread that finishes a job takes the next published job, whichever slot's
// it is, and parks only when there is none; a batch of small files costs a few wake-ups.
//
// The protocol. One lock (`mutex_`) guards the job queue, the thread counts, the parked list
// and the offers; every hand-off below happens under it, which is also what orders the slot's
// data (written by the publisher before it publishes) before the thread that claims the job.
//
//  - Publish (the main thread): queues the job. When fewer than `runners` threads are busy
//    (they exist and are not parked), it wakes the most recently parked thread or, with none
//    parked, starts one (releasing the lock while the starter runs; `starting_` counts the
//    starts under way). With `runners` threads busy it does nothing more: one of them takes it.
//  - Claim (a pool thread): takes the oldest queued job, runs it without the lock, and looks
//    again. With no job queued it helps with an offered scan that has pieces left.
//  - Park (a pool thread with nothing to do): it first looks again for a while without the lock
//    (yielding; the test seam `PoolPoint::kGoingIdle` is there), then, under the lock and only
//    if it still finds nothing, puts itself on `parked_` and waits on its own condition until a
//    waker takes it off the list and sets its `woken` flag; spurious wake-ups wait again.
//  - Wake (Publish, Offer, AddThreadsForWaitingJobs, the destructor): takes the last thread off
//    `parked_`, sets its flag and notifies it, all under the lock.
//
// Why no job is lost. A queued job leaves the queue only when a thread claims it, or when its own
// publisher withdraws it. A thread parks only after finding the queue empty under the lock, so
// while a job is queued no thread parks; threads end only in the destructor, after the queue is
// empty. Hence a queued job is taken if, when it was published, a thread was busy (it looks at
// the queue before it parks), or was woken, or was started: Publish sees to one of these. Only
// when it can do none of them (its start failed) and, once no other start is under way, no
// thread exists at all, does it withdraw the job and return false: then nobody could ever take
// it. A thread on its way to park is busy: a job published meanwhile waits for it, whatever
// further starts fail.
//
// Offered scans. The owner of a large file offers its SharedScan for its slot, and wakes or
// starts helpers until `runners` threads are busy, the owner counted. A helper counts itself a user of the offer
// under the lock before it works on it; Withdraw removes the offer under the lock and waits
// until the users are gone, so the owner's scan object outlives every helper's use of it.
//
// The batch's wait. The drivers count finished jobs in a counter of their own (FinishedCount,
// raised under CounterLock). AwaitFinished stores the count it awaits (seq_cst) before it reads
// the counter; a finishing job raises the counter (seq_cst) before CountedFinished reads the
// awaited count: one of the two sees the other, so the last job always wakes the wait, and the
// wait also wakes for window input and at least every 10 ms. Between its looks it runs the
// caller's own work on the main thread while there is some, so the main thread lists the next
// files while the batch scans. The bytes-read measure is relaxed: it only tells a slow disk from
// a busy processor.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/platform.h"

namespace vantrel {

class ChunkBuffer;
class HostPace;
class SharedScan;

// Starts a detached thread that runs body() at `priority` (1: above normal), never on the
// calling thread. False when no thread started. platform::StartThread is the real one.
using ThreadStarter = std::function<bool(std::function<void()> body, int32_t priority)>;

// Points where a test may hold a thread to force an interleaving. The probe is called without
// the pool's lock held.
enum class PoolPoint {
  kGoingIdle,    // a pool thread found nothing to do and will park; publishers count it as busy
  kOwnerPiece,   // the owner of a shared scan took the piece at `offset` and will read it
  kHelperPiece,  // a helper did
  kWithdrawing,  // an owner withdrew its offer and will wait for the helpers still using it
};
using PoolProbe = std::function<void(PoolPoint point, uint64_t offset)>;

class WorkerPool {
 public:
  static constexpr int32_t kMaxThreads = 20;  // the largest thread count the settings offer
  static constexpr int32_t kMaxSlots = 20;

  // At most `runners` threads are kept busy for published jobs (one per processor by default);
  // a slow disk may have more (AddThreadsForWaitingJobs).
  explicit WorkerPool(ThreadStarter starter, int32_t runners = ProcessorCount(), PoolProbe probe = nullptr);
  // Ends every thread, once it has run every queued job; no offer may be left.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  static int32_t ProcessorCount();

  // Queues entry(parameter) to run on a pool thread (started at `priority` when one has to be
  // made). The caller does not wait. False when no thread exists or could be started: then the
  // job was withdrawn and will not run.
  bool Publish(platform::ThreadEntry entry, int32_t parameter, int32_t priority);

  // Returns once `finished` reaches `count`. It wakes when the last job counts itself, when window
  // input arrives (handled at once), and at least every 10 ms, and comes by the window (`pace`)
  // each time. Until then it calls `meanwhile` for as long as it returns true (it did some work),
  // coming by the window between calls. While jobs wait for a thread and little is being read,
  // it gives each waiting job a thread.
  void AwaitFinished(const std::atomic<int32_t>& finished, int32_t count, HostPace& pace,
                     const std::function<bool()>& meanwhile = nullptr);
  // Called by a job right after it raised the awaited counter to `finished_now`.
  void CountedFinished(int32_t finished_now);
  void CountBytesRead(int64_t bytes) { bytes_read_.fetch_add(bytes, std::memory_order_relaxed); }

  // The owner of a large file offers its scan for `slot` (1 to kMaxSlots) and withdraws it
  // when done; Withdraw returns once no helper uses the scan any more.
  void Offer(int32_t slot, SharedScan& scan);
  void Withdraw(int32_t slot);

  void Probe(PoolPoint point, uint64_t offset = 0) const {
    if (probe_) probe_(point, offset);
  }

 private:
  struct Job {
    platform::ThreadEntry entry = nullptr;
    int32_t parameter = 0;
    int32_t priority = 0;
    uint64_t id = 0;
  };
  // A parked thread; lives on that thread's stack.
  struct Parked {
    platform::Condition wake;
    bool woken = false;
  };
  struct OfferedScan {
    SharedScan* scan = nullptr;
    int32_t users = 0;
  };
  using Lock = std::unique_lock<platform::Mutex>;

  void RunThread();
  bool ClaimJob(Lock& lock);
  bool HelpWithOffer(Lock& lock, ChunkBuffer& buffer);
  void LookAgainForAWhile() const;
  void Park(Parked& self, Lock& lock);
  bool WakeOne();
  bool StartThread(Lock& lock, int32_t priority);
  int32_t Busy() const;
  bool AddThreadsForWaitingJobs();

  const ThreadStarter starter_;
  const int32_t runners_;
  const PoolProbe probe_;

  mutable platform::Mutex mutex_;
  std::vector<Job> jobs_;  // queued, oldest at next_job_
  std::size_t next_job_ = 0;
  uint64_t last_job_id_ = 0;
  int32_t threads_ = 0;   // started and not yet ended
  int32_t starting_ = 0;  // being started by a caller that released the lock meanwhile
  platform::Condition start_done_;
  std::vector<Parked*> parked_;                      // the last one is woken first: its caches are warmest
  std::array<OfferedScan, kMaxSlots + 1> offers_{};  // by slot; index 0 unused
  platform::Condition offer_free_;                   // a withdrawn offer's last user left
  platform::Condition thread_ended_;
  bool closing_ = false;

  // Hints for a thread looking again without the lock; the lock decides.
  std::atomic<int32_t> queued_{0};
  std::atomic<int32_t> offered_{0};

  std::atomic<int32_t> awaited_;
  platform::WakeEvent batch_done_;
  std::atomic<int64_t> bytes_read_{0};
};

}  // namespace vantrel
