#!/usr/bin/python3
"""Every .ts file is complete: no unfinished, vanished or obsolete entry, and
every text the sources hand to tr() or translate() has its entry.

lupdate reads the sources into a copy of each .ts file; the copy must hold
exactly the messages of the committed file. A difference names the texts
that are missing (run `make translations`, then translate them) or left over.
"""
import argparse
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path


def messages(path):
    """(context, source, comment) -> (translation, type) of every message."""
    found = {}
    for context in ET.parse(path).getroot().iter('context'):
        name = context.findtext('name') or ''
        for message in context.iter('message'):
            key = (name, message.findtext('source') or '', message.findtext('comment') or '')
            translation = message.find('translation')
            kind = translation.get('type', '') if translation is not None else 'missing'
            text = ''.join(translation.itertext()) if translation is not None else ''
            if message.get('numerus') == 'yes' and translation is not None:
                text = '|'.join(n.text or '' for n in translation.iter('numerusform'))
            found[key] = (text, kind)
    return found


def check(ts_file, lupdate, src):
    problems = []
    committed = messages(ts_file)
    for (context, source, _), (text, kind) in committed.items():
        if kind:
            problems.append(f'{ts_file.name}: {kind} entry in {context}: {source!r}')
        elif not text.strip() and source.strip():
            problems.append(f'{ts_file.name}: empty translation in {context}: {source!r}')
    with tempfile.TemporaryDirectory() as folder:
        copy = Path(folder) / ts_file.name
        shutil.copy(ts_file, copy)
        run = subprocess.run([lupdate, '-no-obsolete', '-locations', 'none', '-recursive',
                              str(src), '-ts', str(copy)], capture_output=True, text=True)
        if run.returncode != 0:
            return problems + [f'lupdate failed: {run.stderr.strip()}']
        fresh = messages(copy)
    for key in sorted(set(fresh) - set(committed)):
        problems.append(f'{ts_file.name}: no entry for {key[0]}: {key[1]!r}')
    for key in sorted(set(committed) - set(fresh)):
        problems.append(f'{ts_file.name}: entry no source has any more, {key[0]}: {key[1]!r}')
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--lupdate', required=True)
    parser.add_argument('--src', required=True, type=Path)
    parser.add_argument('ts_files', nargs='+', type=Path)
    args = parser.parse_args()
    problems = []
    for ts_file in args.ts_files:
        problems += check(ts_file, args.lupdate, args.src)
    for problem in problems:
        print(problem)
    if problems:
        print(f'{len(problems)} problem(s); `make translations` brings the .ts files up to date')
        return 1
    print(f'{len(args.ts_files)} translation file(s) complete')
    return 0


if __name__ == '__main__':
    sys.exit(main())
