// Where the window takes its pictures from: the one place to switch the
// picture source.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace form1 {
// The picture of a component by its name ("Image13", "Image29", "map",
// "prick", "exitimg2", ...); a null pixmap for a component without one.
QPixmap Picture(const QString& componentName);
// The tray phase icon TrayIcon<n>, n = 1..28.
QIcon TrayPicture(int n);
// The window and application icon.
QIcon WindowIcon();
}  // namespace form1
