#include "workers/worker_pool.h"

#include <algorithm>
#include <chrono>
#include <thread>

#if defined(__x86_64__) || defined(_M_X64) || defined(__i386__)
#include <immintrin.h>
#endif

namespace vantrel {
namespace {

constexpr int32_t kPollMs = 10;
constexpr int32_t kJobsWaitingMs = 2;

// How long a thread that has nothing to do spins before it sleeps. A small file is scanned, and
// the next batch published, well within this; sleeping and being woken costs each side a few
// microseconds on a real machine, tens in a virtual one whose idle processor halts, and a trip to
// the server under Wine: more than the file.
constexpr auto kIdleSpin = std::chrono::microseconds(50);
constexpr auto kWaitSpin = std::chrono::microseconds(50);
// A spinning thread yields after this many pauses (about half a microsecond), so that a thread
// with work to do, which may share its processor, is never kept waiting for long.
constexpr int kPausesBetweenYields = 8;

void Relax() {
#if defined(__x86_64__) || defined(_M_X64) || defined(__i386__)
  _mm_pause();
#else
  std::this_thread::yield();
#endif
}

// Spins until `done` returns true or `limit` has passed, yielding now and then; true when done.
template <class Done>
bool SpinFor(std::chrono::microseconds limit, Done done) {
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    for (int i = 0; i < kPausesBetweenYields; ++i) {
      if (done()) return true;
      Relax();
    }
    if (std::chrono::steady_clock::now() >= until) return done();
    std::this_thread::yield();
  }
}

// A slice in which the jobs read less than this (half a gigabyte a second) and the process kept
// less than half a processor busy: the running jobs are waiting on the disk rather than using the
// processors, and more files in flight would hide its latency.
constexpr int64_t kSlowSliceBytes = 1 << 20;
constexpr int64_t kSlowSliceCpuShare = 2;  // at most 1 / this of the slice's time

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
  started_.reserve(kMaxThreads);
}

