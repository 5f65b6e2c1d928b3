#pragma once
// The threads that run the jobs of every search in the process: made once by the program's
// start-up and passed down. A job is any callable; the pool knows nothing of files or patterns.
//
// Why threads are kept: starting one costs tens of microseconds natively and about a
// millisecond under Wine; waking a parked one costs a few microseconds, and one still running
// costs nothing. So a thread that finishes a job takes the next queued job, whichever batch's it
// is, and parks only when there is none.
//
// The protocol, from publish to the end of the wait. One lock (`mutex_`) guards the job queue,
// the thread counts, the parked list, the offers and every batch's count of unfinished jobs;
// every hand-off below happens under it, which is also what orders whatever a publisher wrote for
// a job before the thread that runs it.
//
//  - Publish (the batch's thread): counts the job unfinished in its batch and queues it. When
//    fewer than `runners` threads are busy (they exist and are not parked) and the queued jobs
//    outnumber the threads looking again (`looking_`, which will each look at the queue under
//    the lock before they park), it wakes the most recently parked thread or, with none
//    parked, starts one (releasing the lock while the starter runs; `starting_` counts the
//    starts under way). Otherwise it does nothing more: a busy thread takes the job when it is
//    done with its own.
//  - Claim (a pool thread): takes the oldest queued job and runs it without the lock; then,
//    under the lock again, counts it finished in its batch, and the last job of a batch sets the
//    batch's wake. With no job queued a thread helps with offered work that has some left.
//  - Park (a pool thread with nothing to do): it first looks again for a while without the lock
//    (spinning, and yielding now and then to threads with real work; the test seam
//    `PoolPoint::kGoingIdle` is there), then, under the lock and only if it still finds
//    nothing, puts itself on `parked_` and waits on its own condition until a waker takes it off
//    the list and sets its `woken` flag; spurious wake-ups wait again.
//  - Wake (Publish, Offer, AddThreadsForWaitingJobs, the destructor): takes the last thread off
//    `parked_`, sets its flag and notifies it, all under the lock.
//  - Wait (the batch's thread): returns once the batch's count of unfinished jobs is 0. Between
//    looks it does its own duties (WaitDuties): work of its own while there is some; then, when
//    a processor is not running a job, it spins a little while on the count (most small files
//    are scanned within that, and no thread sleeps or wakes); then it sleeps on the batch's
//    wake, up to 10 ms, and also until input for the thread's windows arrives (if it has any).
//    A job that finishes wakes a sleeping wait when it was the last, and also when its thread
//    finds no job left to take: the wait then spins through the batch's last jobs on the
//    processor set free.
//    Sleeping is announced in the batch's state word beside the count (kSleeping), and the
//    count is read again after the announcement: a finishing job lowers the count in the same
//    word, so either the job sees the announcement and sets the wake, or the wait sees the
//    count fall. A job's lowering of the count is its last touch of the batch unless it sets the
//    wake, which it does under the lock (where the count cannot reach 0 meanwhile, since every
//    job lowers it under the lock); a wait that had announced its sleep takes the lock once
//    before it returns, so the batch may then be destroyed. While jobs wait for a thread, little
//    is being read (the bytes-read measure) and the process keeps less than half a processor
//    busy (a slow disk rather than busy processors), it gives each waiting job a thread of its
//    own.
// Why no job is lost. A queued job leaves the queue only when a thread claims it, or when its own
// publisher withdraws it. A thread parks only after finding the queue empty under the lock, so
// while a job is queued no thread parks; threads end only in the destructor, after the queue is
// empty. Hence a queued job is taken if, when it was published, a thread was busy (it looks at
// the queue before it parks), or was woken, or was started: Publish sees to one of these. Only
// when it can do none of them (its start failed) and, once no other start is under way, no
// thread exists at all, does it withdraw the job and return false: then nobody could ever take
// it, and the publisher runs it itself. A thread on its way to park is busy: a job published
// meanwhile waits for it, whatever further starts fail.
//
// Offered work. The owner of work that idle threads may share (a large file's pieces) offers it,
// and wakes or starts helpers until `runners` threads are busy, the owner counted. A helper
// counts itself a user of the offer under the lock before it works on it; Withdraw removes the
// offer under the lock and waits until the users are gone, so the owner's work object outlives
// every helper's use of it.
//
// The bytes-read measure is relaxed: it only tells a slow disk from a busy processor.

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <vector>

#include "platform/platform.h"

