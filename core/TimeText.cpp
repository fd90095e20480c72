// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TimeText.h"

#include <cmath>

#include <QTime>

#include "calendar/DateTime.h"

namespace core {

namespace {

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
    if (c == QLatin1Char('\''))
      quoted = !quoted;
    else if (!quoted && c.toLower() == wanted)
      return true;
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

int TimeOfDayMsecs(double dateTime) { return calendar::ClockMsecs(dateTime); }

QString TimeText(double dateTime, const QLocale& locale) {
  return locale.toString(QTime::fromMSecsSinceStartOfDay(TimeOfDayMsecs(dateTime)),
                         LongTimeFormat(locale));
}

QString CycleText(long double moonCycleValue) {
  return HalfEvenInteger(moonCycleValue * 100.0L) + QLatin1Char('%');
}

QString DistanceText(long double kilometres) {
  return HalfEvenInteger(kilometres) + QStringLiteral(" km");
}

}  // namespace core
