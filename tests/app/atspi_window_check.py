# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the running window through the AT-SPI bus, as a screen reader does.

Run on a display of its own with a private session bus, for example
    xvfb-run -a dbus-run-session -- python3 atspi_window_check.py path/to/selvane
It starts the program in a scratch home and folder, finds it on the bus,
reads the six times with their captions (through the labelled-by relation),
optionally the calendar's selected date, counts the focusable objects and
pictures without a name (there must be none), and ends the program through
its "Sortie" button's press action.
"""

import argparse
import datetime
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

CAPTIONS = [
    "Lever de la lune:",
    "Lune au plus haut:",
    "Coucher de la lune:",
    "Lever du soleil:",
    "Soleil au plus haut:",
    "Coucher du soleil:",
]
TIME = re.compile(r"^\d\d:\d\d:\d\d$")
NO_EVENT = "aucun"
PHASE = re.compile(
    r"^(Nouvelle lune|Premier croissant|Premier quartier|Lune gibbeuse croissante|"
    r"Pleine lune|Lune gibbeuse décroissante|Dernier quartier|Dernier croissant), \d+ %$"
)
PREFS = ["59", "-18", "1", "12", "0", "0", "0", "00", "00", "0", "0", "0"]
MONTHS = ["janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août",
          "septembre", "octobre", "novembre", "décembre"]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def find_app(process, seconds=30.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if process.poll() is not None:
            return None
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == "selvane":
                for frame in app:
                    if frame is not None and frame.childCount > 40:
                        check(frame.getRoleName() == "frame",
                              f"the window is a {frame.getRoleName()!r}, not a frame")
                        return frame
        time.sleep(0.2)
    return None


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def states(node):
    return node.getState()


def labelled_by(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            for i in range(relation.getNTargets()):
                names.append(relation.getTarget(i).name)
    return names


def read_times(objects):
    """Caption -> value, read through each value's labelled-by relation."""
    read = {}
    for node in objects:
        if node.getRoleName() != "label":
            continue
        for caption in labelled_by(node):
            read.setdefault(caption, node.name)
    for caption in CAPTIONS:
        value = read.get(caption)
        check(value is not None, f"no value labelled by {caption!r}")
        if value is None:
            continue
        print(f"{caption} {value}")
        check(bool(TIME.match(value)) or value == NO_EVENT,
              f"{caption!r} reads {value!r}, not a time")
    return read


def read_selected_date(objects, days):
    tables = [n for n in objects if n.getRoleName() == "table"]
    check(len(tables) == 1, f"{len(tables)} calendar tables")
    if not tables:
        return
    table = tables[0]
    selected = [c for c in walk(table)
                if c is not table and states(c).contains(pyatspi.STATE_SELECTED)]
    check(len(selected) == 1, f"{len(selected)} selected calendar cells")
    if not selected:
        return
    name = selected[0].name
    print("Date choisie :", name)
    words = [f"{day.day} {MONTHS[day.month - 1]} {day.year}" for day in days]
    check(any(w in name for w in words), f"the selected cell reads {name!r}, not today {words}")


def count_unnamed(objects):
    unnamed = []
    for node in objects:
        role = node.getRoleName()
        focusable = states(node).contains(pyatspi.STATE_FOCUSABLE)
        if (focusable or role == "image") and not node.name.strip():
            unnamed.append(f"{role} (index {node.getIndexInParent()}, parent {node.parent.name!r})")
    print("unnamed focusable objects and pictures:", len(unnamed))
    for line in unnamed:
        print("  ", line)
    check(not unnamed, f"{len(unnamed)} unnamed focusable objects or pictures")


def press_exit(frame):
    for node in frame:
        if node is not None and node.getRoleName() == "push button" and node.name == "Sortie":
            action = node.queryAction()
            for i in range(action.nActions):
                if action.getName(i) == "Press":
                    action.doAction(i)
                    return True
    return False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--calendar", action="store_true",
                        help="also read the selected date from the calendar's table")
    args = parser.parse_args()

    home = tempfile.mkdtemp(prefix="selvane-atspi-")
    runtime = os.path.join(home, "run")
    os.mkdir(runtime, 0o700)
    with open(os.path.join(home, "ovpref.ini"), "w", newline="") as prefs:
        prefs.write("\r\n".join(PREFS) + "\r\n")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_RUNTIME_DIR=runtime, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_QPA_PLATFORM="xcb", LANG="fr_FR.UTF-8")
    for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
        env.pop(name, None)
    # The program's today: the day it starts on, or the next one at midnight.
    started = datetime.date.today()
    process = subprocess.Popen([args.program], cwd=home, env=env)
    try:
        frame = find_app(process)
        check(frame is not None, "the window is not on the AT-SPI bus")
        if frame is None:
            return 1
        # The phase picture shows from the animation's first step on.
        end = time.monotonic() + 20
        while True:
            objects = list(walk(frame))
            phases = [n.name for n in objects if n.getRoleName() == "image"
                      and PHASE.match(n.name) and states(n).contains(pyatspi.STATE_SHOWING)]
            if phases or time.monotonic() > end:
                break
            time.sleep(0.2)
        print("objects in the window:", len(objects))
        read_times(objects)
        check(len(phases) == 1, f"{len(phases)} phase pictures showing with a phase name")
        if phases:
            print("Image de la phase :", phases[0])
        if args.calendar:
            read_selected_date(objects, {started, datetime.date.today()})
        count_unnamed(objects)
        check(press_exit(frame), "no Sortie button with a press action")
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            check(False, "Sortie did not end the program")
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        shutil.rmtree(home, ignore_errors=True)
    print("ok" if not failures else f"{len(failures)} failures")
    return 0 if not failures else 1


if __name__ == "__main__":
    sys.exit(main())
