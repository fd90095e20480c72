// SPDX-License-Identifier: GPL-3.0-or-later
// Alone in its object file, so that the linker takes it from the library only
// for a program without a main() of its own.
#include "tests/support/QtTestMain.h"

int main(int argc, char** argv) { return selvane::test::RunQtTests(argc, argv); }
