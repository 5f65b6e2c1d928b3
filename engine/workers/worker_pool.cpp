#include "workers/worker_pool.h"

#include <algorithm>
#include <limits>
#include <thread>

#include "search/host_pace.h"
#include "scan/shared_scan.h"

namespace vantrel {
namespace {

constexpr int32_t kPollMs = 10;
constexpr int32_t kJobsWaitingMs = 2;
constexpr int kLookAgainTimes = 64;
constexpr int32_t kHelperPriority = 1;  // above normal, as the drivers start their workers

// Below this many bytes in a slice, the running workers are waiting on the disk rather than
// using the processors (half a gigabyte a second), and more threads would help.
constexpr int64_t kSlowSliceBytes = 1 << 20;

constexpr int32_t kNothingAwaited = std::numeric_limits<int32_t>::max();

thread_local bool t_pool_thread = false;

}  // namespace

WorkerPool::WorkerPool(ThreadStarter starter, int32_t runners, PoolProbe probe)
    : starter_(std::move(starter)),
      runners_(std::clamp(runners, 1, kMaxThreads)),
      probe_(std::move(probe)),
      awaited_(kNothingAwaited) {
  jobs_.reserve(kMaxSlots);
  parked_.reserve(kMaxThreads);
}

WorkerPool::~WorkerPool() {
  Lock lock(mutex_);
  closing_ = true;
  while (WakeOne()) {
  }
  thread_ended_.Wait(lock, [this] { return threads_ == 0 && starting_ == 0; });
}

int32_t WorkerPool::ProcessorCount() {
  return static_cast<int32_t>(std::clamp(std::thread::hardware_concurrency(), 1u, static_cast<unsigned>(kMaxThreads)));
}

// Threads that exist and are not parked: each will look at the queue before it parks. A start
// under way does not count, since it may fail.
int32_t WorkerPool::Busy() const { return threads_ - static_cast<int32_t>(parked_.size()); }

bool WorkerPool::Publish(platform::ThreadEntry entry, int32_t parameter, int32_t priority) {
  Lock lock(mutex_);
  const uint64_t id = ++last_job_id_;
  jobs_.push_back({entry, parameter, priority, id});
  queued_.fetch_add(1, std::memory_order_relaxed);
  if (Busy() >= runners_ || WakeOne() || StartThread(lock, priority)) return true;
  // No thread could be started. No thread was parked above, and none parks while the job is
  // queued: once no other start is under way, every thread that exists is busy and takes the
  // job when it is done.
  start_done_.Wait(lock, [this] { return starting_ == 0; });
  if (threads_ > 0) return true;
  // No thread exists, so nobody has taken the job, and nobody ever will.
  const auto job = std::find_if(jobs_.begin() + static_cast<std::ptrdiff_t>(next_job_), jobs_.end(),
                                [id](const Job& queued) { return queued.id == id; });
  if (job != jobs_.end()) {
    jobs_.erase(job);
    queued_.fetch_sub(1, std::memory_order_relaxed);
  }
  return false;
}

// The lock is released while the starter runs: under Wine a start takes a millisecond, in
// which the running threads go on claiming jobs.
bool WorkerPool::StartThread(Lock& lock, int32_t priority) {
  if (threads_ + starting_ >= kMaxThreads) return false;
  ++starting_;
  lock.unlock();
  const bool started = starter_([this] { RunThread(); }, priority);
  lock.lock();
  --starting_;
  if (started) ++threads_;
  start_done_.NotifyAll();
  return started;
}

bool WorkerPool::WakeOne() {
  if (parked_.empty()) return false;
  Parked* const thread = parked_.back();
  parked_.pop_back();
  thread->woken = true;
  // Under the lock: the parked thread cannot leave its wait, and so its record, before it.
  thread->wake.NotifyOne();
  return true;
}

void WorkerPool::RunThread() {
  t_pool_thread = true;
  // Owned here rather than by a thread_local object: MinGW registers such an object's destructor
  // through a winpthreads key that the runtime deletes at process exit, and under Wine that
  // deletion could hang for good while a pool thread was still ending.
  ChunkBuffer help_buffer;
  Parked self;
  Lock lock(mutex_);
  bool looked_again = false;
  for (;;) {
    if (ClaimJob(lock) || HelpWithOffer(lock, help_buffer)) {
      looked_again = false;
      continue;
    }
    if (closing_) break;
    if (!looked_again) {
      lock.unlock();
      Probe(PoolPoint::kGoingIdle);
      LookAgainForAWhile();
      lock.lock();
      looked_again = true;
      continue;
    }
    Park(self, lock);
    looked_again = false;
  }
  --threads_;
  // Inside the lock: once the destructor sees the count fall, this thread touches nothing of
  // the pool again.
  thread_ended_.NotifyAll();
}

bool WorkerPool::ClaimJob(Lock& lock) {
  if (next_job_ == jobs_.size()) return false;
  const Job job = jobs_[next_job_++];
  if (next_job_ == jobs_.size()) {
    jobs_.clear();
    next_job_ = 0;
  }
  queued_.fetch_sub(1, std::memory_order_relaxed);
  lock.unlock();
  job.entry(job.parameter);
  lock.lock();
  return true;
}

bool WorkerPool::HelpWithOffer(Lock& lock, ChunkBuffer& buffer) {
  for (OfferedScan& offer : offers_) {
    if (offer.scan == nullptr || !offer.scan->PiecesLeft()) continue;
    SharedScan& scan = *offer.scan;
    ++offer.users;
    lock.unlock();
    const bool helped = scan.Help(buffer);
    lock.lock();
    if (--offer.users == 0) offer_free_.NotifyAll();
    return helped;
  }
  return false;
}

// The next batch usually follows within microseconds of the last file of this one: looking for
// it a little while, yielding the processor meanwhile, is cheaper than parking and being woken.
void WorkerPool::LookAgainForAWhile() const {
  for (int i = 0; i < kLookAgainTimes; ++i) {
    std::this_thread::yield();
    if (queued_.load(std::memory_order_relaxed) > 0 || offered_.load(std::memory_order_relaxed) > 0) return;
  }
}

void WorkerPool::Park(Parked& self, Lock& lock) {
  self.woken = false;
  parked_.push_back(&self);
  self.wake.Wait(lock, [&self] { return self.woken; });
}

void WorkerPool::CountedFinished(int32_t finished_now) {
  if (finished_now >= awaited_.load()) batch_done_.Set();
}

void WorkerPool::AwaitFinished(const std::atomic<int32_t>& finished, int32_t count, HostPace& pace,
                               const std::function<bool()>& meanwhile) {
  awaited_.store(count);
  // While jobs still wait for a thread, their runners may be stuck on a slow disk: look again
  // soon, and when little was read meanwhile, give each waiting job a thread of its own.
  int32_t slice_ms = kJobsWaitingMs;
  int64_t read_before = bytes_read_.load(std::memory_order_relaxed);
  bool busy = meanwhile != nullptr;
  while (finished.load() < count) {
    if (busy) busy = meanwhile();
    if (busy) {
      pace.Pump();
      continue;
    }
    if (batch_done_.WaitOrInput(slice_ms)) {
      pace.PumpNow();
    } else {
      pace.Pump();
    }
    const int64_t read_now = bytes_read_.load(std::memory_order_relaxed);
    const bool slow = read_now - read_before < kSlowSliceBytes;
    read_before = read_now;
    slice_ms = (!slow || AddThreadsForWaitingJobs()) ? kJobsWaitingMs : kPollMs;
  }
  awaited_.store(kNothingAwaited);
}

// True when a job was waiting. A start releases the lock, so the queue is looked at anew
// after each.
bool WorkerPool::AddThreadsForWaitingJobs() {
  Lock lock(mutex_);
  const bool waiting = next_job_ < jobs_.size();
  for (std::size_t added = 0; next_job_ + added < jobs_.size(); ++added) {
    if (!WakeOne() && !StartThread(lock, jobs_[next_job_ + added].priority)) break;
  }
  return waiting;
}

void WorkerPool::Offer(int32_t slot, SharedScan& scan) {
  if (slot < 1 || slot > kMaxSlots) return;
  Lock lock(mutex_);
  offers_[static_cast<std::size_t>(slot)].scan = &scan;
  offered_.fetch_add(1, std::memory_order_relaxed);
  // Helpers for the processors left over: an owner that is no pool thread (the main thread
  // with the single-folder driver's first file) keeps one busy itself, and must not have to
  // wait for a processor between its chunks. A start that fails costs only help.
  const int32_t owner_outside = t_pool_thread ? 0 : 1;
  while (Busy() + owner_outside < runners_ && (WakeOne() || StartThread(lock, kHelperPriority))) {
  }
}

void WorkerPool::Withdraw(int32_t slot) {
  if (slot < 1 || slot > kMaxSlots) return;
  OfferedScan& offer = offers_[static_cast<std::size_t>(slot)];
  Lock lock(mutex_);
  if (offer.scan == nullptr) return;
  offer.scan = nullptr;
  offered_.fetch_sub(1, std::memory_order_relaxed);
  if (offer.users == 0) return;
  lock.unlock();
  Probe(PoolPoint::kWithdrawing);
  lock.lock();
  offer_free_.Wait(lock, [&offer] { return offer.users == 0; });
}

}  // namespace vantrel
