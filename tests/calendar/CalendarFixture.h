// SPDX-License-Identifier: GPL-3.0-or-later
// Shared test scaffolding: a fixed clock, a calendar subclass that exposes the
// protected operations and counts refreshes, and an event log.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/DateTime.h"
#include "calendar/ZDCalModel.h"

// The calendar's tests speak its own names.
using namespace calendar;

class ClockGuard {
 public:
  explicit ClockGuard(double now) { Set(now); }
  ~ClockGuard() { calendar::SetClock(nullptr); }
  ClockGuard(const ClockGuard&) = delete;
  ClockGuard& operator=(const ClockGuard&) = delete;
  void Set(double now) {
    now_ = now;
    calendar::SetClock([this] { return now_; });
  }

 private:
  double now_ = 0;
};

inline double D(int y, int m, int d, double timeOfDay = 0) {
  return calendar::EncodeDate(y, m, d) + timeOfDay;
}

class TestCalendar : public TZDCalendarModel {
 public:
  using TZDCalendarModel::CalcSeasons;
  using TZDCalendarModel::DoMonthChange;
  using TZDCalendarModel::ShiftMonth;

  void RefreshMonthData(double zoneHours) override {
    ++refreshes;
    lastZone = zoneHours;
    TZDCalendarModel::RefreshMonthData(zoneHours);
  }
  int refreshes = 0;
  double lastZone = -99;
};

// Records the events of a calendar as short words, with the day each saw.
struct EventLog {
  std::vector<std::string> events;
  std::vector<int> days;

  void Attach(TZDCalendarModel& cal) {
    auto rec = [this](const char* name) {
      return [this, name](TZDCalendarModel& sender) {
        events.emplace_back(name);
        days.push_back(sender.Day());
      };
    };
    cal.OnBeforeChange = rec("before");
    cal.OnChange = rec("change");
    cal.OnMonthChange = rec("month");
    cal.OnYearChange = rec("year");
    cal.OnClick = rec("click");
  }
  void Clear() {
    events.clear();
    days.clear();
  }
  std::string Joined() const {
    std::string s;
    for (const auto& e : events) s += (s.empty() ? "" : " ") + e;
    return s;
  }
};

// Calendar on a fixed clock (15 May 2009, 10:30 by default) with its events logged.
class CalendarTest : public ::testing::Test {
 protected:
  static constexpr double kTime = 10.5 / 24;
  CalendarTest() : clock_(D(2009, 5, 15, kTime)) {}
  void SetUp() override { log.Attach(cal); }

  // Moves to a date without logging the events of the move.
  void Show(double date) {
    log.Clear();
    cal.SetCalendarDate(date);
    log.Clear();
  }
  void SetNow(double now) { clock_.Set(now); }

  ClockGuard clock_;
  TestCalendar cal;
  EventLog log;
};
