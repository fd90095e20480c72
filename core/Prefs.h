// SPDX-License-Identifier: GPL-3.0-or-later
// The twelve preference lines (the hidden memo Memospara) and the
// preferences file "ovpref.ini" that holds them, one line per text line,
// each ended by CR LF, single-byte characters.
#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace core {

inline constexpr const char* kPrefsFileName = "ovpref.ini";

// A preferences file is a few dozen bytes in twelve lines; a file past
// either bound is no preferences file, and reading it whole would only stall
// the start. The line bound keeps the list's own cost (some fifty bytes a
// line) to a few megabytes, well under the bytes' own.
inline constexpr qint64 kMaxPrefsBytes = 16 * 1024 * 1024;
inline constexpr qsizetype kMaxPrefsLines = 128 * 1024;

// The messages of the load and the save, as written; the window shows them
// through PrefsText, in its language.
inline const QString kLoadErrorText = QString::fromUtf8(QT_TRANSLATE_NOOP(
    "core::Prefs", "Une erreur s'est produite lors du chargement des paramètres"));
inline const QString kSaveDoneText =
    QString::fromUtf8(QT_TRANSLATE_NOOP("core::Prefs", "Modifications enregistrées"));
inline const QString kSaveErrorText = QString::fromUtf8(QT_TRANSLATE_NOOP(
    "core::Prefs", "Une erreur s´est produite, ne peut pas enregistrer les paramètres"));
// One of the three messages above in the language of the installed
// translation.
QString PrefsText(const QString& message);

// Why a load failed.
enum TLoadFailure : int {
  lfNone = 0,
  lfCannotRead,   // missing, not permitted or a read error; errno tells which
  lfNotRegular,   // a directory, FIFO, socket or device
  lfTooLarge,     // more bytes or lines than the bounds above
  lfForeignLink,  // a link of another user in a shared sticky folder, not followed
};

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

  // Replaces the whole list by the file's lines, however many within the
  // bounds. Only a regular file is read, and nothing waits on the path (a
  // FIFO with no writer is refused, not waited for), and a link that another
  // user planted in a shared folder is not followed. On any failure the list
  // is left as it was, false is returned and `failure`, when given, says why.
  bool LoadFromFile(const QString& path, TLoadFailure* failure = nullptr);
  // Writes every line followed by CR LF, replacing the file atomically: a
  // failed save leaves the old file as it was. Lines that the load would
  // refuse (past the bounds once written) are not written at all; nor is a
  // file reached through a link that another user planted in a shared folder.
  // After a save, temporary files left beside the file by an earlier save
  // that was killed before its rename are removed, and nothing else.
  bool SaveToFile(const QString& path) const;

 private:
  QStringList lines_;
};

}  // namespace core
