#!/usr/bin/python3
"""First use of the installed desktop program, as a new user meets it.

Installs the build into a temporary prefix, starts the installed zendrik on
its own Xvfb screen with a fresh home and no puzzle server named, closes the
About box, and presses New, then Easy with the download box ticked as it
comes. The puzzle must come from the program's own local server (the bank in
the fresh home counts it as served) within a few seconds of start. Then the
child server must be gone within 2 s after the program closes, and again
after a second run is killed with SIGKILL.

    first_use.py BUILD_DIR
"""

import os
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "storm"))
from storm import Screen, start_xvfb, stop  # noqa: E402

# From start to the laid puzzle: the server starts in the background, the
# About box comes after a second, and the first 9x9 Easy is made on demand.
FIRST_PUZZLE_SECONDS = 15
GONE_SECONDS = 2


def wait_for(condition, seconds, step=0.05):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(step)
    return condition()


def children(pid):
    """Process ids whose parent is pid."""
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % name) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == pid:
            found.append(int(name))
    return found


def alive(pid):
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def server_child(program):
    """The zendrik-server child of the program, once it runs."""
    for child in children(program.pid):
        try:
            with open("/proc/%d/cmdline" % child, "rb") as cmdline:
                if os.path.basename(cmdline.read().split(b"\0")[0]) == b"zendrik-server":
                    return child
        except OSError:
            pass
    return None


def window_titled(screen, title):
    for window, x, y, width, height, _ in screen.windows():
        try:
            name = window.get_full_text_property(screen.display.intern_atom("_NET_WM_NAME")) or window.get_wm_name()
        except Exception:  # a window gone between the look and the read
            continue
        if name == title:
            return window, x, y, width, height
    return None


def click(screen, x, y):
    screen.move(x, y)
    screen.button(1, True)
    screen.button(1, False)


def served_puzzles(bank):
    if not os.path.exists(bank):
        return 0
    try:
        with sqlite3.connect("file:%s?mode=ro" % bank, uri=True, timeout=5) as connection:
            return connection.execute("SELECT COALESCE(SUM(served), 0) FROM puzzles WHERE size = 9").fetchone()[0]
    except sqlite3.Error:
        return 0


def start_program(prefix, home, screen_name):
    environment = {
        "PATH": "/usr/bin:/bin",
        "HOME": home,
        "DISPLAY": screen_name,
        "QT_QPA_PLATFORM": "xcb",
        "XDG_RUNTIME_DIR": os.path.join(home, "runtime"),
        "LANG": "C.UTF-8",
    }
    os.makedirs(environment["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
    log = open(os.path.join(home, "zendrik.log"), "a")
    return subprocess.Popen([os.path.join(prefix, "bin", "zendrik")], env=environment, stdout=log, stderr=log)


def main():
    with tempfile.TemporaryDirectory(prefix="zendrik-first-use-") as work:
        return first_use(sys.argv[1], work)


def first_use(build, work):
    prefix, home = os.path.join(work, "prefix"), os.path.join(work, "home")
    os.makedirs(home)
    subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True, stdout=subprocess.DEVNULL)
    failures = []
    xvfb, screen_name = start_xvfb(work)
    program = None
    try:
        screen = Screen(screen_name)
        started = time.monotonic()
        program = start_program(prefix, home, screen_name)
        child = wait_for(lambda: server_child(program), 5)
        if not child:
            failures.append("no zendrik-server child within 5 s of start")

        about = wait_for(lambda: window_titled(screen, "Tavlora - About Us"), 10)
        if not about:
            raise RuntimeError("the About box did not come")
        screen.focus(about[0])
        screen.key("Escape")
        main_window = wait_for(lambda: window_titled(screen, "Tavlora - Generator"), 5)
        if not main_window or not wait_for(lambda: not window_titled(screen, "Tavlora - About Us"), 5):
            raise RuntimeError("the About box did not close")
        _, x, y, width, height = main_window
        # New: 16, 24 in the 72-pixel strip at the bottom, 105 x 33.
        click(screen, x + 16 + 52, y + height - 72 + 24 + 16)
        dialog = wait_for(lambda: window_titled(screen, "New Sudoku Puzzle"), 5)
        if not dialog:
            raise RuntimeError("the new puzzle dialog did not open")
        # Easy: 8, 8, 97 x 25; the download box is ticked as the dialog comes.
        click(screen, dialog[1] + 8 + 48, dialog[2] + 8 + 12)
        bank = os.path.join(home, ".local", "share", "zendrik", "bank.sqlite")
        if wait_for(lambda: served_puzzles(bank) > 0, FIRST_PUZZLE_SECONDS - (time.monotonic() - started), 0.2):
            print("first_use: the first 9x9 Easy came from the local server %.1f s after start"
                  % (time.monotonic() - started))
        else:
            failures.append("no puzzle served by the local server within %d s of start" % FIRST_PUZZLE_SECONDS)
        if window_titled(screen, "Zendrik"):
            failures.append("a message box came instead of the puzzle")

        # Closing: the dialog, then the main window, as a window manager would.
        screen.close(dialog[0])
        wait_for(lambda: not window_titled(screen, "New Sudoku Puzzle"), 5)
        screen.close(main_window[0])
        try:
            program.wait(10)
        except subprocess.TimeoutExpired:
            failures.append("the program did not end when its window closed")
        if child and wait_for(lambda: not alive(child), GONE_SECONDS):
            print("first_use: the server ended with the program")
        elif child:
            failures.append("zendrik-server still runs %d s after the program closed" % GONE_SECONDS)
            os.kill(child, signal.SIGKILL)

        # Killed: nothing of the program runs to stop the server.
        program = start_program(prefix, home, screen_name)
        child = wait_for(lambda: server_child(program), 5)
        if child:
            program.send_signal(signal.SIGKILL)
            program.wait()
            if wait_for(lambda: not alive(child), GONE_SECONDS):
                print("first_use: the server ended after the program was killed")
            else:
                failures.append("zendrik-server still runs %d s after the program was killed" % GONE_SECONDS)
                os.kill(child, signal.SIGKILL)
        else:
            failures.append("no zendrik-server child in the second run")
    finally:
        if program is not None:
            stop(program)
        stop(xvfb)
    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
