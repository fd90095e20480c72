// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers as the command line gives them, and arguments quoted short and
// printable for messages.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace almanac {

// Decimal digits only, leading zeros allowed ("0000000001" is 1). A number of
// more digits than a long long holds comes back as kHugeNumber, so that a
// range check can say "too many" rather than "not a number".
inline constexpr long long kHugeNumber = 1'000'000'000'000'000'000LL;
std::optional<long long> WholeNumber(const std::string& text);

// A plain decimal number: optional sign, digits, optional fraction. No
// exponent, no "inf" or "nan", nothing around it.
std::optional<double> DecimalNumber(const std::string& text);

// At most `maxChars` characters of text (UTF-8), control characters and
// broken bytes as '?', "..." after a cut: what a message may echo of an
// argument. Quoted() adds the quotes.
inline constexpr std::size_t kQuotedChars = 40;
std::string Printable(const std::string& text, std::size_t maxChars = kQuotedChars);
std::string Quoted(const std::string& text);

}  // namespace almanac
