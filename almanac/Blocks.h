// SPDX-License-Identifier: GPL-3.0-or-later
// Numbered blocks of work computed on several threads and handed over, in
// block order, to the thread that writes them, with only a few blocks in
// flight: a long range streams in flat memory and its first rows come at once.
#pragma once

#include <functional>

namespace almanac {

// Computes one block into one of the caller's buffers (its slot).
using BlockWorker = std::function<void(int block, int slot)>;

struct BlockRun {
  int blocks = 0;
  int threads = 1;  // wanted, the calling thread included
  // Made once on every thread that computes, the calling thread included
  // (a worker may hold what its thread needs, such as a calendar model).
  std::function<BlockWorker()> makeWorker;
  // Called on the calling thread for every finished block in order; false
  // ends the run (the output cannot be written).
  std::function<bool(int block, int slot)> deliver;
};

// The number of buffers the caller provides for a number of threads.
int SlotsFor(int threads);

struct BlockResult {
  int threads = 1;  // that computed
  int wanted = 1;   // that were to compute (no more than there are blocks)
};

// How many threads the process's address-space limit leaves room for, at
// most `wanted`: each thread's stack is reserved whole. Without a limit,
// `wanted`.
int ThreadsThatFit(int wanted);

// Runs the blocks. A thread that cannot be created is done without: the
// blocks are shared by those that could (at least the calling thread).
// Rethrows the first failure of any block once every thread has stopped.
BlockResult RunBlocks(const BlockRun& run);

}  // namespace almanac
