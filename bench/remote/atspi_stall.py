#!/usr/bin/python3
"""Longest event-loop block of the remote pane, seen from outside over AT-SPI.

Runs remote_stall_probe --serve (a shown window with the remote pane that
keeps refreshing a 100,000-entry folder from a local pyftpdlib server and
sorting it) under a virtual X server and a private D-Bus session with the
accessibility bus, and polls the window every 5 ms with a D-Bus call that only
the window's event loop can answer (the extents of a label). The largest gap
between two answers while a refresh and its sorts run is the longest time the
window could not answer: what a screen reader or a click would have waited.

    /usr/bin/python3 bench/remote/atspi_stall.py <build>/bench/remote/remote_stall_probe [refreshes]
"""

import os
import subprocess
import sys
import threading
import time

POLL = 0.005


def outer(argv):
    env = dict(os.environ, HB_ATSPI_INNER="1")
    cmd = ["dbus-run-session", "--", "xvfb-run", "-a", "-s", "-screen 0 1280x1024x24",
           "/usr/bin/python3", os.path.abspath(__file__)] + argv[1:]
    return subprocess.call(cmd, env=env)


def find_label(obj, depth=0):
    """The probe's tick label: its accessible name is a counter."""
    if obj is None or depth > 12:
        return None
    try:
        if obj.name.isdigit():
            return obj
        for i in range(obj.childCount):
            found = find_label(obj.getChildAtIndex(i), depth + 1)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def inner(argv):
    probe = argv[1]
    refreshes = int(argv[2]) if len(argv) > 2 else 3
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
               QT_QPA_PLATFORM="xcb")
    app = subprocess.Popen([probe, "--serve"], stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, env=env, text=True, bufsize=1)
    state = {"ready": False, "phase": None, "ended": 0, "lines": []}
    lock = threading.Lock()

    def read_output():
        for line in app.stdout:
            line = line.strip()
            with lock:
                state["lines"].append(line)
                if line == "READY":
                    state["ready"] = True
                elif line.endswith(" START"):
                    state["phase"] = line.split()[1]
                elif " END " in line:
                    state["phase"] = None
                    state["ended"] += 1

    threading.Thread(target=read_output, daemon=True).start()
    try:
        deadline = time.time() + 180
        while not state["ready"]:
            if app.poll() is not None or time.time() > deadline:
                print("the probe did not start")
                return 1
            time.sleep(0.1)

        import pyatspi  # after the bus is up

        label = None
        deadline = time.time() + 30
        while label is None and time.time() < deadline:
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                a = desktop.getChildAtIndex(i)
                if a is not None and a.name == "remote_stall_probe":
                    label = find_label(a)
            if label is None:
                time.sleep(0.5)
        if label is None:
            print("the probe's window is not on the accessibility bus")
            return 1
        component = label.queryComponent()

        worst = {}      # refresh number -> largest gap (s)
        idle_worst = 0.0
        last = None
        polls = 0
        while True:
            with lock:
                ended = state["ended"]
            if ended >= refreshes:
                break
            start = time.monotonic()
            component.getExtents(pyatspi.DESKTOP_COORDS)  # answered by the window's loop
            now = time.monotonic()
            polls += 1
            with lock:
                phase = state["phase"]
            if last is not None:
                gap = now - last
                if phase is not None:
                    worst[phase] = max(worst.get(phase, 0.0), gap)
                else:
                    idle_worst = max(idle_worst, gap)
            last = now
            rest = POLL - (time.monotonic() - start)
            if rest > 0:
                time.sleep(rest)

        with lock:
            for line in state["lines"]:
                if " END " in line:
                    print("probe:", line)
        for phase in sorted(worst, key=int):
            print("refresh %s (LIST, parse, fill, two sorts): longest gap between "
                  "AT-SPI answers %.1f ms" % (phase, worst[phase] * 1000))
        print("between refreshes: longest gap %.1f ms (poll every %.0f ms, %d polls)"
              % (idle_worst * 1000, POLL * 1000, polls))
        if worst:
            print("LONGEST GAP DURING REFRESHES: %.1f ms" % (max(worst.values()) * 1000))
        return 0
    finally:
        app.terminate()
        try:
            app.wait(10)
        except subprocess.TimeoutExpired:
            app.kill()
        bus.terminate()


if __name__ == "__main__":
    if os.environ.get("HB_ATSPI_INNER"):
        sys.exit(inner(sys.argv))
    sys.exit(outer(sys.argv))
