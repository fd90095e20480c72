// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/ZoneArgs.h"

#include <cmath>

#include "almanac/Numbers.h"

namespace almanac {
namespace {

// "+02:00", "-03:30", "2", "-4.5", "+0545": minutes, or why not.
std::optional<int> OffsetMinutes(const std::string& text, std::string& why) {
  const std::string shown = Quoted(text);
  const std::string forms = " (+02:00, -03:30, +0545, 2, -4.5)";
  size_t i = 0;
  int sign = 1;
  // The sign is set aside and applied to the total at the end, so "-03:30" gives -(3 * 60 + 30) =
  // -210 and not -150.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    sign = text[i] == '-' ? -1 : 1;
    ++i;
  }
  const std::string body = text.substr(i);
  long long minutes = 0;
  const size_t colon = body.find(':');
  if (colon != std::string::npos) {
    const std::string hours = body.substr(0, colon), mins = body.substr(colon + 1);
    const auto h = WholeNumber(hours), m = WholeNumber(mins);
    if (hours.empty() || hours.size() > 2 || mins.size() != 2 || !h || !m) {
      why = shown + " is not an offset" + forms;
      return std::nullopt;
    }
    if (*m > 59) {
      why = shown + " has more than 59 minutes";
      return std::nullopt;
    }
    minutes = *h * 60 + *m;
  } else if (i == 1 && body.size() == 4 && WholeNumber(body)) {
    // Four digits are hhmm only after a sign: "+0545" gives 545, so 5 * 60 + 45 = 345. Without the
    // sign they are taken as hours below and refused.
    const long long hhmm = *WholeNumber(body);
    if (hhmm % 100 > 59) {
      why = shown + " has more than 59 minutes";
      return std::nullopt;
    }
    minutes = hhmm / 100 * 60 + hhmm % 100;
  } else {
    const auto hours = DecimalNumber(body);
    if (!hours || body.empty() || body[0] == '+' || body[0] == '-') {
      why = shown + " is not an offset" + forms;
      return std::nullopt;
    }
    // A loose bound of 15 hours that keeps the rounding and the later cast to int in range; 14.5
    // passes here and is refused as 870 minutes at the end.
    if (std::fabs(*hours) > kMaxOffsetMinutes / 60.0 + 1) {
      why = shown + " is more than 14 hours from universal time";
      return std::nullopt;
    }
    const double exact = *hours * 60.0;
    minutes = std::llround(exact);
    // The tolerance absorbs binary fractions: 4.1 hours counts as 246 minutes, while 0.33 gives
    // 19.8 and is refused.
    if (std::fabs(exact - static_cast<double>(minutes)) > 1e-6) {
      why = shown + " hours is not a whole number of minutes";
      return std::nullopt;
    }
  }
  if (minutes > kMaxOffsetMinutes) {
    why = shown + " is more than 14 hours from universal time";
    return std::nullopt;
  }
  return sign * static_cast<int>(minutes);
}

}  // namespace

// The first character alone decides the reading: text that starts like a number is never looked up
// as a name.
ZoneParse ParseZone(const std::string& text) {
  ZoneParse r;
  if (text.empty()) {
    r.error = "needs an offset or a zone name";
    return r;
  }
  const char c = text[0];
  const bool offsetLike = c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9');
  if (offsetLike) {
    if (const auto minutes = OffsetMinutes(text, r.error)) r.zone = ZoneSpec::Fixed(*minutes);
    return r;
  }
  // ZoneSpec::Named checks nothing itself, so an unknown name has to stop here.
  if (!IsKnownZoneName(text)) {
    r.error =
        "unknown time zone " + Quoted(text) + "; --list-zones prints the names the system knows";
    return r;
  }
  r.zone = ZoneSpec::Named(text);
  return r;
}

}  // namespace almanac
