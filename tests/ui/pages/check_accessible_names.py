#!/usr/bin/python3
"""Reads the page gallery's controls from outside, through AT-SPI, as a
screen reader does, and checks that each control that shows no text of its
own (picture buttons, text fields, sliders, choices, the file list) carries
its catalog text as its accessible name, and that the sliders describe
what their position means ("10 min").

Run under a private D-Bus session on an X display:
    dbus-run-session -- python3 check_accessible_names.py korvane_page_gallery
Exit code 77 (skipped) without a display or without pyatspi.
"""

import os
import subprocess
import sys
import time

SKIP = 77

# (role as AT-SPI names it, accessible name) for the English catalog.
EXPECTED = [
    ("push button", "Move up"),
    ("push button", "Move down"),
    ("push button", "Remove"),
    ("push button", "Clear all"),
    # The file list's columns are drawn by wx itself (a generic report
    # view), which GTK offers as a scroll pane.
    ("scroll pane", "Audiobook MP3 Files"),
    ("slider", "Track Length"),
    ("slider", "Minimum Duration"),
    ("combo box", "Noise Level"),
    ("combo box", "Version"),
    ("combo box", "Track Number Format"),
    ("text", "Title"),
    ("text", "Album"),
    ("text", "Genre"),
    ("text", "Author"),
    ("text", "Comment"),
    ("combo box", "Language"),
]

# What a slider's position means, read after its name and value.
EXPECTED_DESCRIPTIONS = {
    ("slider", "Track Length"): "10 min",
    ("slider", "Minimum Duration"): "1400 ms",
}


def walk(node, found, descriptions, depth=0):
    if node is None or depth > 60:
        return
    try:
        key = (node.getRoleName(), node.name)
        found.add(key)
        descriptions[key] = node.description
        children = list(node)
    except Exception:  # a node that went away while we read it
        return
    for child in children:
        walk(child, found, descriptions, depth + 1)


def find_application(pyatspi, pid, deadline):
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                pass
        time.sleep(0.2)
    return None


def main():
    if len(sys.argv) != 2:
        print("usage: check_accessible_names.py GALLERY", file=sys.stderr)
        return 2
    if not os.environ.get("DISPLAY"):
        print("SKIP: no DISPLAY")
        return SKIP
    try:
        import pyatspi
    except ImportError:
        print("SKIP: python3-pyatspi is not installed")
        return SKIP

    env = dict(os.environ)
    env.update({"NO_AT_BRIDGE": "0", "GDK_BACKEND": "x11", "LC_ALL": "C", "ASAN_OPTIONS": "detect_leaks=0"})
    env.pop("GTK_A11Y", None)
    gallery = subprocess.Popen([sys.argv[1], "--lang", "en"], env=env, stdout=subprocess.PIPE, text=True)
    try:
        if gallery.stdout.readline().strip() != "ready":
            print("FAIL: the gallery did not start", file=sys.stderr)
            return 1
        app = find_application(pyatspi, gallery.pid, time.time() + 30)
        if app is None:
            print("FAIL: the gallery never appeared on the accessibility bus", file=sys.stderr)
            return 1
        # The tree fills in as GTK creates the accessible objects.
        deadline = time.time() + 30
        while True:
            found = set()
            descriptions = {}
            walk(app, found, descriptions)
            missing = [e for e in EXPECTED if e not in found]
            missing += [k for k, v in EXPECTED_DESCRIPTIONS.items() if descriptions.get(k) != v]
            if not missing or time.time() > deadline:
                break
            time.sleep(0.3)
        for role, name in EXPECTED:
            print("%-4s %-12s %s" % ("ok" if (role, name) not in missing else "MISS", role, name))
        for (role, name), text in EXPECTED_DESCRIPTIONS.items():
            print("%-4s %-12s %s: %r (wanted %r)" % ("ok" if descriptions.get((role, name)) == text else "MISS",
                                                      role, name, descriptions.get((role, name)), text))
        if missing:
            print("FAIL: controls without their accessible name or description; the tree holds:",
                  file=sys.stderr)
            for role, name in sorted(found):
                print("  %s %r" % (role, name), file=sys.stderr)
            return 1
        return 0
    finally:
        gallery.terminate()
        try:
            gallery.wait(timeout=10)
        except subprocess.TimeoutExpired:
            gallery.kill()


if __name__ == "__main__":
    sys.exit(main())
