// SPDX-License-Identifier: GPL-3.0-or-later
// Tool tips: the zone entries that the list cuts off, what a click on each
// picture button and on the two approximately-equal pictures does, and what
// each time label shows.
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>

#include "app/Components.h"
#include "app/Form1.h"

namespace app {

namespace {

// Room an entry has in its list: the list less its frame, the vertical
// scroll bar and the item's own margins on both sides.
int EntryRoom(const QListWidget* list) {
  constexpr int kItemMargins = 2 * 3;
  return list->width() - 2 * list->frameWidth() - list->verticalScrollBar()->sizeHint().width() -
         kItemMargins;
}

}  // namespace

void TForm1::CreateToolTips() {
  const QFontMetrics& metrics = app::MetricsOf(ListBox3->font());
  const int room = EntryRoom(ListBox3);
  for (int row = 0; row < ListBox3->count(); ++row) {
    QListWidgetItem* item = ListBox3->item(row);
    if (metrics.horizontalAdvance(item->text()) > room) item->setToolTip(item->text().trimmed());
  }

  const QString weekStart = tr("Commencer la semaine le dimanche ou le lundi");
  // The push buttons lie over their picture buttons: the pointer meets the
  // push button, so both carry the tip.
  const struct {
    QPushButton* button;
    TImage* picture;
    QString tip;
  } commands[] = {
      {Button3, exitknapp, tr("Fermer Selvane")},
      {Button2, hideknapp, tr("Réduire la fenêtre vers l'icône de la lune")},
      {ButtonSpara, saveknapp, tr("Enregistrer le lieu, le fuseau et les options dans ovpref.ini")},
      {Buttonweek, changeknapp, weekStart},
      {ButtonHelpknapp, helpknapp, tr("Afficher ou masquer l'aide")},
  };
  for (const auto& command : commands) {
    command.button->setToolTip(command.tip);
    command.picture->setToolTip(command.tip);
  }
  Imagestrack2->setToolTip(weekStart);
  Imagedstrack->setToolTip(weekStart);
}

QString TForm1::TimeLabelTip(std::size_t kind, core::TTimePrecision precision,
                             const QString& secondText, core::TSkyStatus status) {
  using core::TSkyStatus;
  const bool sky = precision == core::TTimePrecision::Sky;
  QStringList lines{sky ? tr("Calcul précis du ciel") : tr("Calcul de la fenêtre")};
  static const char* const kSecond[] = {QT_TR_NOOP("Deuxième lever"),
                                        QT_TR_NOOP("Deuxième coucher"),
                                        QT_TR_NOOP("Deuxième passage au plus haut")};
  if (!secondText.isEmpty()) lines << tr("%1 : %2").arg(tr(kSecond[kind % 3]), secondText);
  // Only the sky tells a body that stays up or down from a day without the
  // event.
  if (sky && (status == TSkyStatus::AlwaysAbove || status == TSkyStatus::AlwaysBelow)) {
    const bool above = status == TSkyStatus::AlwaysAbove;
    if (kind < 3) {
      lines << (above ? tr("Ce jour-là, la lune est toujours levée")
                      : tr("Ce jour-là, la lune est toujours couchée"));
    } else {
      lines << (above ? tr("Ce jour-là, le soleil est toujours levé")
                      : tr("Ce jour-là, le soleil est toujours couché"));
    }
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace app
