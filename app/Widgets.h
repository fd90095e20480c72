// Small components of the main window that Qt does not have in the form the
// window's handlers expect: a timer whose setters compare first, a picture
// with pointer events, a radio group whose index runs its handler, a link
// label, and the notification-area icon.
#pragma once

#include <functional>

#include <QButtonGroup>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class QSystemTrayIcon;
class QMenu;

// A timer whose interval and enabled state change only on a real change (a
// change starts the count afresh); QTimer::setInterval restarts even for the
// same value.
class TTimer : public QObject {
 public:
  TTimer(int intervalMs, bool enabled, QObject* parent = nullptr);

  int Interval() const { return interval_; }
  bool Enabled() const { return enabled_; }
  void SetInterval(int ms);
  void SetEnabled(bool on);

  std::function<void()> OnTimer;

 private:
  QTimer timer_;
  int interval_;
  bool enabled_;
};

// A picture with the pointer events of the window's picture components; a
// picture without a pixmap is a transparent hit area. Coordinates are local
// pixels.
class TImage : public QLabel {
 public:
  explicit TImage(QWidget* parent = nullptr);

  std::function<void(int x, int y)> OnMouseDown;
  std::function<void(int x, int y)> OnMouseMove;
  std::function<void(int x, int y)> OnMouseUp;
  std::function<void()> OnClick;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool pressed_ = false;
};

// A radio group: setting its index from code runs OnClick as a user's choice
// does, when the index changes.
class TRadioGroup : public QGroupBox {
 public:
  TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

  int ItemIndex() const;
  void SetItemIndex(int index);

  std::function<void()> OnClick;

 private:
  QButtonGroup group_;
};

// A text label that hands its address (or its caption when the address is
// empty) to the window's link function on a click.
class TUrlLabel : public QLabel {
 public:
  explicit TUrlLabel(QWidget* parent = nullptr);

  QString URL;
  std::function<void(const QString& address)> OnOpen;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// The notification-area icon. Writing Icon copies the picture but does not
// update an icon already shown; IconVisible adds or removes the icon. Where
// no notification area exists nothing is shown, but the state is kept.
class TTrayIcon : public QObject {
 public:
  explicit TTrayIcon(QObject* parent = nullptr);
  ~TTrayIcon() override;

  const QIcon& Icon() const { return icon_; }
  void SetIcon(const QIcon& icon) { icon_ = icon; }
  bool IconVisible() const { return visible_; }
  void SetIconVisible(bool on);
  QString Hint;
  QMenu* PopupMenu = nullptr;

  // The icon as the notification area shows it (null while hidden or where
  // there is none).
  QIcon ShownIcon() const;

 private:
  QIcon icon_;
  bool visible_ = false;
  QSystemTrayIcon* tray_ = nullptr;
};
