// SPDX-License-Identifier: GPL-3.0-or-later
// What the first frame does not show is built just after it: the help
// panel, the notice line with its links, and the tool tips.
#include <QLabel>
#include <QList>

#include "app/Form1.h"
#include "app/FormPictures.h"
#include "app/pictures/Pictures.h"

namespace app {

void TForm1::DeferUnseenParts() {
  app::AfterFirstFrame(this, [this] { FinishBuilding(); });
}

void TForm1::FinishBuilding() {
  if (finished_) return;
  finished_ = true;
  pictures::ForgetIconFilesReadAhead();

  CreateNoticeAndLinks();
  QList<QWidget*> notice;
  for (QObject* child : children()) {
    if (auto* widget = qobject_cast<QWidget*>(child);
        widget &&
        (widget == Label10 || widget == Label15 || widget == UrlLabel2 || widget == UrlLabel1 ||
         widget == UrlLabel3 || widget == Label3 || widget == Label42))
      notice << widget;
  }
  // In the stacking order the notice has among the window's components, just
  // beneath the phase symbols that were made after it; in the order it made
  // for itself, its links over their lines.
  for (QWidget* widget : notice) {
    widget->stackUnder(newimg);
    widget->show();
  }

  CreateHelpPanel();
  PanelHelp->setAccessibleName(tr("Aide"));
  CreateToolTips();
  SetTabOrder();
}

}  // namespace app
