#!/usr/bin/python3
"""Starts a throwaway FTP server on 127.0.0.1 with a few sample files, then
Harbelune with its own settings pointing at that server. The server stops
when the program exits."""

import os
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import zlib

USER = "demo"
PASSWORD = "demo123"


def png_bytes(width=48, height=32):
    rows = b"".join(
        b"\x00" + b"".join(bytes((x * 5 % 256, y * 8 % 256, 160)) for x in range(width))
        for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def make_site(root):
    files = {
        "index.html": "<!DOCTYPE html>\n<html>\n<head>\n  <title>Demo site</title>\n"
                      "  <link rel=\"stylesheet\" href=\"css/site.css\">\n</head>\n<body>\n"
                      "  <h1>Hello from the demo server</h1>\n"
                      "  <p>Edit me and press Ctrl+S: the file goes straight back.</p>\n"
                      "  <img src=\"images/logo.png\" width=\"48\" height=\"32\" alt=\"logo\">\n"
                      "</body>\n</html>\n",
        "contact.php": "<?php\n$name = htmlspecialchars($_GET['name'] ?? 'visitor');\n"
                       "echo \"<p>Hello, $name!</p>\";\n?>\n",
        "README.txt": "A throwaway site for trying Harbelune.\n"
                      "Everything here is deleted when the demo ends.\n",
        "css/site.css": "body { font-family: sans-serif; margin: 2em; }\nh1 { color: #2f7bd1; }\n",
        "blog/2026/first-post.html": "<article>\n  <h2>First post</h2>\n  <p>Hi.</p>\n</article>\n",
        "blog/drafts.txt": "ideas:\n- write more\n",
    }
    for name, text in files.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as handle:
            handle.write(text)
    os.makedirs(os.path.join(root, "images"), exist_ok=True)
    with open(os.path.join(root, "images", "logo.png"), "wb") as handle:
        handle.write(png_bytes())
    os.makedirs(os.path.join(root, "uploads"), exist_ok=True)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


SERVER = r'''
import logging
import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
root, port, user, password = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmwMT")
authorizer.add_anonymous(root, perm="elr")
handler = FTPHandler
handler.authorizer = authorizer
handler.banner = "Harbelune demo server ready."
handler.passive_ports = range(60000, 60200)
logging.basicConfig(level=logging.WARNING)
FTPServer(("127.0.0.1", port), handler).serve_forever()
'''


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else "build/src/harbelune"
    work = tempfile.mkdtemp(prefix="harbelune-demo-")
    root = os.path.join(work, "site")
    config = os.path.join(work, "config")
    make_site(root)
    port = free_port()
    os.makedirs(os.path.join(config, "Harbelune"))
    with open(os.path.join(config, "Harbelune", "Harbelune.ini"), "w") as ini:
        ini.write("[General]\nFTPPort=%d\nFTPIdle=60\nTimeOut=20\n\n"
                  "[History]\nHost1=127.0.0.1\nHostList=1\n" % port)
    os.chmod(os.path.join(config, "Harbelune", "Harbelune.ini"), 0o600)

    server = subprocess.Popen(["/usr/bin/python3", "-c", SERVER, root, str(port), USER, PASSWORD])
    print("Demo FTP server on 127.0.0.1 port %d (already set in this demo's options)" % port)
    print("  host: 127.0.0.1   user: %s   password: %s   (or leave the user empty: anonymous)"
          % (USER, PASSWORD))
    print("  The program starts with the host and user filled in and asks for the password;")
    print("  after a Cancel, Connect (toolbar) asks again.")
    print("  files served from %s" % root)
    env = dict(os.environ, XDG_CONFIG_HOME=config)
    # A terminal's Ctrl+C or a kill still stops the server.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        # The address fills the host, user and port fields and connects, as a
        # browser's ftp:// link would; the password is typed, never passed.
        return subprocess.call([program, "ftp://%s@127.0.0.1:%d/" % (USER, port)], env=env)
    finally:
        server.terminate()
        server.wait()
        print("Demo server stopped; its files are in %s" % work)


if __name__ == "__main__":
    sys.exit(main())
