// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Components.h"

#include <algorithm>
#include <utility>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QWidget>

#include "app/FormPictures.h"
#include "app/Widgets.h"

namespace app {

namespace {

// A new component under its design name at its design place.
template <typename Widget, typename... Args>
Widget* Placed(const char* name, const QRect& geometry, Args&&... args) {
  auto* widget = new Widget(std::forward<Args>(args)...);
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(geometry);
  return widget;
}

}  // namespace

QLabel* MakeLabel(QWidget* parent, const char* name, int x, int y, const QString& text, bool bold,
                  const QColor& color, int pixelSize) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  QFont font = label->font();
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  label->setFont(font);
  SetTextColor(label, color);
  label->setContentsMargins(0, 0, 0, 0);
  label->move(x, y);
  FitToText(label);
  return label;
}

const QFontMetrics& MetricsOf(const QFont& font) {
  // The window uses a handful of fonts; each QFontMetrics made anew would
  // look its font engine up again.
  static QHash<QFont, QFontMetrics> metrics;
  // Fonts go before the application's font engines do.
  static const bool cleared = [] {
    qAddPostRoutine([] { metrics.clear(); });
    return true;
  }();
  Q_UNUSED(cleared);
  auto found = metrics.constFind(font);
  if (found == metrics.constEnd()) {
    if (metrics.size() >= 64) metrics.clear();
    found = metrics.insert(font, QFontMetrics(font));
  }
  return *found;
}

void FitToText(QLabel* label) {
  const QFontMetrics& metrics = MetricsOf(label->font());
  const QSize size(std::max(1, metrics.horizontalAdvance(label->text())), metrics.height());
  label->resize(size);
}

void AlignRight(QLabel* label, int right) {
  FitToText(label);
  label->move(right - label->width(), label->y());
}

QListWidget* MakeList(QWidget* parent, const char* name, const QRect& geometry,
                      const QStringList& entries) {
  auto* list = Placed<QListWidget>(name, geometry, parent);
  list->setUniformItemSizes(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QFont font = list->font();
  font.setPixelSize(kFontPx);
  list->setFont(font);
  list->setFrameShape(QFrame::Box);
  list->setLineWidth(1);
  // All the entries join at once (one insertion for the view rather than one
  // per entry: the year list has 1 400). Their height follows unannounced:
  // the view has laid nothing out yet and reads it when it does. Entries of
  // uniform size are all laid out at the size of one of them (Qt takes the
  // last), so the first and the last say it for all.
  list->addItems(entries);
  const QSignalBlocker quiet(list->model());
  if (list->count() > 0) {
    list->item(0)->setSizeHint(QSize(0, kEntryHeight));
    list->item(list->count() - 1)->setSizeHint(QSize(0, kEntryHeight));
  }
  return list;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QRect& geometry,
                        const QString& caption) {
  auto* box = Placed<QCheckBox>(name, geometry, caption, parent);
  // A button fills its ground with the Button role and writes with ButtonText.
  box->setAutoFillBackground(true);
  QPalette palette = box->palette();
  for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button}) {
    palette.setColor(role, Qt::black);
  }
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText}) {
    palette.setColor(role, Qt::white);
  }
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  box->setPalette(palette);
  QFont font = box->font();
  font.setPixelSize(kFontPx);
  font.setBold(true);
  box->setFont(font);
  return box;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QRect& geometry,
                        const QString& caption) {
  return Placed<QPushButton>(name, geometry, caption, parent);
}

QWidget* MakePanel(QWidget* parent, const char* name, const QRect& geometry) {
  return Placed<QWidget>(name, geometry, parent);
}

void FillBackground(QWidget* widget, const QColor& color) {
  widget->setAutoFillBackground(true);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, color);
  widget->setPalette(palette);
}

void SetTextColor(QWidget* widget, const QColor& color) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, color);
  widget->setPalette(palette);
}

TImage* MakeImage(QWidget* parent, const char* name, const QRect& geometry, bool shown,
                  TDrawn drawn) {
  auto* image = Placed<TImage>(name, geometry, parent);
  if (drawn == TDrawn::Now) image->setPixmap(Picture(QString::fromLatin1(name)));
  if (drawn == TDrawn::AfterFirstFrame) HoldPending(image, true);
  image->setVisible(shown);
  return image;
}

}  // namespace app
