#!/usr/bin/python3
"""Installs the build into a temporary prefix (with DESTDIR, as packagers do)
and checks that every file a desktop program needs is in place, that the
desktop entry and the AppStream data validate, and that the installed
program runs."""

import gzip
import os
import re
import stat
import subprocess
import sys
import tempfile

APP_ID = "org.harbelune.Harbelune"
SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
COPYRIGHT_FORMAT = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"


def run(*command, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        sys.exit("FAILED: %s\n%s%s" % (" ".join(command), result.stdout, result.stderr))
    return result.stdout


def paragraphs(text):
    """The paragraphs of a deb822 file as lists of (field, value) pairs; a
    value keeps its continuation lines."""
    result = []
    for block in re.split(r"\n[ \t]*\n", text.strip("\n")):
        fields = []
        for line in block.split("\n"):
            if line.startswith((" ", "\t")):
                if not fields:
                    sys.exit("FAILED: copyright: a continuation line opens a paragraph: " + line)
                fields[-1] = (fields[-1][0], fields[-1][1] + "\n" + line[1:])
            elif ":" in line:
                name, value = line.split(":", 1)
                fields.append((name, value.strip()))
            else:
                sys.exit("FAILED: copyright: not a field: " + line)
        result.append(fields)
    return result


def check_copyright(path):
    """Debian's machine-readable copyright format: a header, Files paragraphs
    with a Copyright and a License each, and the text (or the common-licenses
    file) of every licence they name."""
    if stat.S_IMODE(os.stat(path).st_mode) != 0o644:
        sys.exit("FAILED: copyright mode is %o" % stat.S_IMODE(os.stat(path).st_mode))
    with open(path, encoding="utf-8") as handle:
        text = handle.read()
    if "\t" in text:
        sys.exit("FAILED: copyright holds a tab")
    header, *rest = [dict(p) for p in paragraphs(text)]
    if header.get("Format") != COPYRIGHT_FORMAT or header.get("Upstream-Name") != "Harbelune":
        sys.exit("FAILED: copyright header: %r" % header)
    files = [p for p in rest if "Files" in p]
    texts = {p["License"].split("\n", 1)[0]: p["License"] for p in rest if "Files" not in p}
    if not files or files[0]["Files"] != "*":
        sys.exit("FAILED: copyright: the first Files paragraph must cover everything")
    for paragraph in files:
        if not paragraph.get("Copyright") or not paragraph.get("License"):
            sys.exit("FAILED: copyright: Files %s lacks Copyright or License" % paragraph["Files"])
        for name in re.split(r"\s+(?:or|and)\s+", paragraph["License"].split("\n", 1)[0]):
            body = paragraph["License"] if "\n" in paragraph["License"] else texts.get(name)
            if not body or "\n" not in body:
                sys.exit("FAILED: copyright: no text for the licence " + name)
            for common in re.findall(r"/usr/share/common-licenses/[\w.+-]+", body):
                if not os.path.isfile(common):
                    sys.exit("FAILED: copyright: %s does not exist" % common)


def main():
    build_dir = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="harbelune-install-") as work:
        prefix = "/opt/harbelune-test"
        env = dict(os.environ, DESTDIR=work)
        run("cmake", "--install", build_dir, "--prefix", prefix, env=env)
        root = work + prefix
        expected = ["bin/harbelune",
                    "share/applications/%s.desktop" % APP_ID,
                    "share/metainfo/%s.metainfo.xml" % APP_ID,
                    "share/icons/hicolor/scalable/apps/%s.svg" % APP_ID,
                    "share/harbelune/templates.inc",
                    "share/man/man1/harbelune.1.gz",
                    "share/man/de/man1/harbelune.1.gz",
                    "share/doc/harbelune/copyright"]
        expected += ["share/icons/hicolor/%dx%d/apps/%s.png" % (s, s, APP_ID) for s in SIZES]
        missing = [name for name in expected if not os.path.isfile(os.path.join(root, name))]
        if missing:
            sys.exit("FAILED: not installed: " + ", ".join(missing))
        if not os.access(os.path.join(root, "bin/harbelune"), os.X_OK):
            sys.exit("FAILED: bin/harbelune is not executable")

        for size in SIZES:
            with open(os.path.join(root, "share/icons/hicolor/%dx%d/apps/%s.png"
                                   % (size, size, APP_ID)), "rb") as png:
                head = png.read(24)
            width = int.from_bytes(head[16:20], "big")
            height = int.from_bytes(head[20:24], "big")
            if head[:8] != b"\x89PNG\r\n\x1a\n" or (width, height) != (size, size):
                sys.exit("FAILED: icon %d is %dx%d" % (size, width, height))

        check_copyright(os.path.join(root, "share/doc/harbelune/copyright"))

        desktop = os.path.join(root, "share/applications/%s.desktop" % APP_ID)
        run("desktop-file-validate", desktop)
        with open(desktop, encoding="utf-8") as handle:
            entry = dict(line.rstrip("\n").split("=", 1) for line in handle if "=" in line)
        types = set(filter(None, entry["MimeType"].split(";")))
        for mime in ("text/html", "application/x-php", "text/plain", "text/css",
                     "application/javascript", "x-scheme-handler/ftp",
                     "x-scheme-handler/ftps", "x-scheme-handler/sftp"):
            if mime not in types:
                sys.exit("FAILED: MimeType lacks " + mime)
        if not entry.get("Name[de]") or "FTP-Servern" not in entry.get("Comment[de]", ""):
            sys.exit("FAILED: the desktop entry has no German Name or Comment")
        if entry["Icon"] != APP_ID or not entry["Exec"].startswith("harbelune "):
            sys.exit("FAILED: Icon or Exec: %s / %s" % (entry["Icon"], entry["Exec"]))

        metainfo = os.path.join(root, "share/metainfo/%s.metainfo.xml" % APP_ID)
        run("appstreamcli", "validate", "--no-net", metainfo)
        with open(metainfo, encoding="utf-8") as handle:
            if "@" + "PROJECT_VERSION@" in handle.read():
                sys.exit("FAILED: the metainfo version was not filled in")

        manual = run("man", "-l", "-P", "cat",
                     os.path.join(root, "share/man/man1/harbelune.1.gz"),
                     env=dict(os.environ, MANWIDTH="100")) if os.path.exists("/usr/bin/man") \
            else ""
        for word in ("--version", "--help", "ftp://", "templates.inc", "Harbelune.ini"):
            if manual and word not in manual:
                sys.exit("FAILED: the manual page does not mention " + word)

        german = run("man", "-l", "-P", "cat",
                     os.path.join(root, "share/man/de/man1/harbelune.1.gz"),
                     env=dict(os.environ, MANWIDTH="100")) if os.path.exists("/usr/bin/man") \
            else ""
        if german and "Texteditor für Dateien auf FTP- und SFTP-Servern" not in german:
            sys.exit("FAILED: the German manual page lacks its NAME line")
        with gzip.open(os.path.join(root, "share/man/de/man1/harbelune.1.gz"), "rt",
                       encoding="utf-8") as handle:
            if "harbelune \\- Texteditor für Dateien auf FTP- und SFTP-Servern" not in handle.read():
                sys.exit("FAILED: the German manual page lacks its NAME line")

        version = run(os.path.join(root, "bin/harbelune"), "--version",
                      env=dict(os.environ, QT_QPA_PLATFORM="", DISPLAY="", WAYLAND_DISPLAY=""))
        if not version.startswith("Harbelune "):
            sys.exit("FAILED: --version printed %r" % version)
        no_display = dict(os.environ, QT_QPA_PLATFORM="", DISPLAY="", WAYLAND_DISPLAY="")
        if "ftp://" not in run(os.path.join(root, "bin/harbelune"), "--help", env=no_display):
            sys.exit("FAILED: --help does not describe ftp:// addresses")
        wrong = subprocess.run([os.path.join(root, "bin/harbelune"), "--no-such-option"],
                               capture_output=True, text=True,
                               env=dict(os.environ, QT_QPA_PLATFORM="offscreen"), timeout=30)
        if wrong.returncode != 2 or "no-such-option" not in wrong.stderr:
            sys.exit("FAILED: an unknown option gave %d: %s" % (wrong.returncode, wrong.stderr))
    print("installed tree complete and valid")


if __name__ == "__main__":
    main()
