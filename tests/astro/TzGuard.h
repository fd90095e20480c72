// SPDX-License-Identifier: GPL-3.0-or-later
// Sets TZ for one test and puts the previous value back afterwards.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

class TzGuard {
 public:
  explicit TzGuard(const char* tz) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~TzGuard() {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  TzGuard(const TzGuard&) = delete;
  TzGuard& operator=(const TzGuard&) = delete;

 private:
  std::optional<std::string> saved_;
};

// Zones whose offset does not depend on the day the tests run: daylight
// saving from the first to the last instant of every year is permanent.
inline constexpr const char* kTzUtc = "UTC0";
inline constexpr const char* kTzPermanentCest = "CET-1CEST,0/0,J365/25";
