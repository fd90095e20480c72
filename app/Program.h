// SPDX-License-Identifier: GPL-3.0-or-later
// The program's run: one program per preferences folder, the window, the
// event loop until the window closes.
#pragma once

namespace app {

// Runs the window in the current directory and returns the exit status. A
// start while another program runs in the same folder asks that one to
// show its window and returns 0 at once; a start that cannot take the
// folder's guard (no private folder for it, another user's files there, a
// full folder) says why and returns 1 rather than risk a second program; a
// window that closes during its own start-up (the relaunch inside a message
// box) returns 0 without entering the event loop. Needs the QApplication.
int RunProgram();

}  // namespace app
