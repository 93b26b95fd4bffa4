#!/usr/bin/python3
"""HTTP server for the update check tests, on 127.0.0.1 and a free port.

Serves the files of a folder (404 for anything missing) and appends every
request line to a log file. A proxy is sent the absolute URL in its request
line, so the same server also stands in for an HTTP proxy.

usage: httpfixture.py <folder> <request-log>   (prints the port, then serves)
"""
import http.server
import os
import sys
import urllib.parse

ROOT = os.path.realpath(sys.argv[1])
LOG = sys.argv[2]


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with open(LOG, "a", encoding="utf-8") as log:
            log.write(self.requestline + "\n")
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        full = os.path.realpath(os.path.join(ROOT, path.lstrip("/")))
        if not full.startswith(ROOT + os.sep) or not os.path.isfile(full):
            self.send_error(404)
            return
        with open(full, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
