// SPDX-License-Identifier: GPL-3.0-or-later
// The almanac against the window itself: the same preferences file and the
// same instant in both, and the window's labels, phase texts and fishing
// marks must be what the almanac prints.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>

#include "calendar/DateTime.h"
#include "calendar/ZDCal.h"
#include "app/Form1.h"
#include "tests/almanac/CsvRows.h"
#include "tests/support/WindowFixture.h"

#ifndef ALMANAC_EXE
#error "ALMANAC_EXE must name the program under test"
#endif

using app::TForm1;

namespace {

std::string Capture(const std::string& command, int* status) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int st = pclose(p);
  *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return out;
}

struct PrefsCase {
  const char* name;
  // Lines 0..8 of ovpref.ini: lat index, long index, zone whole, zone index,
  // summer, fishing, half hour, lat hundredths, long hundredths.
  const char* lines[9];
};

// The places of the rise/set table as the window's lists give them, with
// zones that exercise the summer hour and the half hour.
const PrefsCase kPlaces[] = {
    {"Paris, +1 summer", {"41", "183", "2", "13", "1", "1", "0", "85", "35"}},
    {"Boston, -5 summer", {"47", "109", "-4", "7", "1", "0", "0", "33", "8"}},
    {"Quito, -5", {"90", "102", "-5", "7", "0", "1", "0", "22", "51"}},
    {"Tromso, +1 summer", {"20", "199", "2", "13", "1", "0", "0", "65", "96"}},
    {"Delhi, +5.5", {"60", "258", "5", "17", "0", "1", "0.5", "61", "21"}},
};

class AgainstTheWindow : public support::WindowFixture {
 protected:
  void WritePrefs(const PrefsCase& c) {
    FILE* f = std::fopen("ovpref.ini", "wb");
    ASSERT_NE(f, nullptr);
    for (const char* l : c.lines) std::fprintf(f, "%s\r\n", l);
    std::fputs("1\r\n0\r\n0\r\n", f);  // week start, start hidden, display form
    std::fclose(f);
  }

  // A window started on `date` at 0h, once its first Timer4 tick has run.
  std::unique_ptr<TForm1> StartWindow(double date) {
    calendar::SetClock([date] { return date; });
    auto form = std::make_unique<TForm1>();
    form->Timer4Timer();
    return form;
  }

  std::vector<std::map<std::string, std::string>> Almanac(const std::string& args) {
    int status = -1;
    std::string out = Capture(
        std::string("'") + ALMANAC_EXE + "' --prefs ovpref.ini --format csv " + args, &status);
    EXPECT_EQ(status, 0) << args;
    return CsvRows(out);
  }
};

TEST_F(AgainstTheWindow, TimeLabelsOf21June2025) {
  for (const PrefsCase& c : kPlaces) {
    WritePrefs(c);
    auto form = StartWindow(45829.0);
    ASSERT_TRUE(messages_.isEmpty()) << messages_.join("; ").toStdString();
    auto rows = Almanac("--date 2025-06-21");
    ASSERT_EQ(rows.size(), 1u) << c.name;
    auto& d = rows[0];
    EXPECT_EQ(LabelOf(d["moonrise"]), form->uppgang->text().toStdString()) << c.name;
    EXPECT_EQ(LabelOf(d["moon_high"]), form->hogstupp->text().toStdString()) << c.name;
    EXPECT_EQ(LabelOf(d["moonset"]), form->nedgang->text().toStdString()) << c.name;
    EXPECT_EQ(LabelOf(d["sunrise"]), form->soluppgang->text().toStdString()) << c.name;
    EXPECT_EQ(LabelOf(d["sun_high"]), form->solhogstupp->text().toStdString()) << c.name;
    EXPECT_EQ(LabelOf(d["sunset"]), form->solnedgang->text().toStdString()) << c.name;
    EXPECT_EQ(d["lit_percent"] + "%", form->OrvikVarde->text().toStdString()) << c.name;
    EXPECT_EQ(d["distance_km"] + " km", form->mandistans->text().toStdString()) << c.name;
    // The row says which offset it used: the window's own.
    const int minutes = static_cast<int>(std::lround(form->ZoneHours * 60));
    char offset[16];
    std::snprintf(offset, sizeof offset, "%c%02d:%02d", minutes < 0 ? '-' : '+',
                  std::abs(minutes) / 60, std::abs(minutes) % 60);
    EXPECT_EQ(d["utc_offset"], offset) << c.name;
  }
}

TEST_F(AgainstTheWindow, TimeLabelsAtTheWindowsClockTime) {
  WritePrefs(kPlaces[0]);
  const double instant = 45829.0 + (15 * 60 + 40) / 1440.0;
  auto form = StartWindow(instant);
  auto rows = Almanac("--date 2025-06-21 --time 15:40");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(LabelOf(rows[0]["moonrise"]), form->uppgang->text().toStdString());
  EXPECT_EQ(LabelOf(rows[0]["moonset"]), form->nedgang->text().toStdString());
  EXPECT_EQ(LabelOf(rows[0]["moon_high"]), form->hogstupp->text().toStdString());
}

TEST_F(AgainstTheWindow, PhaseDaysAndFishingMarksOfTheMonth) {
  struct Month {
    int year, month;
  } months[] = {{2025, 1}, {2025, 2}, {2024, 2}, {1750, 7}, {2999, 12}};
  WritePrefs(kPlaces[0]);  // fishing days shown
  for (const Month& m : months) {
    double date = 0;
    ASSERT_TRUE(calendar::TryEncodeDate(m.year, m.month, 15, date));
    auto form = StartWindow(date);
    ASSERT_TRUE(form->Checkfiske->isChecked());
    char arg[32];
    std::snprintf(arg, sizeof arg, "--month %04d-%02d", m.year, m.month);
    auto rows = Almanac(arg);
    ASSERT_FALSE(rows.empty());
    std::map<std::string, std::string> texts;
    for (size_t i = 0; i < rows.size(); ++i) {
      const int day = static_cast<int>(i) + 1;
      const std::string keys = rows[i]["phase_day"];
      auto add = [&](const char* key, const char* label) {
        if (keys.find(key) == std::string::npos) return;
        std::string& t = texts[label];
        t += (t.empty() ? "" : ", ") + std::to_string(day);
      };
      add("new", "newmoon");
      add("first", "firstq");
      add("full", "fullmoon");
      add("last", "lastq");
      EXPECT_EQ(rows[i]["fishing"] == "1", form->ZDCalendar->DayMark(day)) << arg << " day " << day;
    }
    EXPECT_EQ(texts["newmoon"], form->newmoon->text().toStdString()) << arg;
    EXPECT_EQ(texts["firstq"], form->firstq->text().toStdString()) << arg;
    EXPECT_EQ(texts["fullmoon"], form->fullmoon->text().toStdString()) << arg;
    EXPECT_EQ(texts["lastq"], form->lastq->text().toStdString()) << arg;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  setenv("TZ", "UTC", 1);  // the season days of both sides in one zone
  tzset();
  QLocale::setDefault(QLocale::c());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
