// SPDX-License-Identifier: GPL-3.0-or-later
// Rise, set and transit of the sun and the moon in the sky-accurate mode.
//
// The hour angle of a body grows steadily, so its meridian passages (upper
// and lower culminations) are found by Newton steps on the hour angle; between
// two of them the altitude only climbs or only sinks, so each stretch holds at
// most one rise or one set, found by safeguarded Newton steps on the altitude.
// Every step takes the position at the instant itself (the moon topocentric,
// with its parallax and semidiameter of that instant), never an interpolation.
#include <algorithm>
#include <cmath>

#include "astro/SkyInternal.h"

namespace astro::sky {

namespace {

using astro::detail::DegRot;
using astro::detail::kPi;
using astro::detail::Rot;

constexpr Extended kDeg = kPi / 180;
constexpr Extended kRefraction = 34.0L / 60;  // at the horizon
constexpr Extended kSunSemidiameter = 16.0L / 60;
constexpr Extended kMoonRadius = 0.2725076L;   // in earth radii
constexpr Extended kEarthRadiusKm = 6378.14L;
constexpr Extended kPolarRatio = 0.99664719L;  // polar / equatorial radius
// Mean growth of the hour angle, degrees per day.
constexpr Extended kSunHourRate = 360.0L;
constexpr Extended kMoonHourRate = 347.81L;
// Culminations predicted this close outside an interval are still looked at:
// the prediction from the mean rate errs by well under this.
constexpr TDateTime kMargin = 0.04;
constexpr TDateTime kTransitTolerance = 1e-6;   // days (0.09 s)
constexpr TDateTime kLowerTolerance = 1e-4;     // the lower culmination only splits stretches
constexpr TDateTime kCrossingTolerance = 5e-6;  // days (0.4 s)
constexpr int kMaxSteps = 40;

// Into -180 < a <= 180.
Extended Wrap180(Extended a) {
  Extended r = Wrap360(a);
  return r > 180 ? r - 360 : r;
}

struct Observer {
  Extended longitudeWest;
  Rot phi;                  // geodetic latitude
  Extended rhoCos, rhoSin;  // geocentric place in earth radii (sea level)
};

Observer MakeObserver(Extended latitude, Extended longitudeWest) {
  Observer o;
  o.longitudeWest = longitudeWest;
  o.phi = DegRot(latitude);
  if (o.phi.c < 1e-12L) {
    o.rhoCos = 0;
    o.rhoSin = latitude > 0 ? kPolarRatio : -kPolarRatio;
  } else {
    const Rot u = DegRot(DegArcTan(kPolarRatio * o.phi.s / o.phi.c));
    o.rhoCos = u.c;
    o.rhoSin = kPolarRatio * u.s;
  }
  return o;
}

struct Sample {
  TDateTime t;
  Extended hourAngle;    // degrees, -180..180, topocentric for the moon
  Extended declination;  // degrees, topocentric for the moon
  Extended altitude;     // degrees, of the centre, without refraction
  Extended height;       // altitude minus that of the centre at rise and set: >= 0 when up
};

class Tracker {
 public:
  Tracker(Body body, TDateTime frameInstant, const Observer& observer)
      : body_(body), frame_(detail::FrameAt(frameInstant)), obs_(observer),
        rate_(body == Body::Sun ? kSunHourRate : kMoonHourRate) {}

  Extended Rate() const { return rate_; }
  void LearnRate(Extended rate) {
    const Extended nominal = body_ == Body::Sun ? kSunHourRate : kMoonHourRate;
    if (rate > 0.9L * nominal && rate < 1.1L * nominal) rate_ = rate;
  }