namespace vantrel {

class WorkerPool;

// Starts a thread that runs body() at `priority` (1: above normal), never on the calling thread.
// None when no thread started. platform::StartThread is the real one.
using ThreadStarter = std::function<std::optional<platform::Thread>(std::function<void()> body, int32_t priority)>;

// Points where a test may hold a thread to force an interleaving; called without the lock held.
enum class PoolPoint {
  kGoingIdle,    // a pool thread found nothing to do and will park; publishers count it as busy
  kWithdrawing,  // an owner withdrew its offer and will wait for the helpers still using it
};
using PoolProbe = std::function<void(PoolPoint point)>;

// What the thread that waits for a batch goes on doing meanwhile. Called on that thread only,
// without the pool's lock.
class WaitDuties {
 public:
  virtual ~WaitDuties() = default;
  // Work of its own that may go on while the batch runs: true when it did some (it is then
  // called again after ComeBy), false when it has none left.
  virtual bool WorkMeanwhile() = 0;
  // After each look at the batch; `input` when the look came early because input for the
  // thread's windows is waiting, which is then to be handled at once.
  virtual void ComeBy(bool input) = 0;
  // Whether input for the thread's windows ends a sleep early.
  virtual bool WakesForInput() const = 0;
};

// Work that idle pool threads may share with the thread that owns it.
class SharedWork {
 public:
  virtual ~SharedWork() = default;
  // Whether a helper would find something to do. Any thread.
  virtual bool WorkLeft() const = 0;
  // Does a share of the work, on an idle pool thread.
  virtual void Help() = 0;
};

// Jobs that one thread publishes together and then waits for together. Every job published
// must have finished (Wait has returned) before the batch is destroyed.
class Batch {
 public:
  explicit Batch(WorkerPool& pool) : pool_(pool) {}
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;

  // Queues the job for a pool thread and returns at once. False when no thread exists or could
  // be started: then the job was withdrawn and will not run.
  bool Publish(std::function<void()> job);
  // Returns once every job published so far has finished, doing `duties` meanwhile.
  void Wait(WaitDuties& duties);

 private:
  friend class WorkerPool;
  static constexpr uint32_t kSleeping = 0x80000000u;  // its waiter sleeps on done_
  static constexpr uint32_t kCount = ~kSleeping;      // jobs published and not finished

  WorkerPool& pool_;
  std::atomic<uint32_t> state_{0};  // raised under the pool's lock; see the protocol
  platform::WakeEvent done_;
};

class WorkerPool {
 public:
  static constexpr int32_t kMaxThreads = 20;  // the largest thread count the settings offer

  // At most `runners` threads are kept busy for queued jobs (one per processor by default); a
  // slow disk may have more. Threads start at `priority` (1: above normal).
  explicit WorkerPool(ThreadStarter starter = platform::StartThread, int32_t runners = ProcessorCount(),
                      PoolProbe probe = nullptr, int32_t priority = 1);
  // Ends every thread, once it has run every queued job, and joins it; no offer may be left.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  static int32_t ProcessorCount();

  // The owner of `work` offers it to idle threads and withdraws it when done; Withdraw returns
  // once no helper uses it any more. `owner_is_pool_thread`: whether the owner is itself one of
  // the busy threads (a job), or a thread outside the pool that keeps a processor busy too.
  void Offer(SharedWork& work, bool owner_is_pool_thread);
  void Withdraw(SharedWork& work);

  // Any thread: bytes a job has just read, which tells a slow disk from busy processors.
  void CountBytesRead(int64_t bytes) { bytes_read_.fetch_add(bytes, std::memory_order_relaxed); }

 private:
  friend class Batch;
  struct Job {
    std::function<void()> run;
    Batch* batch = nullptr;
    uint64_t id = 0;
  };
  // A parked thread; lives on that thread's stack.
  struct Parked {
    platform::Condition wake;
    bool woken = false;
  };
  struct Offered {
    SharedWork* work = nullptr;
    int32_t users = 0;
  };
  using Lock = std::unique_lock<platform::Mutex>;

  bool Publish(Batch& batch, std::function<void()> job);
  void Wait(Batch& batch, WaitDuties& duties);
  void SleepOnBatch(Batch& batch, int32_t milliseconds, WaitDuties& duties);
  void RunThread();
  bool ClaimJob(Lock& lock);
  bool HelpWithOffer(Lock& lock);
  void LookAgainForAWhile() const;
  void Park(Parked& self, Lock& lock);
  bool WakeOne();
  bool StartThread(Lock& lock);
  int32_t Busy() const;
  bool AddThreadsForWaitingJobs();
  void Probe(PoolPoint point) const {
    if (probe_) probe_(point);
  }

  const ThreadStarter starter_;
  const int32_t runners_;
  const PoolProbe probe_;
  const int32_t priority_;

  mutable platform::Mutex mutex_;
  std::vector<Job> jobs_;  // queued, oldest at next_job_
  std::size_t next_job_ = 0;
  uint64_t last_job_id_ = 0;
  int32_t threads_ = 0;                    // started and not yet ended
  std::vector<platform::Thread> started_;  // every thread started, joined by the destructor
  int32_t looking_ = 0;                    // looking again for work before they park
  int32_t starting_ = 0;                   // being started by a caller that released the lock meanwhile
  platform::Condition start_done_;
  std::vector<Parked*> parked_;     // the last one is woken first: its caches are warmest
  std::list<Offered> offers_;       // a helper keeps a pointer to its entry while it works
  platform::Condition offer_free_;  // a withdrawn offer's last user left
  platform::Condition thread_ended_;
  bool closing_ = false;

  // Hints for a thread looking again without the lock; the lock decides.
  std::atomic<int32_t> queued_{0};
  std::atomic<int32_t> offered_{0};
  std::atomic<int64_t> bytes_read_{0};
  // Hints for spinning: the processors, and the threads running a job or helping.
  const int32_t processors_ = ProcessorCount();
  std::atomic<int32_t> working_{0};
};

}  // namespace vantrel
