// SPDX-License-Identifier: GPL-3.0-or-later
// A window test in its own empty current directory, with the clock fixed and
// every message and launch recorded instead of shown or started.
#pragma once

#include <QDir>
#include <QFile>
#include <QPair>
#include <QStringList>

#include "calendar/DateTime.h"
#include "tests/support/WindowFixture.h"

namespace hardening {

class WindowTest : public support::WindowFixture {
 protected:
  // One window at a time: the one before is gone before the next is made.
  app::TForm1& Create() {
    form_.reset();
    return WindowFixture::Create();
  }
};

}  // namespace hardening
