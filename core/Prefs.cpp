#include "core/Prefs.h"

#include <limits>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace selvane {

namespace {
// A preferences file is a few dozen bytes; anything this large is not one,
// and reading it whole would only stall the start.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
// Length of a bad line quoted in a report.
constexpr int kMaxQuoted = 40;
}  // namespace

std::optional<int> StrictInt(const QString& text) {
  int pos = 0;
  const bool negative = text.startsWith(QLatin1Char('-'));
  if (negative) pos = 1;
  if (pos >= text.size()) return std::nullopt;
  long long value = 0;
  for (; pos < text.size(); ++pos) {
    const char16_t c = text.at(pos).unicode();
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
    if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

QString ConversionErrorText(const QString& text) {
  QString quoted = text.left(kMaxQuoted);
  if (text.size() > kMaxQuoted) quoted += QStringLiteral("…");
  // Control bytes of a damaged file would only garble the box.
  for (QChar& c : quoted) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QChar(u'?');
  }
  return QStringLiteral("'%1' is not a valid integer value").arg(quoted);
}

bool IsNumericLine(int line) {
  return (line >= plLatDegrees && line <= plSummerTime) || line == plLatHundredths ||
         line == plLongHundredths;
}

TMemospara::TMemospara() : lines_(Defaults()) {}

const QStringList& TMemospara::Defaults() {
  static const QStringList defaults = {
      QStringLiteral("59"), QStringLiteral("-18"), QStringLiteral("1"),  QStringLiteral("12"),
      QStringLiteral("0"),  QStringLiteral("0"),   QStringLiteral("0"),  QStringLiteral("00"),
      QStringLiteral("00"), QStringLiteral("0"),   QStringLiteral("0"),  QStringLiteral("0"),
  };
  return defaults;
}

int TMemospara::DefaultInt(int line) {
  if (line < 0 || line >= Defaults().size()) return 0;
  return StrictInt(Defaults().at(line)).value_or(0);
}

QString TMemospara::Line(int line) const {
  if (line < 0 || line >= lines_.size()) return QString();
  return lines_.at(line);
}

void TMemospara::SetLine(int line, const QString& text) {
  if (line < 0) return;
  while (lines_.size() <= line) lines_.append(QString());
  lines_[line] = text;
}

int TMemospara::IntOrDefault(int line) const {
  return StrictInt(Line(line)).value_or(DefaultInt(line));
}

bool TMemospara::LoadFromFile(const QString& path) {
  if (QFileInfo(path).isDir()) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray data = file.read(kMaxFileBytes + 1);
  if (file.error() != QFileDevice::NoError || data.size() > kMaxFileBytes) return false;

  // CR LF, a lone LF and a lone CR each end a line; a last line without an
  // ending still counts.
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < data.size(); ++i) {
    const char c = data.at(i);
    if (c != '\r' && c != '\n') continue;
    lines.append(QString::fromLatin1(data.constData() + start, i - start));
    if (c == '\r' && i + 1 < data.size() && data.at(i + 1) == '\n') ++i;
    start = i + 1;
  }
  if (start < data.size()) lines.append(QString::fromLatin1(data.constData() + start, data.size() - start));
  lines_ = lines;
  return true;
}

bool TMemospara::SaveToFile(const QString& path) const {
  QByteArray data;
  for (const QString& line : lines_) {
    data += line.toLatin1();
    data += "\r\n";
  }
  QSaveFile file(path);
  // Unbuffered, so that a failing write is seen here and not lost in the
  // flush at commit time, which would rename a short file into place.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  if (file.write(data) != data.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace selvane
