#!/usr/bin/python3
"""Runs check_layers.py and check_format.py on small trees in a temporary
folder: a sound tree passes, and each tree with one fault fails, naming the
file, the line and the rule."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
LAYERS = os.path.join(HERE, "check_layers.py")
FORMAT = os.path.join(HERE, "check_format.py")
OPTIONS = argparse.Namespace(clang_format="clang-format", qt_headers="", style="")

ROOMS = """# bottom first
base core
ui widgets
low both
high both
"""

# A sound tree: every include runs downward, core files include core files.
FILES = {
    "base/plain.h": "#pragma once\n\n#include <QString>\n",
    "base/config.h.in": "#pragma once\n",
    "ui/seam.h": "#pragma once\n\n#include <QWidget>\n",
    "low/model.h": '#pragma once\n\n#include "base/config.h"\n#include "base/plain.h"\n',
    "low/model.cpp": '#include "low/model.h"\n\n#include "parts.h"\n',
    "low/parts.h": "#pragma once\n\n#include <QByteArray>\n",
    "low/view.cpp": '#include "low/model.h"\n#include "ui/seam.h"\n\n#include <QLabel>\n',
    "high/window.h": '#pragma once\n\n#include "high/parts/pane.h"\n',
    "high/window.cpp": '#include "low/model.h"\n#include "ui/seam.h"\n',
    "high/parts/pane.h": '#pragma once\n\n#include "frame.h"\n',
    "high/parts/frame.h": "#pragma once\n",
    "high/parts/pane.cpp": '#include "high/parts/pane.h"\n\n#include "moc_pane.cpp"\n',
}
CORE = ["base/plain.h", "low/model.h", "low/model.cpp", "low/parts.h"]
WIDGETS = ["ui/seam.h", "low/view.cpp", "high/window.h", "high/window.cpp"]
WIDGETS += ["high/parts/pane.h", "high/parts/frame.h", "high/parts/pane.cpp"]


class TreeCase(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="hb-structure-")
        self.src = os.path.join(self.dir, "src")
        for rel, text in FILES.items():
            self.write(rel, text)
        self.write("rooms.txt", ROOMS)
        self.core = list(CORE)
        self.widgets = list(WIDGETS)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def write(self, rel, text):
        path = os.path.join(self.src, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def append(self, rel, text):
        with open(os.path.join(self.src, rel), "a", encoding="utf-8") as f:
            f.write(text)

    def run_layers(self):
        lists = []
        for name, files in (("core", self.core), ("widgets", self.widgets)):
            path = os.path.join(self.dir, name + ".txt")
            with open(path, "w", encoding="utf-8") as f:
                # As CMake writes them: absolute paths, and files outside src/.
                f.write("/elsewhere/build/mocs_compilation.cpp\n")
                f.writelines(os.path.join(self.src, rel) + "\n" for rel in files)
            lists.append(path)
        command = [sys.executable, LAYERS, "--src", self.src]
        command += ["--rooms", os.path.join(self.src, "rooms.txt")]
        command += ["--core-sources", lists[0], "--widgets-sources", lists[1]]
        if OPTIONS.qt_headers:
            command += ["--qt-headers", OPTIONS.qt_headers]
        return subprocess.run(command, capture_output=True, text=True)


class LayerChecks(TreeCase):
    def test_sound_tree_passes(self):
        run = self.run_layers()
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("base < ui < low < high", run.stdout)

    # (what is broken, file, text appended, words the message must hold)
    FAULTS = [
        (
            "include of a room above",
            "low/model.h",
            '#include "high/window.h"\n',
            ['src/low/model.h:5: low/ includes "high/window.h", but high/ lies above low/'],
        ),
        (
            "include of a folder that is not a room",
            "high/window.cpp",
            '#include "nowhere/thing.h"\n',
            ["src/high/window.cpp:3:", "'nowhere' is not a room listed in src/rooms.txt"],
        ),
        (
            "include of a missing header",
            "high/window.cpp",
            '#include "low/gone.h"\n',
            ['src/high/window.cpp:3: includes "low/gone.h", which is not in src/'],
        ),
        (
            "include of a missing header of the own folder",
            "low/model.cpp",
            '#include "gone.h"\n',
            ['src/low/model.cpp:4: includes "gone.h", which is not in src/low/'],
        ),
        (
            "include through ..",
            "low/model.cpp",
            '#include "../high/window.cpp"\n',
            ["src/low/model.cpp:4:", "through '..'"],
        ),
        (
            "core file including a widgets file of a room below",
            "low/model.cpp",
            '#include "ui/seam.h"\n',
            ['src/low/model.cpp:4: "ui/seam.h" is not part of harbelune_core'],
        ),
        (
            "core file including a widgets file of its own room",
            "low/model.h",
            '#include "low/view.cpp"\n',
            ['src/low/model.h:5: "low/view.cpp" is not part of harbelune_core'],
        ),
        (
            "core file including a module header of Qt Widgets",
            "low/parts.h",
            "#include <QtWidgets/QLabel>\n",
            ["src/low/parts.h:4: includes <QtWidgets/QLabel>, a header of Qt's widget side"],
        ),
        (
            "core file including QScintilla",
            "base/plain.h",
            "#include <Qsci/qsciscintilla.h>\n",
            ["src/base/plain.h:4: includes <Qsci/qsciscintilla.h>"],
        ),
        (
            "angle-bracket include of a room above",
            "base/plain.h",
            "#include <low/model.h>\n",
            ['src/base/plain.h:4: base/ includes "low/model.h", but low/ lies above base/'],
        ),
    ]

    def test_each_fault_is_named(self):
        for what, rel, text, words in self.FAULTS:
            with self.subTest(what):
                self.tearDown()
                self.setUp()
                self.append(rel, text)
                run = self.run_layers()
                self.assertEqual(run.returncode, 1, what)
                for word in words:
                    self.assertIn(word, run.stderr)
                self.assertIn("1 include rule(s) broken", run.stderr)

    def test_bare_widgets_header_in_core_file(self):
        if not OPTIONS.qt_headers:
            self.skipTest("no Qt header folder given")
        self.append("low/model.cpp", "#include <QPushButton>\n")
        run = self.run_layers()
        self.assertEqual(run.returncode, 1)
        self.assertIn("src/low/model.cpp:4: includes <QPushButton>, a header of Qt's", run.stderr)

    def test_widgets_header_in_widgets_file_is_fine(self):
        self.append("high/window.cpp", "#include <QPushButton>\n#include <Qsci/qsciscintilla.h>\n")
        run = self.run_layers()
        self.assertEqual(run.returncode, 0, run.stderr)

    def test_folder_missing_from_rooms_file(self):
        self.write("extra/thing.h", "#pragma once\n")
        run = self.run_layers()
        self.assertEqual(run.returncode, 1)
        self.assertIn("src/rooms.txt: src/extra/ is not listed", run.stderr)

    def test_room_without_folder(self):
        self.write("rooms.txt", ROOMS + "ghost both\n")
        run = self.run_layers()
        self.assertEqual(run.returncode, 1)
        self.assertIn("room 'ghost' has no folder src/ghost/", run.stderr)

    def test_library_not_allowed_for_room(self):
        self.core.append("ui/seam.h")
        self.widgets.remove("ui/seam.h")
        run = self.run_layers()
        self.assertEqual(run.returncode, 1)
        self.assertIn("src/ui/seam.h: in harbelune_core, but ui is a widgets room", run.stderr)

    def test_bad_rooms_line(self):
        self.write("rooms.txt", ROOMS + "high core\nstray\n")
        run = self.run_layers()
        self.assertEqual(run.returncode, 1)
        self.assertIn("src/rooms.txt:6: room 'high' is listed twice", run.stderr)
        self.assertIn("src/rooms.txt:7: expected '<room> core|widgets|both'", run.stderr)


class FormatChecks(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="hb-format-")
        shutil.copy(OPTIONS.style, os.path.join(self.dir, ".clang-format"))
        os.makedirs(os.path.join(self.dir, "src", "low"))
        self.write("src/low/good.h", "#pragma once\n\nint Answer();\n")
        good_cpp = '#include "low/good.h"\n\nint Answer()\n{\n    return 42;\n}\n'
        self.write("src/low/good.cpp", good_cpp)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def write(self, rel, text):
        with open(os.path.join(self.dir, rel), "w", encoding="utf-8") as f:
            f.write(text)

    def run_format(self, program=None):
        command = [sys.executable, FORMAT, "--root", self.dir]
        command += ["--clang-format", program or OPTIONS.clang_format, "src"]
        return subprocess.run(command, capture_output=True, text=True)

    def test_formatted_tree_passes(self):
        run = self.run_format()
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("2 files formatted", run.stdout)

    def test_badly_formatted_files_are_named(self):
        good_cpp = '#include "low/good.h"\n\nint Answer()\n'
        cases = [
            ("indent", "src/low/good.cpp", good_cpp + "{\n  return 42;\n}\n", 4),
            ("include order", "src/low/good.h", "#pragma once\n\n#include <b>\n#include <a>\n", 3),
            ("brace", "src/low/good.cpp", good_cpp.rstrip("\n") + " {\n    return 42;\n}\n", 3),
        ]
        for what, rel, text, line in cases:
            with self.subTest(what):
                self.tearDown()
                self.setUp()
                self.write(rel, text)
                run = self.run_format()
                self.assertEqual(run.returncode, 1, what)
                self.assertIn(f"{rel}:{line}: not formatted as .clang-format says", run.stderr)
                self.assertIn(f"(run: clang-format -i {rel})", run.stderr)
                self.assertIn("1 file(s) differ", run.stderr)

    def test_missing_program_fails(self):
        run = self.run_format("no-such-clang-format")
        self.assertEqual(run.returncode, 1)
        self.assertIn("no-such-clang-format: not found", run.stderr)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--clang-format", default="clang-format")
    parser.add_argument("--qt-headers", default="")
    parser.add_argument("--clang-format-style", required=True, help="the .clang-format to use")
    args, rest = parser.parse_known_args()
    OPTIONS.clang_format = args.clang_format
    OPTIONS.qt_headers = args.qt_headers
    OPTIONS.style = args.clang_format_style
    unittest.main(argv=[sys.argv[0], "-v", *rest])


if __name__ == "__main__":
    main()
