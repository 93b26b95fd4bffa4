#!/usr/bin/python3
"""Checks the include direction between the rooms of src/.

Reads the order of the rooms from the rooms file (one room a line, bottom
first, with its library: core, widgets or both) and fails, naming the file,
the line and the rule, when
- a file includes a header of a room above its own,
- a file includes a folder of src/ that the rooms file does not list, a
  header that does not exist, or a path leading out of its room ("../"),
- a file of harbelune_core includes a file that is not in harbelune_core, or a
  header of Qt's Gui, Widgets or PrintSupport modules or of QScintilla,
- a room's files are in a library its line does not allow, or a folder of
  src/ is missing from the rooms file.

The libraries' files come from lists that CMake writes (one path a line).
"""

import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
KINDS = ("core", "widgets", "both")
# Qt modules and libraries that harbelune_core does not link.
WIDGET_MODULES = ("QtGui", "QtWidgets", "QtPrintSupport", "QtOpenGL", "QtOpenGLWidgets", "Qsci")
SOURCE_SUFFIXES = (".h", ".cpp")


class Rooms:
    def __init__(self, path):
        self.path = path
        self.order = []  # bottom first
        self.kind = {}
        self.errors = []
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                text = line.split("#", 1)[0].strip()
                if not text:
                    continue
                words = text.split()
                if len(words) != 2 or words[1] not in KINDS:
                    self.errors.append(
                        f"{path}:{number}: expected '<room> core|widgets|both', found '{text}'"
                    )
                    continue
                room, kind = words
                if room in self.kind:
                    self.errors.append(f"{path}:{number}: room '{room}' is listed twice")
                    continue
                self.order.append(room)
                self.kind[room] = kind

    def level(self, room):
        return self.order.index(room)


def read_list(path, src):
    """Source paths of one library, relative to src, with forward slashes."""
    result = set()
    if not path:
        return result
    with open(path, encoding="utf-8") as f:
        for line in f:
            for entry in line.strip().split(";"):
                if not entry:
                    continue
                full = entry if os.path.isabs(entry) else os.path.join(src, entry)
                rel = os.path.relpath(os.path.normpath(full), src)
                if not rel.startswith(".."):
                    result.add(rel.replace(os.sep, "/"))
    return result


def widget_header_names(qt_headers):
    """Bare header names (<QWidget>) of the modules harbelune_core does not link."""
    names = set()
    if not qt_headers:
        return names
    for module in WIDGET_MODULES:
        folder = os.path.join(qt_headers, module)
        if os.path.isdir(folder):
            names.update(n for n in os.listdir(folder) if os.path.isfile(os.path.join(folder, n)))
    return names


def source_files(src):
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(folder, name), src).replace(os.sep, "/")


def exists_or_generated(src, rel):
    full = os.path.join(src, rel)
    return os.path.isfile(full) or os.path.isfile(full + ".in")


def check(src, rooms, core, widgets, widget_headers):
    errors = list(rooms.errors)
    shown = os.path.relpath(os.path.abspath(rooms.path), os.path.dirname(src))

    folders = sorted(
        d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)) and not d.startswith(".")
    )
    for folder in folders:
        if folder not in rooms.kind:
            errors.append(f"{shown}: src/{folder}/ is not listed; add it on the line of its level")
    for room in rooms.order:
        if room not in folders:
            errors.append(f"{shown}: room '{room}' has no folder src/{room}/")

    for rel in sorted(core | widgets):
        room = rel.split("/", 1)[0]
        kind = rooms.kind.get(room)
        if kind == "core" and rel in widgets:
            errors.append(f"src/{rel}: in harbelune_widgets, but {room} is a core room in {shown}")
        if kind == "widgets" and rel in core:
            errors.append(f"src/{rel}: in harbelune_core, but {room} is a widgets room in {shown}")

    for rel in source_files(src):
        if "/" not in rel:
            continue
        room = rel.split("/", 1)[0]
        if room not in rooms.kind:
            continue
        in_core = rel in core
        with open(os.path.join(src, rel), encoding="utf-8", errors="replace") as f:
            lines = f.readlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quote, name = match.groups()
            where = f"src/{rel}:{number}"
            first = name.split("/", 1)[0]
            if quote == '"' or first in rooms.kind:
                if ".." in name.split("/"):
                    errors.append(
                        f"{where}: includes \"{name}\" through '..'; name the room instead "
                        f'("room/file.h")'
                    )
                    continue
                if "/" not in name:
                    folder = rel.rsplit("/", 1)[0]
                    target = f"{folder}/{name}"
                    if not exists_or_generated(src, target):
                        if name.endswith(".moc") or name.startswith("moc_"):
                            continue  # written by moc into the build tree
                        errors.append(
                            f"{where}: includes \"{name}\", which is not in src/{folder}/"
                        )
                        continue
                else:
                    target = name
                    if first not in rooms.kind:
                        errors.append(
                            f"{where}: includes \"{name}\", but '{first}' is not a room "
                            f"listed in {shown}"
                        )
                        continue
                    if not exists_or_generated(src, target):
                        errors.append(f"{where}: includes \"{name}\", which is not in src/")
                        continue
                target_room = target.split("/", 1)[0]
                if rooms.level(target_room) > rooms.level(room):
                    errors.append(
                        f"{where}: {room}/ includes \"{name}\", but {target_room}/ lies above "
                        f"{room}/ in {shown}: a room includes only itself and the rooms "
                        f"below it"
                    )
                    continue
                generated = not os.path.isfile(os.path.join(src, target))
                if in_core and not generated and target not in core:
                    errors.append(
                        f"{where}: \"{name}\" is not part of harbelune_core, and this file "
                        f"is: core files include only core files"
                    )
                continue
            if in_core and (first in WIDGET_MODULES or name in widget_headers):
                errors.append(
                    f"{where}: includes <{name}>, a header of Qt's widget side; files of "
                    f"harbelune_core use only Qt Core and Network"
                )
    return errors


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--src", required=True, help="the src/ folder")
    parser.add_argument("--rooms", required=True, help="the rooms file")
    parser.add_argument("--core-sources", help="list of harbelune_core's files")
    parser.add_argument("--widgets-sources", help="list of harbelune_widgets' files")
    parser.add_argument("--qt-headers", help="Qt's header folder (holding QtWidgets/)")
    args = parser.parse_args()

    src = os.path.abspath(args.src)
    rooms = Rooms(args.rooms)
    core = read_list(args.core_sources, src)
    widgets = read_list(args.widgets_sources, src)
    if args.core_sources and not core:
        print(f"{args.core_sources}: lists no file of harbelune_core", file=sys.stderr)
        return 1
    errors = check(src, rooms, core, widgets, widget_header_names(args.qt_headers))
    for error in errors:
        print(error, file=sys.stderr)
    if errors:
        print(f"{len(errors)} include rule(s) broken", file=sys.stderr)
        return 1
    print(f"includes of {len(rooms.order)} rooms run downward: {' < '.join(rooms.order)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
