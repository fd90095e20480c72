// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of a year or of a month that every thread of a run asks for, made
// once for the run. The threads take blocks of days in turn, so a thread's
// next block lies a year or more past its last one and its own memory of the
// last year rarely serves it; every value is a function of its key alone.
#pragma once

#include <mutex>
#include <unordered_map>
#include <utility>

namespace almanac {

template <typename Value>
class SharedMemo {
 public:
  template <typename Make>
  Value Get(int key, Make&& make) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (const auto it = values_.find(key); it != values_.end()) return it->second;
    }
    // Made outside the lock: two threads that ask at once make the same value.
    Value value = std::forward<Make>(make)();
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.try_emplace(key, std::move(value)).first->second;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<int, Value> values_;
};

}  // namespace almanac
