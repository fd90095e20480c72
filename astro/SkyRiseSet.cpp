// SPDX-License-Identifier: GPL-3.0-or-later
// Rise, set and transit of the sun and the moon in the sky-accurate mode.
//
// The hour angle of a body grows steadily, so its meridian passages (upper
// and lower culminations) are found by Newton steps on the hour angle. Between
// two of them the altitude mostly only climbs or only sinks; where the
// declination moves fast enough to turn it in between (see TurnReach), the
// turn is searched for and splits the stretch too. Each stretch then holds at
// most one rise or one set, found by safeguarded Newton steps on the altitude.
// Every step takes the position at the instant itself (the moon topocentric,
// with its parallax and semidiameter of that instant; the sun with its
// parallax and its semidiameter of the day), never an interpolation.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "astro/SkyInternal.h"
#include "astro/SkyTwilight.h"

namespace astro::sky {

namespace {

using astro::detail::DegRot;
using astro::detail::kPi;
using astro::detail::Rot;

constexpr Extended kDeg = kPi / 180;
constexpr Extended kRefraction = 34.0L / 60;  // at the horizon
// The sun's semidiameter at 1 au (Astronomical Almanac; Meeus, ch. 55).
constexpr Extended kSunSemidiameter = 959.63L / 3600;
constexpr Extended kSunParallax = 8.794L / 3600;  // equatorial horizontal parallax at 1 au
constexpr Extended kAuKm = 149597869.0L;
constexpr Extended kMoonRadius = 0.2725076L;  // in earth radii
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
constexpr TDateTime kTurnTolerance = 2e-4;      // days (17 s): the height is flat there
constexpr int kMaxSteps = 40;
constexpr int kNewtonSteps = 4;  // free steps before a crossing's bracket must shrink
// Greatest rates of the declination, degrees per day (the moon's reaches 6.6).
constexpr Extended kSunDeclinationRate = 0.5L;
constexpr Extended kMoonDeclinationRate = 7.5L;
constexpr Extended kReachMargin = 1e-3L;  // degrees

// Into -180 < a <= 180.
Extended Wrap180(Extended a) {
  Extended r = Wrap360(a);
  return r > 180 ? r - 360 : r;
}

struct Observer {
  Extended latitude, longitudeWest;
  Rot phi;                  // geodetic latitude
  Extended rhoCos, rhoSin;  // geocentric place in earth radii (sea level)
};

Observer MakeObserver(Extended latitude, Extended longitudeWest) {
  Observer o;
  o.latitude = latitude;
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

// Where the sun's events are: its centre at `altitude`, or, for rise and set,
// its upper limb there (the semidiameter taken at the instant's distance).
struct SunHorizon {
  Extended altitude;
  bool upperLimb;
};

// The same value to the bit (NaN never is, and 0 is not -0).
bool Same(Extended a, Extended b) { return a == b && std::signbit(a) == std::signbit(b); }

// The sun's place seen from the observer, which does not depend on the
// horizon sought: a date's rise and set and its twilight crossings share the
// frame, the ends and the culminations, and so the same instants. Those of
// the last frame and place asked on this thread are kept for them.
struct SunView {
  TDateTime t;
  Extended hourAngle, declination, altitude;  // as in Sample
  Extended au;
};

class SunViews {
 public:
  // The views kept for this frame and place, none if either differs from the
  // last ones asked.
  std::vector<SunView>& Of(TDateTime frameInstant, const Observer& obs) {
    if (!(Bits(frameInstant) == frameInstant_ && Same(obs.latitude, latitude_) &&
          Same(obs.longitudeWest, longitudeWest_))) {
      frameInstant_ = Bits(frameInstant);
      latitude_ = obs.latitude;
      longitudeWest_ = obs.longitudeWest;
      views_.clear();
    }
    return views_;
  }

  static std::uint64_t Bits(TDateTime t) { return std::bit_cast<std::uint64_t>(t); }

 private:
  std::uint64_t frameInstant_ = 0;
  Extended latitude_ = std::numeric_limits<Extended>::quiet_NaN(), longitudeWest_ = 0;
  std::vector<SunView> views_;
};

thread_local SunViews sunViews;

class Tracker {
 public:
  Tracker(Body body, TDateTime frameInstant, const Observer& observer, SunHorizon sunHorizon)
      : body_(body),
        frameInstant_(frameInstant),
        frame_(detail::FrameAt(frameInstant)),
        obs_(observer),
        rate_(body == Body::Sun ? kSunHourRate : kMoonHourRate),
        sunHorizon_(sunHorizon) {}

  Extended Rate() const { return rate_; }
  void LearnRate(Extended rate) {
    const Extended nominal = body_ == Body::Sun ? kSunHourRate : kMoonHourRate;
    if (rate > 0.9L * nominal && rate < 1.1L * nominal) rate_ = rate;
  }

  Sample At(TDateTime t) const {
    Sample s;
    s.t = t;
    if (body_ == Body::Sun) {
      const SunView v = SunAt(t);
      s.hourAngle = v.hourAngle;
      s.declination = v.declination;
      s.altitude = v.altitude;
      s.height =
          s.altitude - sunHorizon_.altitude + (sunHorizon_.upperLimb ? kSunSemidiameter / v.au : 0);
      return s;
    }
    const TSkyPosition pos = detail::MoonAt(frame_, t);
    const Extended hourAngle =
        detail::ApparentSiderealAt(frame_, t) - obs_.longitudeWest - pos.RightAscension;
    const Rot h = DegRot(hourAngle), d = DegRot(pos.Declination);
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
  SunView SunAt(TDateTime t) const {
    // A date's searches make a few dozen; the bound only keeps a long
    // stretch from growing the list.
    constexpr std::size_t kMostKept = 256;
    std::vector<SunView>& kept = sunViews.Of(frameInstant_, obs_);
    for (const SunView& v : kept)
      if (SunViews::Bits(v.t) == SunViews::Bits(t)) return v;
    const TSkyPosition pos = detail::SunAt(frame_, t);
    const Extended hourAngle =
        detail::ApparentSiderealAt(frame_, t) - obs_.longitudeWest - pos.RightAscension;
    const Rot h = DegRot(hourAngle), d = DegRot(pos.Declination);
    SunView v;
    v.t = t;
    v.hourAngle = Wrap180(hourAngle);
    v.declination = pos.Declination;
    // Seen from the surface rather than the centre, the sun stands lower by
    // its parallax in altitude, the horizontal parallax times cos(altitude).
    const Extended sinAlt = obs_.phi.s * d.s + obs_.phi.c * d.c * h.c;
    const Extended cosAlt = std::sqrt(std::max<Extended>(0, 1 - sinAlt * sinAlt));
    v.au = pos.Distance / kAuKm;
    v.altitude = DegArcSin(sinAlt) - kSunParallax / v.au * cosAlt;
    if (kept.size() < kMostKept) kept.push_back(v);
    return v;
  }

  Body body_;
  TDateTime frameInstant_;
  detail::Frame frame_;
  Observer obs_;
  Extended rate_;
  SunHorizon sunHorizon_;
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
  // The rate from the hour angle alone misleads where the declination's
  // share is large (near a turn of the height): when the steps stop halving
  // the bracket, it is halved instead.
  TDateTime width = hi - lo, widthBefore = width;
  for (int step = 0; step < kMaxSteps; ++step) {
    const Sample s = tracker.At(t);
    if ((s.height >= 0) == rising)
      hi = t;
    else
      lo = t;
    const bool stalled = step >= kNewtonSteps && hi - lo > widthBefore / 2;
    widthBefore = width;
    width = hi - lo;
    const Extended rate = tracker.AltitudeRate(s);
    TDateTime next = (lo + hi) / 2;
    if (!stalled && std::isfinite(rate) && rate != 0) {
      const TDateTime dt = static_cast<TDateTime>(-s.height / rate);
      if (std::fabs(dt) < kCrossingTolerance) return std::clamp(t + dt, a.t, b.t);
      if (t + dt > lo && t + dt < hi) next = t + dt;
    }
    if (hi - lo < kCrossingTolerance) return (lo + hi) / 2;
    t = next;
  }
  return (lo + hi) / 2;
}

// Where the declination changes fast against the daily circle (the moon at
// high latitude), the height's highest point is not at the upper culmination
// nor its lowest at the lower one: the body may rise and set again between
// two culminations that both find it below (or above) the horizon. Such a
// turn lies within a quarter turn of the hour angle from its culmination.
//
// With sin(altitude) ~ A + B cos H near the culmination (B = cos(latitude)
// cos(declination), H growing at w radians a day) and the declination moving
// at up to v radians a day, the height can gain at most
// B (cos H* - 1) + v H* / w, sin H* = v / (B w), over its value at the
// culmination (v pi / 2w over the quarter turn when v >= B w). Returns that
// gain in degrees, doubled for what the model leaves out.
Extended TurnReach(Body body, const Observer& obs, Extended declination, Extended rate) {
  const Extended v = (body == Body::Sun ? kSunDeclinationRate : kMoonDeclinationRate) * kDeg;
  const Extended w = rate * kDeg;
  const Extended B = obs.phi.c * DegRot(declination).c;
  Extended gain = v * kPi / 2 / w;
  if (v < B * w) {
    const Extended x = v / (B * w);
    gain = B * (std::sqrt(1 - x * x) - 1) + v / w * std::asin(x);
  }
  return 2 * gain / kDeg + kReachMargin;
}

// Brent's search on [lo, hi] (start inside it) for the most extreme height on
// the side of `sign` (+1 highest, -1 lowest), stopping as soon as the height
// reaches that side of the horizon: a point to split a stretch at, so that a
// rise and a set lie apart on either side of it.
Sample Turn(const Tracker& tracker, TDateTime lo, TDateTime hi, Sample start, int sign) {
  constexpr Extended kGolden = 0.3819660112501051L;
  const auto cost = [sign](const Sample& s) { return -sign * s.height; };
  Sample x = start, w = start, v = start;
  Extended fx = cost(x), fw = fx, fv = fx;
  TDateTime d = 0, e = 0;
  for (int step = 0; step < kMaxSteps && fx > 0; ++step) {
    const TDateTime m = (lo + hi) / 2, tol = kTurnTolerance;
    if (std::fabs(x.t - m) <= 2 * tol - (hi - lo) / 2) break;
    bool golden = true;
    if (std::fabs(e) > tol) {
      // A parabola through x, w and v, if its vertex falls well inside.
      const Extended r = (x.t - w.t) * (fx - fv);
      Extended q = (x.t - v.t) * (fx - fw);
      Extended p = (x.t - v.t) * q - (x.t - w.t) * r;
      q = 2 * (q - r);
      if (q > 0) p = -p;
      q = std::fabs(q);
      if (std::fabs(p) < std::fabs(q * e / 2) && p > q * (lo - x.t) && p < q * (hi - x.t)) {
        e = d;
        d = static_cast<TDateTime>(p / q);
        const TDateTime u = x.t + d;
        if (u - lo < 2 * tol || hi - u < 2 * tol) d = x.t < m ? tol : -tol;
        golden = false;
      }
    }
    if (golden) {
      e = x.t < m ? hi - x.t : lo - x.t;
      d = static_cast<TDateTime>(kGolden * e);
    }
    const TDateTime u = x.t + (std::fabs(d) >= tol ? d : (d > 0 ? tol : -tol));
    const Sample su = tracker.At(u);
    const Extended fu = cost(su);
    if (fu <= fx) {
      (u < x.t ? hi : lo) = x.t;
      v = w, fv = fw;
      w = x, fw = fx;
      x = su, fx = fu;
    } else {
      (u < x.t ? lo : hi) = u;
      if (fu <= fw || w.t == x.t) {
        v = w, fv = fw;
        w = su, fw = fu;
      } else if (fu <= fv || v.t == x.t || v.t == w.t) {
        v = su, fv = fu;
      }
    }
  }
  return x;
}

enum class PointKind { End, Upper, Lower, Turn };

struct Point {
  Sample s;
  PointKind kind;
};

// The events of at most a day or so of UT.
void EventsOfStretch(Body body, TDateTime from, TDateTime to, const Observer& obs,
                     SunHorizon sunHorizon, EventSpan& span) {
  Tracker tracker(body, from + (to - from) / 2, obs, sunHorizon);
  const Sample first = tracker.At(from), last = tracker.At(to);
  span.aboveAtStart = first.height >= 0;

  // Culminations inside [from, to), each predicted from the one before.
  std::vector<Point> points{{first, PointKind::End}};
  Extended aheadUpper = Wrap360(-first.hourAngle), aheadLower = Wrap360(180 - first.hourAngle);
  bool nextUpper = aheadUpper < aheadLower;
  TDateTime guess =
      from + static_cast<TDateTime>(std::min(aheadUpper, aheadLower) / tracker.Rate());
  TDateTime previous = from - 1;
  for (int n = 0; n < 16 && guess < to + kMargin; ++n) {
    const Sample c = Culminate(tracker, tracker.At(guess), nextUpper,
                               nextUpper ? kTransitTolerance : kLowerTolerance);
    if (c.t >= from && c.t < to && c.t - previous > 0.1) {
      points.push_back({c, nextUpper ? PointKind::Upper : PointKind::Lower});
      previous = c.t;
    }
    guess = std::max(c.t, guess) + static_cast<TDateTime>(180 / tracker.Rate());
    nextUpper = !nextUpper;
  }
  points.push_back({last, PointKind::End});

  // Turns of the height within a quarter turn of each culmination, inside the
  // interval or just outside it (estimated there from the end's declination).
  const TDateTime quarter = static_cast<TDateTime>(90 / tracker.Rate());
  const std::size_t culminations = points.size();
  for (std::size_t i = 0; i < culminations; ++i) {
    const Point& p = points[i];
    TDateTime around = p.s.t;
    int sign = 0;  // +1: look for the highest point, -1: the lowest
    Extended hidden = 0, reach = 0;
    if (p.kind == PointKind::End) {
      // The culmination nearest outside the interval, if within a quarter turn.
      const bool atStart = i == 0;
      const Extended h = p.s.hourAngle;
      Extended turnsAway = 0;  // degrees of hour angle from the end to it
      bool upper = false;
      if (atStart && h > 0 && h < 90) {
        upper = true, turnsAway = h;
      } else if (atStart && h < -90) {
        upper = false, turnsAway = h + 180;
      } else if (!atStart && h < 0 && h > -90) {
        upper = true, turnsAway = -h;
      } else if (!atStart && h > 90) {
        upper = false, turnsAway = 180 - h;
      } else {
        continue;
      }
      const TDateTime away = static_cast<TDateTime>(turnsAway / tracker.Rate());
      around = atStart ? p.s.t - away : p.s.t + away;
      const Extended altitude = upper ? 90 - std::fabs(obs.latitude - p.s.declination)
                                      : std::fabs(obs.latitude + p.s.declination) - 90;
      sign = upper ? 1 : -1;
      if (sign * p.s.height >= 0) continue;  // the end itself is on the far side
      hidden = std::fabs(altitude + p.s.height - p.s.altitude);
      reach = TurnReach(body, obs, p.s.declination, tracker.Rate()) +
              (body == Body::Sun ? kSunDeclinationRate : kMoonDeclinationRate) * away;
    } else {
      sign = p.kind == PointKind::Upper ? 1 : -1;
      hidden = -sign * p.s.height;
      if (hidden <= 0) continue;
      reach = TurnReach(body, obs, p.s.declination, tracker.Rate());
    }
    if (hidden >= reach) continue;
    const TDateTime lo = std::max(from, around - quarter), hi = std::min(to, around + quarter);
    if (!(hi > lo)) continue;
    const Sample turn = Turn(tracker, lo, hi, p.s, sign);
    if (sign * turn.height >= 0) points.push_back({turn, PointKind::Turn});
  }
  std::sort(points.begin(), points.end(),
            [](const Point& a, const Point& b) { return a.s.t < b.s.t; });

  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const Sample& a = points[i].s;
    const Sample& b = points[i + 1].s;
    if (points[i].kind == PointKind::Upper) span.events.push_back({EventKind::Transit, a.t});
    if ((a.height >= 0) != (b.height >= 0)) {
      const TDateTime t = Crossing(tracker, a, b);
      if (t >= from && t < to)
        span.events.push_back({b.height >= 0 ? EventKind::Rise : EventKind::Set, t});
    }
  }
}

void CheckPlace(Extended latitude, Extended longitudeWest) {
  if (!(latitude >= -90 && latitude <= 90) || !std::isfinite(longitudeWest))
    throw E_OutOfAlgorithRange();
}

// Rise and set: the upper limb, lifted by the refraction, on the horizon.
constexpr SunHorizon kSunRiseSetHorizon{-kRefraction, true};

EventSpan SpanBetween(Body body, TDateTime from, TDateTime to, Extended latitude,
                      Extended longitudeWest, SunHorizon sunHorizon) {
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
    EventsOfStretch(body, a, b, obs, sunHorizon, part);
    if (i == 0) span.aboveAtStart = part.aboveAtStart;
    span.events.insert(span.events.end(), part.events.begin(), part.events.end());
  }
  return span;
}

}  // namespace

EventSpan EventsBetween(Body body, TDateTime from, TDateTime to, Extended latitude,
                        Extended longitudeWest) {
  return SpanBetween(body, from, to, latitude, longitudeWest, kSunRiseSetHorizon);
}

EventSpan SunAltitudeCrossings(TDateTime from, TDateTime to, Extended altitudeDeg,
                               Extended latitude, Extended longitudeWest) {
  if (!(altitudeDeg > -90 && altitudeDeg < 90)) throw E_OutOfAlgorithRange();
  EventSpan span =
      SpanBetween(Body::Sun, from, to, latitude, longitudeWest, SunHorizon{altitudeDeg, false});
  std::erase_if(span.events, [](const BodyEvent& e) { return e.kind == EventKind::Transit; });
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
    const EventStatus always =
        span.aboveAtStart ? EventStatus::AlwaysAbove : EventStatus::AlwaysBelow;
    day.rise.status = day.set.status = always;
  }
  return day;
}

}  // namespace astro::sky
