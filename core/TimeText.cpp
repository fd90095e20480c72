// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TimeText.h"

#include <cmath>

#include <QTime>

namespace selvane {

namespace {
constexpr long long kMsecsPerDay = 86400000LL;

// Removes every unquoted run of 't' (the time-zone part) together with the
// blanks that joined it to the rest.
QString DropZonePart(const QString& format) {
  QString out;
  bool quoted = false;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format.at(i);
    if (c == QLatin1Char('\'')) {
      quoted = !quoted;
      out += c;
      continue;
    }
    if (!quoted && c == QLatin1Char('t')) {
      while (!out.isEmpty() && out.back().isSpace()) out.chop(1);
      while (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('t')) ++i;
      // A zone at the front leaves the blank after it behind.
      if (out.isEmpty()) {
        while (i + 1 < format.size() && format.at(i + 1).isSpace()) ++i;
      }
      continue;
    }
    out += c;
  }
  return out.trimmed();
}

bool HasUnquoted(const QString& format, QChar wanted) {
  bool quoted = false;
  for (const QChar c : format) {
    if (c == QLatin1Char('\'')) quoted = !quoted;
    else if (!quoted && c.toLower() == wanted) return true;
  }
  return false;
}

QString HalfEvenInteger(long double value) {
  if (!std::isfinite(value) || std::fabs(value) > 1e15L) return QStringLiteral("0");
  return QString::number(static_cast<long long>(std::nearbyint(value)));
}
}  // namespace

QString LongTimeFormat(const QLocale& locale) {
  const QString format = DropZonePart(locale.timeFormat(QLocale::LongFormat));
  if (!HasUnquoted(format, QLatin1Char('h')) || !HasUnquoted(format, QLatin1Char('m')) ||
      !HasUnquoted(format, QLatin1Char('s'))) {
    return QStringLiteral("HH:mm:ss");
  }
  return format;
}

int TimeOfDayMsecs(double dateTime) {
  if (!std::isfinite(dateTime)) return 0;
  const double fraction = dateTime - std::floor(dateTime);
  long long msecs = std::llround(fraction * static_cast<double>(kMsecsPerDay));
  if (msecs >= kMsecsPerDay || msecs < 0) msecs = 0;
  return static_cast<int>(msecs);
}

QString TimeText(double dateTime, const QLocale& locale) {
  return locale.toString(QTime::fromMSecsSinceStartOfDay(TimeOfDayMsecs(dateTime)),
                         LongTimeFormat(locale));
}

void ApplyDashRule(TTimeTexts& texts) {
  if (texts[0] == texts[1]) {
    texts[0] = texts[1] = texts[2] = kNoEventText;
  }
  if (texts[3] == texts[4]) {
    texts[3] = texts[4] = kNoEventText;
  }
}

QString CycleText(long double moonCycleValue) {
  return HalfEvenInteger(moonCycleValue * 100.0L) + QLatin1Char('%');
}

QString DistanceText(long double kilometres) {
  return HalfEvenInteger(kilometres) + QStringLiteral(" km");
}

}  // namespace selvane
