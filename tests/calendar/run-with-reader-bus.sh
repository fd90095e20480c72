#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Qt test program as a screen reader would meet it: under a private X
# server and a private session bus on which the accessibility bus is
# started, so that Qt's bridge turns on and sends its events.
set -eu
for tool in Xvfb dbus-run-session dbus-send; do
  command -v "$tool" >/dev/null || { echo "missing $tool (tools/install-deps.sh test)" >&2; exit 1; }
done
runtime=$(mktemp -d "${TMPDIR:-/tmp}/selvane-readerbus.XXXXXX")
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export SELVANE_REQUIRE_READER_BUS=1
"$(dirname "$0")/../support/with-xvfb.sh" dbus-run-session -- sh -c '
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress >/dev/null
  "$@"' sh "$@"
