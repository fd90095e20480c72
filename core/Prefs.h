// The twelve preference lines (the hidden memo Memospara) and the
// preferences file "ovpref.ini" that holds them, one line per text line,
// each ended by CR LF, single-byte characters.
#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace selvane {

inline constexpr const char* kPrefsFileName = "ovpref.ini";

inline const QString kLoadErrorText = QStringLiteral("An error occurred while loading preferences");
inline const QString kSaveDoneText = QStringLiteral("Modifications enregistrées");
inline const QString kSaveErrorText =
    QStringLiteral("Une erreur s´est produite, ne peut pas enregistrer les paramètres");

// Line numbers.
enum TPrefLine : int {
  plLatDegrees = 0,
  plLongDegrees = 1,
  plZoneWhole = 2,
  plZoneIndex = 3,
  plSummerTime = 4,
  plFishing = 5,
  plHalfHour = 6,
  plLatHundredths = 7,
  plLongHundredths = 8,
  plWeekStart = 9,
  plStartHidden = 10,
  plDisplayForm = 11,
  plCount = 12,
};

// Integer of a preference line: an optional minus sign and decimal digits,
// nothing else (no blanks, no plus sign, no trailing text), within int range.
std::optional<int> StrictInt(const QString& text);

// The report of a line that is no integer.
QString ConversionErrorText(const QString& text);

// Lines read as integers at start-up: 0 to 4, 7 and 8.
bool IsNumericLine(int line);

class TMemospara {
 public:
  // Holds the design defaults.
  TMemospara();

  static const QStringList& Defaults();
  // Integer of the default line (0 for a line without a numeric default).
  static int DefaultInt(int line);

  int Count() const { return lines_.size(); }
  const QStringList& Lines() const { return lines_; }
  // A line the list does not hold reads as the empty text.
  QString Line(int line) const;
  // Replaces one line; a line beyond the end is added, with empty lines
  // before it, so that a setting is never dropped.
  void SetLine(int line, const QString& text);
  // Integer of a numeric line, or its default when it is no integer.
  int IntOrDefault(int line) const;

  // Replaces the whole list by the file's lines, however many. On any
  // failure (missing, a directory, unreadable, absurdly large) the list is
  // left as it was and false is returned.
  bool LoadFromFile(const QString& path);
  // Writes every line followed by CR LF, replacing the file atomically: a
  // failed save leaves the old file as it was.
  bool SaveToFile(const QString& path) const;

 private:
  QStringList lines_;
};

}  // namespace selvane
