#!/usr/bin/python3
"""Checks that every .cpp and .h file under the given folders is formatted as
clang-format formats it with the repository's .clang-format.

Fails naming each file and its first differing line, and the command that
formats it.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

SUFFIXES = (".cpp", ".h")
VIOLATION = re.compile(r"^(.+?):(\d+):\d+: (?:error|warning): code should be clang-formatted")


def sources(root, folders):
    for top in folders:
        base = os.path.join(root, top)
        for folder, dirs, files in os.walk(base):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), root)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", required=True, help="the repository (holding .clang-format)")
    parser.add_argument("--clang-format", default="clang-format", help="the program to run")
    parser.add_argument("folders", nargs="+", help="folders under the root to check")
    args = parser.parse_args()

    program = shutil.which(args.clang_format)
    if not program:
        print(
            f"{args.clang_format}: not found; install it (Debian: apt-get install clang-format)",
            file=sys.stderr,
        )
        return 1
    root = os.path.abspath(args.root)
    if not os.path.isfile(os.path.join(root, ".clang-format")):
        print(f"{root}: no .clang-format here", file=sys.stderr)
        return 1
    files = list(sources(root, args.folders))
    if not files:
        print(f"no .cpp or .h file under {', '.join(args.folders)}", file=sys.stderr)
        return 1

    first_line = {}
    failed = False
    # A few hundred names at a time keep the command line short.
    for start in range(0, len(files), 200):
        chunk = files[start : start + 200]
        run = subprocess.run(
            [program, "--dry-run", "-Werror", "--style=file", *chunk],
            cwd=root,
            capture_output=True,
            text=True,
        )
        if run.returncode == 0:
            continue
        failed = True
        for line in run.stderr.splitlines():
            match = VIOLATION.match(line)
            if match:
                first_line.setdefault(match.group(1), int(match.group(2)))
        if not first_line:
            print(run.stderr, file=sys.stderr, end="")

    if not failed:
        print(f"{len(files)} files formatted as .clang-format says")
        return 0
    for name in sorted(first_line):
        print(
            f"{name}:{first_line[name]}: not formatted as .clang-format says "
            f"(run: clang-format -i {name})",
            file=sys.stderr,
        )
    print(f"{len(first_line)} file(s) differ from clang-format's output", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