WorkerPool::~WorkerPool() {
  Lock lock(mutex_);
  closing_ = true;
  while (WakeOne()) {
  }
  thread_ended_.Wait(lock, [this] { return threads_ == 0 && starting_ == 0; });
  lock.unlock();
  // A thread that has left the pool still runs its runtime's clean-up; the process must not end
  // under it (under Wine that crashed the program on its way out now and then).
  for (platform::Thread& thread : started_) thread.Join();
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
  batch.state_.fetch_add(1, std::memory_order_relaxed);
  queued_.fetch_add(1, std::memory_order_relaxed);
  // A thread looking again takes the job without being woken: a batch of one file wakes nobody.
  const auto queued = static_cast<int32_t>(jobs_.size() - next_job_);
  if (Busy() >= runners_ || queued <= looking_ || WakeOne() || StartThread(lock)) return true;
  // No thread could be started. No thread was parked above, and none parks while the job is
  // queued: once no other start is under way, every thread that exists is busy and takes the
  // job when it is done.
  start_done_.Wait(lock, [this] { return starting_ == 0; });
  if (threads_ > 0) return true;
  // No thread exists, so nobody has taken the job, and nobody ever will.
  const auto withdrawn = std::find_if(jobs_.begin() + static_cast<std::ptrdiff_t>(next_job_), jobs_.end(),
                                      [id](const Job& waiting) { return waiting.id == id; });
  if (withdrawn != jobs_.end()) {
    jobs_.erase(withdrawn);
    batch.state_.fetch_sub(1, std::memory_order_relaxed);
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
  std::optional<platform::Thread> thread = starter_([this] { RunThread(); }, priority_);
  lock.lock();
  --starting_;
  const bool started = thread.has_value();
  if (started) {
    ++threads_;
    started_.push_back(std::move(*thread));
  }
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
      ++looking_;
      lock.unlock();
      Probe(PoolPoint::kGoingIdle);
      LookAgainForAWhile();
      lock.lock();
      --looking_;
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
  working_.fetch_add(1, std::memory_order_relaxed);
  job.run();
  job.run = nullptr;  // whatever the job holds goes before its batch may end
  working_.fetch_sub(1, std::memory_order_relaxed);
  lock.lock();
  // Release: what the job did comes before the wait that sees the count fall. Unless the wait
  // sleeps, this is the thread's last touch of the batch.
  const uint32_t before = job.batch->state_.fetch_sub(1, std::memory_order_acq_rel);
  const uint32_t unfinished = (before & Batch::kCount) - 1;
  // The last job wakes a sleeping wait. So does a thread that finds nothing more to do while
  // the batch's last jobs run: the wait then spins through them on the processor set free, and
  // the next batch follows the slowest job at once.
  if ((before & Batch::kSleeping) != 0 && (unfinished == 0 || next_job_ == jobs_.size())) job.batch->done_.Set();
  return true;
}

bool WorkerPool::HelpWithOffer(Lock& lock) {
  for (Offered& offer : offers_) {
    if (offer.work == nullptr || !offer.work->WorkLeft()) continue;
    SharedWork& work = *offer.work;
    ++offer.users;
    lock.unlock();
    working_.fetch_add(1, std::memory_order_relaxed);
    work.Help();
    working_.fetch_sub(1, std::memory_order_relaxed);
    lock.lock();
    if (--offer.users == 0) offer_free_.NotifyAll();
    return true;
  }
  return false;
}

// The next batch usually follows within microseconds of the last job of this one: looking for
// it a little while is cheaper than parking and being woken.
void WorkerPool::LookAgainForAWhile() const {
  SpinFor(kIdleSpin, [this] {
    return queued_.load(std::memory_order_relaxed) > 0 || offered_.load(std::memory_order_relaxed) > 0;
  });
}

void WorkerPool::Park(Parked& self, Lock& lock) {
  self.woken = false;
  parked_.push_back(&self);
  self.wake.Wait(lock, [&self] { return self.woken; });
}

void WorkerPool::Wait(Batch& batch, WaitDuties& duties) {
  const auto finished = [&batch] { return (batch.state_.load(std::memory_order_acquire) & Batch::kCount) == 0; };
  // While jobs still wait for a thread, their runners may be stuck on a slow disk: look again
  // soon, and when little was read and little computed meanwhile, give each waiting job a thread
  // of its own.
  int32_t slice_ms = kJobsWaitingMs;
  int64_t read_before = bytes_read_.load(std::memory_order_relaxed);
  int64_t cpu_before = platform::ProcessCpuMicroseconds();
  int64_t clock_before = platform::MonotonicMicroseconds();
  bool own_work = true;
  while (!finished()) {
    if (own_work) own_work = duties.WorkMeanwhile();
    if (own_work) {
      duties.ComeBy(false);
      continue;
    }
    // Spinning on a processor the jobs need would slow them: only on one none runs on.
    if (working_.load(std::memory_order_relaxed) < processors_ && SpinFor(kWaitSpin, finished)) break;
    SleepOnBatch(batch, slice_ms, duties);
    const int64_t read_now = bytes_read_.load(std::memory_order_relaxed);
    const int64_t cpu_now = platform::ProcessCpuMicroseconds();
    const int64_t clock_now = platform::MonotonicMicroseconds();
    const bool slow = read_now - read_before < kSlowSliceBytes &&
                      (cpu_now - cpu_before) * kSlowSliceCpuShare < clock_now - clock_before;
    read_before = read_now;
    cpu_before = cpu_now;
    clock_before = clock_now;
    slice_ms = (!slow || AddThreadsForWaitingJobs()) ? kJobsWaitingMs : kPollMs;
  }
}

void WorkerPool::SleepOnBatch(Batch& batch, int32_t milliseconds, WaitDuties& duties) {
  const uint32_t before = batch.state_.fetch_or(Batch::kSleeping, std::memory_order_acq_rel);
  bool input = false;
  if ((before & Batch::kCount) != 0) input = batch.done_.Wait(milliseconds, duties.WakesForInput());
  const uint32_t after = batch.state_.fetch_and(~Batch::kSleeping, std::memory_order_acq_rel);
  // The last job may still be setting the wake, under the lock.
  if ((after & Batch::kCount) == 0) const Lock done_with_the_batch(mutex_);
  duties.ComeBy(input);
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
