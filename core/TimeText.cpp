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
  // The locale's format, and whether it is the plain "HH:mm:ss" in the ASCII
  // digits, kept for the last locale a thread asked with: working the format
  // out and handing it to QLocale costs more than the rest of a day's
  // figures, and QLocale's formatting takes a lock that all the threads of
  // the almanac share.
  struct Known {
    explicit Known(const QLocale& l)
        : locale(l),
          format(LongTimeFormat(l)),
          plain(format == QLatin1String("HH:mm:ss") && l.zeroDigit() == QLatin1String("0")) {}
    QLocale locale;
    QString format;
    bool plain;
  };
  static thread_local Known known(locale);
  if (!(known.locale == locale)) known = Known(locale);
  const int msecs = TimeOfDayMsecs(dateTime);
  if (!known.plain) return locale.toString(QTime::fromMSecsSinceStartOfDay(msecs), known.format);
  const int seconds = msecs / 1000;
  const int parts[3] = {seconds / 3600, seconds / 60 % 60, seconds % 60};
  QString text(8, Qt::Uninitialized);
  QChar* out = text.data();
  for (int i = 0; i < 3; ++i) {
    if (i > 0) *out++ = QLatin1Char(':');
    *out++ = QLatin1Char(char('0' + parts[i] / 10));
    *out++ = QLatin1Char(char('0' + parts[i] % 10));
  }
  return text;
}

QString CycleText(long double moonCycleValue) {
  return HalfEvenInteger(moonCycleValue * 100.0L) + QLatin1Char('%');
}

QString DistanceText(long double kilometres) {
  return HalfEvenInteger(kilometres) + QStringLiteral(" km");
}

}  // namespace core
