// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/Blocks.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace almanac {
namespace {

// Enough blocks in flight that no thread waits for the writer, few enough
// that a thousand threads do not hold a thousand blocks.
constexpr int kMaxSlots = 64;

enum class SlotState : char { Free, Busy, Done };

class Runner {
 public:
  explicit Runner(const BlockRun& run)
      : run_(run),
        slots_(SlotsFor(run.threads)),
        state_(static_cast<size_t>(slots_), SlotState::Free) {}

  BlockResult Run() {
    std::vector<std::thread> pool;
    const int wanted = std::max(1, std::min(run_.threads, run_.blocks));
    pool.reserve(static_cast<size_t>(wanted - 1));
    for (int t = 1; t < wanted; ++t) {
      try {
        pool.emplace_back([this] { ThreadBody(); });
      } catch (const std::system_error&) {
        break;  // no more threads to be had: the others share the blocks
      } catch (...) {
        Fail(std::current_exception());
        break;
      }
    }
    try {
      WriterBody();
    } catch (...) {
      Fail(std::current_exception());
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    workCv_.notify_all();
    for (std::thread& t : pool) t.join();
    if (error_) std::rethrow_exception(error_);
    return {1 + static_cast<int>(pool.size()), wanted};
  }

 private:
  void Fail(std::exception_ptr e) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!error_) error_ = e;
      stop_ = true;
    }
    workCv_.notify_all();
    writerCv_.notify_all();
  }

  // Under the lock: the next block, if one may start now.
  bool Claim(int& block) {
    if (stop_ || next_ >= run_.blocks || next_ >= delivered_ + slots_) return false;
    block = next_++;
    state_[static_cast<size_t>(block % slots_)] = SlotState::Busy;
    return true;
  }

  // Computes a claimed block with the lock released; false after a failure.
  bool Compute(BlockWorker& worker, int block, std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    try {
      worker(block, block % slots_);
    } catch (...) {
      Fail(std::current_exception());
      lock.lock();
      return false;
    }
    lock.lock();
    state_[static_cast<size_t>(block % slots_)] = SlotState::Done;
    // The writer waits for the next block in order only.
    if (block == delivered_) writerCv_.notify_one();
    return true;
  }

  void ThreadBody() {
    BlockWorker worker;
    try {
      worker = run_.makeWorker();
    } catch (...) {
      Fail(std::current_exception());
      return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
      int block = 0;
      if (Claim(block)) {
        if (!Compute(worker, block, lock)) return;
        continue;
      }
      if (stop_ || next_ >= run_.blocks) return;
      workCv_.wait(lock);
    }
  }

  // The calling thread writes each block as soon as it is the next one and
  // computes blocks itself in between.
  void WriterBody() {
    BlockWorker worker = run_.makeWorker();
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_ && delivered_ < run_.blocks) {
      const int slot = delivered_ % slots_;
      if (state_[static_cast<size_t>(slot)] == SlotState::Done) {
        const int block = delivered_;
        lock.unlock();
        const bool goOn = run_.deliver(block, slot);
        lock.lock();
        state_[static_cast<size_t>(slot)] = SlotState::Free;
        ++delivered_;
        if (goOn) {
          // One freed slot lets one more block start.
          workCv_.notify_one();
        } else {
          stop_ = true;
          workCv_.notify_all();
        }
        continue;
      }
      int block = 0;
      if (Claim(block)) {
        Compute(worker, block, lock);
        continue;
      }
      writerCv_.wait(lock);
    }
  }

  const BlockRun& run_;
  const int slots_;
  std::vector<SlotState> state_;
  std::mutex mutex_;
  std::condition_variable workCv_, writerCv_;
  int next_ = 0;       // the next block to claim
  int delivered_ = 0;  // blocks handed to deliver
  bool stop_ = false;
  std::exception_ptr error_;
};

}  // namespace

int ThreadsThatFit(int wanted) {
  rlimit space{};
  if (getrlimit(RLIMIT_AS, &space) != 0 || space.rlim_cur == RLIM_INFINITY) return wanted;
  rlimit stack{};
  const double stackBytes = getrlimit(RLIMIT_STACK, &stack) == 0 && stack.rlim_cur != RLIM_INFINITY
                                ? static_cast<double>(stack.rlim_cur)
                                : 8.0 * 1024 * 1024;
  // What the process has mapped already, and room for the rows in flight
  // and the writer's text beside the threads.
  long pages = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  constexpr double kReserve = 48.0 * 1024 * 1024;
  constexpr double kPerThread = 4.0 * 1024 * 1024;  // a step's own memory
  const double used = static_cast<double>(pages) * static_cast<double>(sysconf(_SC_PAGESIZE));
  const double room = static_cast<double>(space.rlim_cur) - used - kReserve;
  const int fit = room > 0 ? 1 + static_cast<int>(room / (stackBytes + kPerThread)) : 1;
  return std::max(1, std::min(wanted, fit));
}

int SlotsFor(int threads) { return std::clamp(2 * threads + 2, 4, kMaxSlots); }

BlockResult RunBlocks(const BlockRun& run) {
  if (run.blocks <= 0) return {1, 1};
  return Runner(run).Run();
}

}  // namespace almanac
