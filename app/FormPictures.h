// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window takes its pictures from: the one place to switch the
// picture source, and the one place that knows the screen's pixel ratio.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

class QWidget;

namespace form1 {
// The picture of a component by its name ("Image13", "Image29", "map",
// "prick", "exitimg2", ...), rendered for the application's device pixel
// ratio; a null pixmap for a component without one.
QPixmap Picture(const QString& componentName);
// The same, rendered for the given device pixel ratio.
QPixmap Picture(const QString& componentName, qreal devicePixelRatio);
// The tray phase icon TrayIcon<n>, n = 1..28: one QIcon with a pixmap per
// size, from which the notification area takes the one for its pixel size.
QIcon TrayPicture(int n);
// The window and application icon, multi-size as well.
QIcon WindowIcon();

// Keeps the pictures of `window`'s labels (the labels named after a picture
// component) at the window's own device pixel ratio: re-renders them when the
// window is shown, moves to a screen of another ratio or the ratio changes.
// Labels without a pixmap are left alone.
void FollowDevicePixelRatio(QWidget* window);
// Re-renders those pictures now for `devicePixelRatio`; returns how many
// were replaced.
int RenderPicturesAt(QWidget* window, qreal devicePixelRatio);
}  // namespace form1
