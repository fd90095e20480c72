// SPDX-License-Identifier: GPL-3.0-or-later
// Seeded random input for the hardening tests: the same seed gives the same
// cases on every machine, so a failure names a case that can be replayed.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include <QByteArray>

namespace hardening {

// Number of cases for a test: `release` in a plain build, a quarter of it
// under the sanitizers (each case costs several times more there).
// SELVANE_HARDENING_SCALE (a factor, e.g. "4" or "0.1") scales both.
inline int Cases(int release) {
#ifdef SELVANE_HARDENING_SANITIZED
  double n = release / 4.0;
#else
  double n = release;
#endif
  if (const char* scale = std::getenv("SELVANE_HARDENING_SCALE")) n *= std::atof(scale);
  return n < 1 ? 1 : static_cast<int>(n);
}

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : engine_(seed) {}

  // Uniform in lo..hi, both included.
  long long Int(long long lo, long long hi) {
    return std::uniform_int_distribution<long long>(lo, hi)(engine_);
  }
  double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(engine_); }
  bool Chance(double p) { return Real(0, 1) < p; }
  template <typename T, std::size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[static_cast<std::size_t>(Int(0, N - 1))];
  }
  QByteArray Bytes(int size) {
    QByteArray out(size, '\0');
    for (char& c : out) c = static_cast<char>(Int(0, 255));
    return out;
  }
  std::mt19937_64& Engine() { return engine_; }

 private:
  std::mt19937_64 engine_;
};

}  // namespace hardening
