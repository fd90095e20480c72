// Program entry: the application, its title and font, the main window.
#include <QApplication>
#include <QFont>

#include "app/Form1.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QString::fromUtf8(TForm1::kCaption));
  QApplication::setQuitOnLastWindowClosed(false);  // hiding to the tray is no end
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  QApplication::setFont(font);

  TForm1 form;
  QObject::connect(&form, &TForm1::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
  form.show();
  return QApplication::exec();
}
