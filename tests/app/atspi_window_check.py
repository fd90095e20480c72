# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the running window through the AT-SPI bus, as a screen reader does.

Run on a display of its own with a private session bus, for example
    tests/support/with-xvfb.sh dbus-run-session -- python3 atspi_window_check.py path/to/selvane
It starts the program in a scratch home and folder, finds it on the bus,
reads the six times with their captions (through the labelled-by relation),
optionally the calendar's selected date, counts the focusable objects and
pictures without a name (there must be none), and ends the program through
its "Sortie" button's press action or, with --keyboard, through the tray
icon's menu opened by the menu key, after driving the map by keys.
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


def related(node, kind):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == kind:
            for i in range(relation.getNTargets()):
                names.append(relation.getTarget(i).name)
    return names


def labelled_by(node):
    return related(node, pyatspi.RELATION_LABELLED_BY)


def read_times(objects):
    """Caption -> value, read through each value's labelled-by relation."""
    read = {}
    for node in objects:
        if node.getRoleName() != "label":
            continue
        for caption in labelled_by(node):
            read.setdefault(caption, node.name)
    label_for = {node.name: related(node, pyatspi.RELATION_LABEL_FOR)
                 for node in objects if node.getRoleName() == "label"}
    for caption in CAPTIONS:
        value = read.get(caption)
        check(value is not None, f"no value labelled by {caption!r}")
        if value is None:
            continue
        check(label_for.get(caption) == [value], f"{caption!r} is no label for {value!r}")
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


def key(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *names], check=True)


def wait_for(condition, seconds=5.0):
    end = time.monotonic() + seconds
    while True:
        value = condition()
        if value or time.monotonic() > end:
            return value
        time.sleep(0.1)


def controls(frame):
    """The window's controls, without the rows and cells of its lists and tables."""
    for node in frame:
        if node is None:
            continue
        yield node
        if node.getRoleName() not in ("list", "table"):
            yield from (child for child in node if child is not None)


def focused(frame):
    for node in controls(frame):
        if states(node).contains(pyatspi.STATE_FOCUSED):
            return node
    return None


def value_labelled(frame, caption):
    for node in frame:
        if node is not None and node.getRoleName() == "label" and caption in labelled_by(node):
            return node.name
    return None


def drive_map_by_keys(frame):
    """Tab to the map, one press of Shift+Up and Enter: ten degrees north."""
    subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Selvane", "windowfocus"],
                   check=False)
    for _ in range(40):
        node = focused(frame)
        if node is not None and node.getRoleName() == "image" and node.name.startswith("Carte"):
            break
        before = node
        key("Tab")
        wait_for(lambda: focused(frame) != before, 2)
    else:
        check(False, "Tab never reached the map")
        return
    print("Focus :", focused(frame).name)
    place = value_labelled(frame, "Décimales, degrés")
    lat = int(re.match(r"(\d+)°N", place).group(1))
    key("shift+Up", "Return")
    moved = wait_for(lambda: value_labelled(frame, "Décimales, degrés") != place)
    now = value_labelled(frame, "Décimales, degrés")
    print(f"Shift+Haut, Entrée : {place} -> {now}")
    check(moved and now.startswith(f"{lat + 10}°N"), f"the map's keys moved {place!r} to {now!r}")


def exit_through_tray_menu(process):
    """The menu key opens the tray icon's menu; its last item ends the program."""
    key("Menu")
    # The keys after it go to the menu once it is open: the program reads them
    # in order.
    key("Up", "Return")
    try:
        process.wait(timeout=10)
        return True
    except subprocess.TimeoutExpired:
        return False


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
    parser.add_argument("--keyboard", action="store_true",
                        help="also drive the map by keys and end through the tray menu, "
                             "with xdotool's key presses")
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
        if args.keyboard:
            drive_map_by_keys(frame)
            check(exit_through_tray_menu(process), "the tray menu's Sortie did not end the program")
        else:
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