  Sample At(TDateTime t) const {
    const TSkyPosition pos = body_ == Body::Sun ? detail::SunAt(frame_, t) : detail::MoonAt(frame_, t);
    const Extended hourAngle = detail::ApparentSiderealAt(frame_, t) - obs_.longitudeWest - pos.RightAscension;
    const Rot h = DegRot(hourAngle), d = DegRot(pos.Declination);
    Sample s;
    s.t = t;
    if (body_ == Body::Sun) {
      s.hourAngle = Wrap180(hourAngle);
      s.declination = pos.Declination;
      s.altitude = DegArcSin(obs_.phi.s * d.s + obs_.phi.c * d.c * h.c);
      s.height = s.altitude + kRefraction + kSunSemidiameter;
      return s;
    }
    // The moon seen from the place: its geocentric vector minus the place's,
    // in earth radii, on axes toward the meridian's equator point, the west
    // and the pole.
    const Extended r = pos.Distance / kEarthRadiusKm;
    const Extended x = r * d.c * h.c - obs_.rhoCos;
    const Extended y = r * d.c * h.s;
    const Extended z = r * d.s - obs_.rhoSin;
    const Extended dist = std::sqrt(x * x + y * y + z * z);
    s.hourAngle = std::atan2(y, x) / kDeg;
    s.declination = std::asin(z / dist) / kDeg;
    s.altitude = std::asin((x * obs_.phi.c + z * obs_.phi.s) / dist) / kDeg;
    s.height = s.altitude + kRefraction + std::asin(kMoonRadius / dist) / kDeg;
    return s;
  }

  // Rate of the altitude in degrees per day, from the hour angle alone.
  Extended AltitudeRate(const Sample& s) const {
    const Rot h = DegRot(s.hourAngle), d = DegRot(s.declination), a = DegRot(s.altitude);
    return -obs_.phi.c * d.c * h.s / a.c * rate_;
  }

 private:
  Body body_;
  detail::Frame frame_;
  Observer obs_;
  Extended rate_;
};

// The culmination (hour angle 0 for the upper, 180 for the lower) nearest to
// the start sample, by Newton steps on the hour angle; the rate of the hour
// angle is learnt on the way.
Sample Culminate(Tracker& tracker, Sample s, bool upper, TDateTime tolerance) {
  const Extended target = upper ? 0 : 180;
  for (int step = 0; step < kMaxSteps; ++step) {
    const Extended g = Wrap180(s.hourAngle - target);
    const TDateTime dt = static_cast<TDateTime>(-g / tracker.Rate());
    if (std::fabs(dt) < tolerance) {
      s.t += dt;
      return s;
    }
    const Sample next = tracker.At(s.t + dt);
    const Extended gNext = Wrap180(next.hourAngle - target);
    if (std::fabs(dt) < 0.2) tracker.LearnRate((gNext - g) / dt);
    s = next;
  }
  return s;
}

// The instant in [a.t, b.t] at which the height changes sign (it does so
// once: a and b have opposite signs). Starts from where the hour angle gives
// the right altitude for a declination between those of a and b, then
// Newton steps kept inside the bracket.
TDateTime Crossing(const Tracker& tracker, const Sample& a, const Sample& b) {
  const bool rising = b.height >= 0;
  const Extended span = Wrap360(b.hourAngle - a.hourAngle);  // hour angle swept, 0..360
  TDateTime t = a.t + (b.t - a.t) / 2;
  {
    // sin(altitude) = p + q cos H through both ends, solved for the height 0.
    const Extended ca = DegRot(a.hourAngle).c, cb = DegRot(b.hourAngle).c;
    if (std::fabs(ca - cb) > 1e-9L) {
      const Extended sa = DegRot(a.altitude).s, sb = DegRot(b.altitude).s;
      const Extended q = (sa - sb) / (ca - cb), p = sa - q * ca;
      const Extended target = (a.altitude - a.height + b.altitude - b.height) / 2;
      const Extended cosH = (DegRot(target).s - p) / q;
      if (cosH >= -1 && cosH <= 1) {
        const Extended H = (rising ? -1 : 1) * DegArcCos(cosH);
        const Extended swept = Wrap360(H - a.hourAngle);
        if (span > 0 && swept <= span) t = a.t + (b.t - a.t) * static_cast<TDateTime>(swept / span);
      }
    }
  }

  TDateTime lo = a.t, hi = b.t;  // height has a's sign at lo, b's at hi
  for (int step = 0; step < kMaxSteps; ++step) {
    const Sample s = tracker.At(t);
    if ((s.height >= 0) == rising) hi = t;
    else lo = t;
    const Extended rate = tracker.AltitudeRate(s);
    TDateTime next = (lo + hi) / 2;
    if (std::isfinite(rate) && rate != 0) {
      const TDateTime dt = static_cast<TDateTime>(-s.height / rate);
      if (std::fabs(dt) < kCrossingTolerance) return std::clamp(t + dt, a.t, b.t);
      if (t + dt > lo && t + dt < hi) next = t + dt;
    }
    if (hi - lo < kCrossingTolerance) return (lo + hi) / 2;
    t = next;
  }
  return (lo + hi) / 2;
}

// The events of at most a day or so of UT.
void EventsOfStretch(Body body, TDateTime from, TDateTime to, const Observer& obs, EventSpan& span) {
  Tracker tracker(body, from + (to - from) / 2, obs);
  const Sample first = tracker.At(from), last = tracker.At(to);
  span.aboveAtStart = first.height >= 0;

  // Culminations inside [from, to), each predicted from the one before.
  std::vector<Sample> points{first};
  std::vector<bool> upper{false};
  Extended aheadUpper = Wrap360(-first.hourAngle), aheadLower = Wrap360(180 - first.hourAngle);
  bool nextUpper = aheadUpper < aheadLower;
  TDateTime guess = from + static_cast<TDateTime>(std::min(aheadUpper, aheadLower) / tracker.Rate());
  TDateTime previous = from - 1;
  for (int n = 0; n < 16 && guess < to + kMargin; ++n) {
    const Sample c = Culminate(tracker, tracker.At(guess), nextUpper,
                               nextUpper ? kTransitTolerance : kLowerTolerance);
    if (c.t >= from && c.t < to && c.t - previous > 0.1) {
      points.push_back(c);
      upper.push_back(nextUpper);
      previous = c.t;
    }
    guess = std::max(c.t, guess) + static_cast<TDateTime>(180 / tracker.Rate());
    nextUpper = !nextUpper;
  }
  points.push_back(last);
  upper.push_back(false);

  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const Sample& a = points[i];
    const Sample& b = points[i + 1];
    if (i > 0 && upper[i]) span.events.push_back({EventKind::Transit, a.t});
    if ((a.height >= 0) != (b.height >= 0)) {
      const TDateTime t = Crossing(tracker, a, b);
      if (t >= from && t < to) span.events.push_back({b.height >= 0 ? EventKind::Rise : EventKind::Set, t});
    }
  }
}

void CheckPlace(Extended latitude, Extended longitudeWest) {
  if (!(latitude >= -90 && latitude <= 90) || !std::isfinite(longitudeWest)) throw E_OutOfAlgorithRange();
}

}  // namespace

