// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/QtTestMain.h"

#if defined(__SANITIZE_ADDRESS__)
// The soak tests ask LeakSanitizer mid-run; fontconfig keeps a cache entry
// there that only its own clean-up at exit would free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

int main(int argc, char** argv) { return selvane::test::RunQtTests(argc, argv); }
