// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for `selvane` behind the menu launcher: opens the real window in
// the folder the launcher chose, with every message recorded instead of
// shown, reports what the window started with, presses "Sauvegarder les
// param." and reports the file before and after. Then it does the same in an
// empty folder, for the window's own defaults. One "key=value" line each.
#include <cstdio>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include "calendar/ZDCal.h"
#include "app/Form1.h"
#include "app/Widgets.h"

using app::TForm1;
using calendar::dowMonday;

namespace {

QStringList messages;

void Put(const char* key, const QString& value) {
  std::printf("%s=%s\n", key, value.toUtf8().constData());
}

QByteArray ReadPrefs() {
  QFile file(QStringLiteral("ovpref.ini"));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Line ends shown, so that the report stays one line.
QString Shown(const QByteArray& bytes) {
  return QString::fromLatin1(bytes)
      .replace(QStringLiteral("\r"), QStringLiteral("\\r"))
      .replace(QStringLiteral("\n"), QStringLiteral("\\n"));
}

// The window in the current folder: its start, then a save.
void Probe(const char* prefix) {
  const auto key = [prefix](const char* name) { return QByteArray(prefix) + name; };
  messages.clear();
  const QByteArray before = ReadPrefs();
  TForm1 form;
  Put(key("start_messages"), messages.join(QLatin1Char('|')));
  Put(key("zone_hours"), QString::number(form.ZoneHours));
  Put(key("zone_index"), QString::number(TForm1::SelectedIndex(form.ListBox3)));
  Put(key("place"), QStringLiteral("%1 %2 %3 %4")
                        .arg(TForm1::SelectedIndex(form.ListLat1))
                        .arg(TForm1::SelectedIndex(form.ListLat2))
                        .arg(TForm1::SelectedIndex(form.ListLong1))
                        .arg(TForm1::SelectedIndex(form.ListLong2)));
  Put(key("boxes"), QStringLiteral("%1%2%3%4")
                        .arg(int(form.Checksommar->isChecked()))
                        .arg(int(form.Check05->isChecked()))
                        .arg(int(form.Checkfiske->isChecked()))
                        .arg(int(form.CheckStart->isChecked())));
  Put(key("monday_first"), QString::number(int(form.ZDCalendar->StartOfWeek() == dowMonday)));
  Put(key("display_form"), QString::number(form.RadioGroup1->ItemIndex()));
  messages.clear();
  form.ButtonSparaClick();
  Put(key("save_messages"), messages.join(QLatin1Char('|')));
  Put(key("file_before"), Shown(before));
  Put(key("file_after"), Shown(ReadPrefs()));
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TForm1::MessageFunction = [](const QString& text) { messages << text; };
  TForm1::LaunchFunction = [](const QString&, const QString&) {};
  TForm1::LinkFunction = [](const QString&) {};

  Put("folder", QDir::currentPath());
  Probe("");
  QTemporaryDir empty;
  if (!empty.isValid() || !QDir::setCurrent(empty.path())) return 2;
  Probe("empty_");
  return 0;
}