EventSpan EventsBetween(Body body, TDateTime from, TDateTime to, Extended latitude, Extended longitudeWest) {
  detail::CheckInstant(from);
  detail::CheckInstant(to);
  CheckPlace(latitude, longitudeWest);
  const Observer obs = MakeObserver(latitude, longitudeWest);
  EventSpan span;
  if (!(to > from)) return span;
  // A day at a time, each with its own Delta T and nutation.
  const int days = static_cast<int>(std::ceil(to - from));
  for (int i = 0; i < days; ++i) {
    const TDateTime a = from + i, b = std::min<TDateTime>(from + i + 1, to);
    EventSpan part;
    EventsOfStretch(body, a, b, obs, part);
    if (i == 0) span.aboveAtStart = part.aboveAtStart;
    span.events.insert(span.events.end(), part.events.begin(), part.events.end());
  }
  return span;
}

DayEvents RiseSetTransit(Body body, TDateTime localDate, Extended zoneHours, Extended latitude,
                         Extended longitudeWest) {
  if (!std::isfinite(zoneHours) || std::fabs(zoneHours) > 24) throw E_OutOfAlgorithRange();
  const TDateTime from = static_cast<TDateTime>(std::floor(localDate) - zoneHours / 24);
  const EventSpan span = EventsBetween(body, from, from + 1, latitude, longitudeWest);

  DayEvents day;
  DayEvent* const slots[] = {&day.rise, &day.set, &day.transit};
  for (const BodyEvent& e : span.events) {
    DayEvent& slot = *slots[static_cast<int>(e.kind)];
    if (slot.count++ == 0) {
      slot.status = EventStatus::Normal;
      slot.ut = e.ut;
    }
  }
  if (day.rise.count == 0 && day.set.count == 0) {
    const EventStatus always = span.aboveAtStart ? EventStatus::AlwaysAbove : EventStatus::AlwaysBelow;
    day.rise.status = day.set.status = always;
  }
  return day;
}

}  // namespace astro::sky
