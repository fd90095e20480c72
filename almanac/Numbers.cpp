// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/Numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace almanac {
namespace {

// Compares directly, so the result depends on no locale and a negative char is simply no digit.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the UTF-8 sequence starting at text[i] and its code point, or 0
// for a byte that starts none.
std::size_t Utf8Sequence(const std::string& text, std::size_t i, char32_t& codePoint) {
  const unsigned char lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    codePoint = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    codePoint = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    codePoint = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as broken; this test also keeps the loop
  // below within the string.
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (c & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are no characters.
  static constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  // Indexed by length: the bytes C0 80 decode to 0, below the 0x80 that two bytes must reach, and
  // are refused.
  if (codePoint < kSmallest[length] || codePoint > 0x10FFFF ||
      (codePoint >= 0xD800 && codePoint <= 0xDFFF))
    return 0;
  return length;
}

}  // namespace

std::optional<long long> WholeNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    // Clamped before multiplying, so nothing overflows: below 10^17 the next value stays under
    // 10^18. The loop goes on after clamping, so a later non-digit still makes the text no number.
    value = value >= kHugeNumber / 10 ? kHugeNumber : value * 10 + (c - '0');
  }
  return value;
}

std::optional<double> DecimalNumber(const std::string& text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // Counted on both sides of the point, so "5." and ".5" pass while "-" and "." do not.
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (i != text.size() || digits == 0) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // The shape is already checked; this refuses values outside a double's range, such as a 1 with
  // 400 zeros.
  if (errno == ERANGE || end != text.c_str() + text.size() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

std::string Printable(const std::string& text, std::size_t maxChars) {
  std::string out;
  std::size_t chars = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    // Tested only while text remains, so exactly maxChars characters come back without the dots.
    if (chars == maxChars) return out + "...";
    char32_t c = 0;
    const std::size_t length = Utf8Sequence(text, i, c);
    const bool control = c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F);
    if (length == 0 || control) {
      out += '?';
      // A broken byte advances by one so that decoding resumes at the next byte; a control
      // character coded in two bytes, such as C2 85, becomes a single '?'.
      i += length == 0 ? 1 : length;
    } else {
      out.append(text, i, length);
      i += length;
    }
    ++chars;
  }
  return out;
}

std::string Quoted(const std::string& text) {
  std::string out(1, '\'');
  out += Printable(text);
  return out += '\'';
}

}  // namespace almanac
