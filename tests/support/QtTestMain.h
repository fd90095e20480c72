// SPDX-License-Identifier: GPL-3.0-or-later
// The body of a Qt test program's main(). QtTestMain.cpp's main() calls it;
// a program with needs of its own writes its main() around it instead.
#pragma once

namespace selvane::test {

// Qt under the offscreen platform unless QT_QPA_PLATFORM says otherwise, the
// window's display name, times in the C locale's fixed 24-hour form; then
// every test.
int RunQtTests(int argc, char** argv);

}  // namespace selvane::test
