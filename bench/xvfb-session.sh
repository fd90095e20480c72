# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the start-up and idle measurements: a private X server on a free
# display, a scratch directory with a preferences file, and cleanup on exit.
# Sourced; sets DISPLAY, work and xvfb_pid.

StartXvfb() {
  work=$(mktemp -d)
  export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
  mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$HOME"
  exec {display_fd}<> <(:)
  Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local n=""
  for _ in $(seq 100); do
    read -r -t 0.1 -u "$display_fd" n && break
  done
  [ -n "$n" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=:$n
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
  trap 'StopXvfb' EXIT
}

StopXvfb() {
  [ -n "${tray_pid:-}" ] && kill "$tray_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}

# The twelve preference lines of a place in Paris, zone +1; the second
# argument is line 10, "1" to open hidden to the tray.
WritePrefs() {
  printf '%s\r\n' 41 183 1 13 0 0 0 85 35 1 "$2" 0 >"$1/ovpref.ini"
}
