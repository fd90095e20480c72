// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window takes its pictures from: the one place to switch the
// picture source, and the one place that knows the screen's pixel ratio.
#pragma once

#include <functional>

#include <QIcon>
#include <QPixmap>
#include <QString>

class QLabel;
class QWidget;

namespace app {

class TImage;

// The picture of a component by its name ("Image13", "Image29", "map",
// "prick", "exitimg2", ...), rendered for the application's device pixel
// ratio; a null pixmap for a component without one.
QPixmap Picture(const QString& componentName);
// The same, rendered for the given device pixel ratio.
QPixmap Picture(const QString& componentName, qreal devicePixelRatio);
// The tray phase icon TrayIcon<n>, n = 1..28: one QIcon with a pixmap per
// size, from which the notification area takes the one for its pixel size.
QIcon TrayPicture(int n);
// The window and application icon, multi-size as well, up to the largest
// size a window or tray icon is shown at.
QIcon WindowIcon();

// Draws the first frame's pictures that have no text, and reads the icon, on
// a thread of their own while the window is being built (for the
// application's pixel ratio); EndPreparing waits for that thread, before the
// application object goes.
void PrepareFirstFrame();
void EndPreparing();

// The background Image29: a picture component that paints the background
// from its packed rows instead of holding it whole.
TImage* MakeBackground(QWidget* parent);

// A component whose picture the first frame does not show holds a black
// stand-in of the picture's size until its picture is drawn: by
// DrawPending when it is needed, or, with `soon`, one turn of the event loop
// after the window's first frame.
void HoldPending(QLabel* label, bool soon = false);
bool IsPending(const QLabel* label);
// Replaces a pending label's stand-in by its picture, drawn at the stand-in's
// ratio; returns whether it drew.
bool DrawPending(QLabel* label);
// Gives a picture that is held elsewhere (a phase picture, held packed) back:
// the label holds a stand-in again until DrawPending.
void ReleasePicture(QLabel* label);
// Draws and holds such a picture at the label's ratio without showing it.
void PreparePicture(const QLabel* label);

// Runs `work` in the event loop's turn after `window` has painted its first
// frame; at once if it has.
void AfterFirstFrame(QWidget* window, std::function<void()> work);

// Keeps the pictures of `window`'s labels (the labels named after a picture
// component) at the window's own device pixel ratio: re-renders them when the
// window is shown, moves to a screen of another ratio or the ratio changes.
// Labels without a pixmap are left alone.
void FollowDevicePixelRatio(QWidget* window);
// Re-renders those pictures now for `devicePixelRatio` (a pending one gets a
// stand-in for that ratio); returns how many were replaced.
int RenderPicturesAt(QWidget* window, qreal devicePixelRatio);
}  // namespace app
