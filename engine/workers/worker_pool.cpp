#include "workers/worker_pool.h"

#include <algorithm>
#include <thread>

namespace vantrel {
namespace {

constexpr int32_t kPollMs = 10;
constexpr int32_t kJobsWaitingMs = 2;
constexpr int kLookAgainTimes = 64;

// Below this many bytes in a slice, the running jobs are waiting on the disk rather than using
// the processors (half a gigabyte a second), and more threads would help.
constexpr int64_t kSlowSliceBytes = 1 << 20;

}  // namespace

bool Batch::Publish(std::function<void()> job) { return pool_.Publish(*this, std::move(job)); }

void Batch::Wait(WaitDuties& duties) { pool_.Wait(*this, duties); }

WorkerPool::WorkerPool(ThreadStarter starter, int32_t runners, PoolProbe probe, int32_t priority)
    : starter_(std::move(starter)),
      runners_(std::clamp(runners, 1, kMaxThreads)),
      probe_(std::move(probe)),
      priority_(priority) {
  jobs_.reserve(kMaxThreads);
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

bool WorkerPool::Publish(Batch& batch, std::function<void()> job) {
  Lock lock(mutex_);
  const uint64_t id = ++last_job_id_;
  jobs_.push_back({std::move(job), &batch, id});
  ++batch.unfinished_;
  queued_.fetch_add(1, std::memory_order_relaxed);
  if (Busy() >= runners_ || WakeOne() || StartThread(lock)) return true;
  // No thread could be started. No thread was parked above, and none parks while the job is
  // queued: once no other start is under way, every thread that exists is busy and takes the
  // job when it is done.
  start_done_.Wait(lock, [this] { return starting_ == 0; });
  if (threads_ > 0) return true;
  // No thread exists, so nobody has taken the job, and nobody ever will.
  const auto queued = std::find_if(jobs_.begin() + static_cast<std::ptrdiff_t>(next_job_), jobs_.end(),
                                   [id](const Job& waiting) { return waiting.id == id; });
  if (queued != jobs_.end()) {
    jobs_.erase(queued);
    --batch.unfinished_;
    queued_.fetch_sub(1, std::memory_order_relaxed);
  }
  return false;
}

// The lock is released while the starter runs: under Wine a start takes a millisecond, in
// which the running threads go on claiming jobs.
bool WorkerPool::StartThread(Lock& lock) {
  if (threads_ + starting_ >= kMaxThreads) return false;
  ++starting_;
  lock.unlock();
  const bool started = starter_([this] { RunThread(); }, priority_);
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
  Parked self;
  Lock lock(mutex_);
  bool looked_again = false;
  for (;;) {
    if (ClaimJob(lock) || HelpWithOffer(lock)) {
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
  Job job = std::move(jobs_[next_job_++]);
  if (next_job_ == jobs_.size()) {
    jobs_.clear();
    next_job_ = 0;
  }
  queued_.fetch_sub(1, std::memory_order_relaxed);
  lock.unlock();
  job.run();
  job.run = nullptr;  // whatever the job holds goes before its batch may end
  lock.lock();
  // Under the lock, so the wait that reads 0 under the lock knows this thread is done with it.
  if (--job.batch->unfinished_ == 0) job.batch->done_.Set();
  return true;
}

bool WorkerPool::HelpWithOffer(Lock& lock) {
  for (Offered& offer : offers_) {
    if (offer.work == nullptr || !offer.work->WorkLeft()) continue;
    SharedWork& work = *offer.work;
    ++offer.users;
    lock.unlock();
    work.Help();
    lock.lock();
    if (--offer.users == 0) offer_free_.NotifyAll();
    return true;
  }
  return false;
}

// The next batch usually follows within microseconds of the last job of this one: looking for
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

bool WorkerPool::Finished(Batch& batch) {
  const Lock lock(mutex_);
  return batch.unfinished_ == 0;
}

void WorkerPool::Wait(Batch& batch, WaitDuties& duties) {
  // While jobs still wait for a thread, their runners may be stuck on a slow disk: look again
  // soon, and when little was read meanwhile, give each waiting job a thread of its own.
  int32_t slice_ms = kJobsWaitingMs;
  int64_t read_before = bytes_read_.load(std::memory_order_relaxed);
  bool own_work = true;
  while (!Finished(batch)) {
    if (own_work) own_work = duties.WorkMeanwhile();
    if (own_work) {
      duties.ComeBy(false);
      continue;
    }
    duties.ComeBy(batch.done_.Wait(slice_ms, duties.WakesForInput()));
    const int64_t read_now = bytes_read_.load(std::memory_order_relaxed);
    const bool slow = read_now - read_before < kSlowSliceBytes;
    read_before = read_now;
    slice_ms = (!slow || AddThreadsForWaitingJobs()) ? kJobsWaitingMs : kPollMs;
  }
}

// True when a job was waiting. A start releases the lock, so the queue is looked at anew
// after each.
bool WorkerPool::AddThreadsForWaitingJobs() {
  Lock lock(mutex_);
  const bool waiting = next_job_ < jobs_.size();
  for (std::size_t added = 0; next_job_ + added < jobs_.size(); ++added) {
    if (!WakeOne() && !StartThread(lock)) break;
  }
  return waiting;
}

void WorkerPool::Offer(SharedWork& work, bool owner_is_pool_thread) {
  Lock lock(mutex_);
  offers_.push_back({&work, 0});
  offered_.fetch_add(1, std::memory_order_relaxed);
  // Helpers for the processors left over. An owner outside the pool (a search's main thread)
  // keeps one busy itself, and must not have to wait for a processor between its chunks. A
  // start that fails costs only help.
  const int32_t owner_outside = owner_is_pool_thread ? 0 : 1;
  while (Busy() + owner_outside < runners_ && (WakeOne() || StartThread(lock))) {
  }
}

void WorkerPool::Withdraw(SharedWork& work) {
  Lock lock(mutex_);
  const auto offer =
      std::find_if(offers_.begin(), offers_.end(), [&work](const Offered& offered) { return offered.work == &work; });
  if (offer == offers_.end()) return;
  offer->work = nullptr;
  offered_.fetch_sub(1, std::memory_order_relaxed);
  if (offer->users > 0) {
    lock.unlock();
    Probe(PoolPoint::kWithdrawing);
    lock.lock();
    offer_free_.Wait(lock, [&offer] { return offer->users == 0; });
  }
  offers_.erase(offer);
}

}  // namespace vantrel
