// SPDX-License-Identifier: GPL-3.0-or-later
// The builders of the main window's components: each makes one component
// under its design name at its design place, with the window's font, colours
// and frame, so that every Form1 file builds its components alike.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>

class QCheckBox;
class QFont;
class QFontMetrics;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

namespace app {

class TImage;

// The window's font size, in pixels.
constexpr int kFontPx = 11;
// The height of an entry of a list.
constexpr int kEntryHeight = 13;

// The metrics of a font, made once per font and kept (main thread only).
const QFontMetrics& MetricsOf(const QFont& font);

// A label at (x, y) sized to its text.
QLabel* MakeLabel(QWidget* parent, const char* name, int x, int y, const QString& text,
                  bool bold = true, const QColor& color = Qt::white, int pixelSize = kFontPx);
// Sizes a label to its text at its current top-left corner.
void FitToText(QLabel* label);
// Keeps a label's right edge at `right` after its text changes.
void AlignRight(QLabel* label, int right);

// A framed single-choice list of 13-pixel rows without a horizontal bar.
QListWidget* MakeList(QWidget* parent, const char* name, const QRect& geometry,
                      const QStringList& entries);
// A check box with black background and bold white text.
QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QRect& geometry,
                        const QString& caption);
QPushButton* MakeButton(QWidget* parent, const char* name, const QRect& geometry,
                        const QString& caption);

// A plain container; FillBackground gives it (or any widget) a ground of
// its own.
QWidget* MakePanel(QWidget* parent, const char* name, const QRect& geometry);
void FillBackground(QWidget* widget, const QColor& color);
// The colour a label's (or any widget's) text is written in.
void SetTextColor(QWidget* widget, const QColor& color);

// When a picture component gets its picture: at once, just after the
// window's first frame (out of sight until then), or never (a frame only).
enum class TDrawn { Now, AfterFirstFrame, Never };
// The one factory of picture components: named after its picture.
TImage* MakeImage(QWidget* parent, const char* name, const QRect& geometry, bool shown = true,
                  TDrawn drawn = TDrawn::Now);

}  // namespace app
