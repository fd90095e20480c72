// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry: the application, its title, icon and font, the main window.
#include <cstdio>
#include <cstring>

#include <QApplication>
#include <QFont>
#include <QThreadPool>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "core/WindowLanguage.h"
#include "app/Form1.h"
#include "app/FormPictures.h"
#include "app/Program.h"
#include "app/Translation.h"
#include "app/TrayWatch.h"

namespace {

bool IsSetNonEmpty(const char* name) { return !qEnvironmentVariableIsEmpty(name); }

// Qt finds no platform without a display and aborts with a message about
// reinstalling; over ssh the user needs to hear that the window wants a
// graphical session. A platform named by QT_QPA_PLATFORM or -platform
// (offscreen, for the tests) needs none.
bool HasSomewhereToShow(int argc, char* argv[]) {
  if (IsSetNonEmpty("DISPLAY") || IsSetNonEmpty("WAYLAND_DISPLAY") ||
      IsSetNonEmpty("QT_QPA_PLATFORM"))
    return true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
      return true;
  }
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!HasSomewhereToShow(argc, argv)) {
    std::fputs(
        "selvane: no graphical display (DISPLAY or WAYLAND_DISPLAY is not set); "
        "the almanac selvane-almanac works without one\n",
        stderr);
    return 1;
  }
#ifdef __GLIBC__
  // Pictures of a few hundred kilobytes come and go (a phase picture is
  // unpacked for each step of the animation). glibc would raise its limit
  // for mapping such blocks on their own after the first was freed and then
  // keep them in a heap that does not shrink; a fixed limit returns each to
  // the system when it goes.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  // Each thread that allocates would get a heap of its own (the picture
  // thread of the start, Qt's event reader and pool threads), kept for the
  // program's life though those threads allocate little or have ended: one
  // heap for all.
  mallopt(M_ARENA_MAX, 1);
#endif
  // On X11 each frame handed over in shared memory comes back as an event
  // when the server is done with it: with the dot's bars moving ten times a
  // second that doubles the program's wake-ups. The frames are small; the
  // socket carries them as fast.
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
  // Qt 6 always scales; keep fractional ratios (1.5) as they are, since
  // the pictures are rendered for the exact ratio.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  QApplication application(argc, argv);
  // French unless the user's locale asks for English; before the window,
  // whose texts and dates take their language when they are made.
  app::UseWindowLanguage(core::WindowLanguage());
  // Qt converts and scales the large pictures of the start on its pool's
  // threads; once they are drawn, those threads have nothing more to do and
  // should not keep their stacks for the default half minute.
  QThreadPool::globalInstance()->setExpiryTimeout(1000);
  app::PrepareFirstFrame();
  app::StartReachingSessionBus();
  QApplication::setApplicationDisplayName(QString::fromUtf8(app::TForm1::kCaption));
  // The base name of selvane.desktop: Wayland finds the icon through it.
  QGuiApplication::setDesktopFileName(QStringLiteral("selvane"));
  QApplication::setWindowIcon(app::WindowIcon());
  QApplication::setQuitOnLastWindowClosed(false);  // hiding to the tray is no end
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  QApplication::setFont(font);

  const int status = app::RunProgram();
  app::EndReachingSessionBus();
  app::EndPreparing();
  return status;
}
