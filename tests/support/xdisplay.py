#!/usr/bin/python3
"""Runs a test on an X display of its own: Xvfb on a free display number and
openbox on it, so that windows are mapped, focused and stacked as on a
desktop. Exits with 77 (the test's SKIP_RETURN_CODE) and says why when the
display cannot be started; otherwise with the test's own exit code."""

import os
import select
import shutil
import subprocess
import sys
import time

SKIP = 77


def skip(why):
    print("SKIP: no X display for this test: " + why, flush=True)
    sys.exit(SKIP)


def start_server():
    if not shutil.which("Xvfb"):
        skip("Xvfb is not installed (package xvfb)")
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
         "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 15
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        ready, _, _ = select.select([read_end], [], [], 0.2)
        if ready:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        if server.poll() is not None:
            break
    os.close(read_end)
    if not number.strip().isdigit():
        server.kill()
        _, errors = server.communicate()
        skip("Xvfb did not start: " + errors.decode(errors="replace").strip()[-400:])
    return server, ":" + number.decode().strip()


def wait_for_window_manager(env, manager):
    """openbox is running once it has set _NET_SUPPORTING_WM_CHECK on the root."""
    deadline = time.monotonic() + 15
    while time.monotonic() < deadline:
        if manager.poll() is not None:
            return False
        probe = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                               capture_output=True, text=True)
        if "window id" in probe.stdout:
            return True
        time.sleep(0.1)
    return False


def main():
    server, display = start_server()
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
    env.pop("WAYLAND_DISPLAY", None)
    manager = None
    try:
        if not shutil.which("openbox"):
            sys.exit("FAILED: openbox is not installed (package openbox)")
        manager = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not wait_for_window_manager(env, manager):
            sys.exit("FAILED: openbox did not start on " + display)
        return subprocess.run(sys.argv[1:], env=env).returncode
    finally:
        for process in (manager, server):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()


if __name__ == "__main__":
    sys.exit(main())
