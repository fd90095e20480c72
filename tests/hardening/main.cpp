#include <cstdlib>

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// The soak tests ask LeakSanitizer mid-run; fontconfig keeps a cache entry
// there that only its own clean-up at exit would free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Selvane 3.3"));
  QLocale::setDefault(QLocale::c());
  return RUN_ALL_TESTS();
}
