#!/usr/bin/python3
"""Small scripted FTP server for the session tests.

Prints "PORT <n>" once it listens on 127.0.0.1. Every command line received
is appended to --log, and "CONNECT" for each new connection. Users: any name with password "secret".

--drop-idle SECONDS  the first logged-in connection gets an unsolicited
                     "421 Timeout." after that long without a command, and
                     is closed.
--drop-all           with --drop-idle: every logged-in connection is dropped
                     that way, not only the first.
--greet-421          every connection is greeted with "421 Too many
                     connections." and closed.
--greet-421-after N  connections after the Nth are greeted that way.
--noop-421           the first NOOP is answered "421 Timeout." and the
                     connection closed.
--windows            SYST names Windows_NT and FEAT offers MLST.
--slow-size BYTES, --slow-seconds S  RETR of any file sends BYTES bytes spread
                     over S seconds (passive mode only).
"""

import argparse
import socket
import socketserver
import sys
import threading
import time

ARGS = None
LOG_LOCK = threading.Lock()
STATE = {"dropped": False, "noop_dropped": False, "connections": 0}


def log(line):
    with LOG_LOCK:
        with open(ARGS.log, "ab") as f:
            f.write(line + b"\n")


class Handler(socketserver.StreamRequestHandler):
    def reply(self, text):
        self.wfile.write(text.encode() + b"\r\n")
        self.wfile.flush()

    def handle(self):
        self.cwd = "/"
        self.user = None
        self.logged_in = False
        self.pasv = None
        log(b"CONNECT")
        with LOG_LOCK:
            STATE["connections"] += 1
            number = STATE["connections"]
        if ARGS.greet_421 or (ARGS.greet_421_after and number > ARGS.greet_421_after):
            self.reply("421 Too many connections.")
            return
        self.reply("220 scripted server ready")
        drop_this = False
        while True:
            timeout = None
            if drop_this and self.logged_in:
                timeout = ARGS.drop_idle
            self.connection.settimeout(timeout)
            try:
                raw = self.rfile.readline()
            except socket.timeout:
                self.reply("421 Timeout.")
                return
            if not raw:
                return
            line = raw.rstrip(b"\r\n")
            log(line)
            cmd, _, arg = line.decode("latin-1").partition(" ")
            cmd = cmd.upper()
            if cmd == "USER":
                self.user = arg
                self.reply("331 Password required for " + arg + ".")
            elif cmd == "PASS":
                if arg == "secret":
                    self.logged_in = True
                    if ARGS.drop_idle and (ARGS.drop_all or not STATE["dropped"]):
                        STATE["dropped"] = True
                        drop_this = True
                    self.reply("230 Login successful.")
                else:
                    self.reply("530 Login incorrect.")
            elif not self.logged_in and cmd != "QUIT":
                self.reply("530 Please login with USER and PASS.")
            elif cmd == "PWD":
                self.reply('257 "%s" is the current directory.' % self.cwd)
            elif cmd == "CWD":
                self.cwd = arg if arg.startswith("/") else self.cwd.rstrip("/") + "/" + arg
                self.reply("250 Directory changed.")
            elif cmd == "SYST":
                self.reply("215 Windows_NT" if ARGS.windows else "215 UNIX Type: L8")
            elif cmd == "FEAT" and ARGS.windows:
                self.reply("211-Features:\r\n MLST type*;size*;modify*;\r\n211 End")
            elif cmd == "TYPE":
                self.reply("200 Type set.")
            elif cmd == "NOOP":
                if ARGS.noop_421 and not STATE["noop_dropped"]:
                    STATE["noop_dropped"] = True
                    self.reply("421 Timeout.")
                    return
                self.reply("200 NOOP ok.")
            elif cmd == "PASV":
                self.open_pasv()
            elif cmd == "RETR":
                self.send_slow()
            elif cmd == "LIST":
                self.send_data(b"")
            elif cmd == "QUIT":
                self.reply("221 Goodbye.")
                return
            else:
                self.reply("502 Command not implemented.")

    def open_pasv(self):
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(1)
        self.pasv = listener
        port = listener.getsockname()[1]
        self.reply("227 Entering Passive Mode (127,0,0,1,%d,%d)." % (port >> 8, port & 255))

    def accept_data(self):
        if self.pasv is None:
            self.reply("425 Use PASV first.")
            return None
        self.pasv.settimeout(10)
        conn, _ = self.pasv.accept()
        self.pasv.close()
        self.pasv = None
        return conn

    def send_data(self, data):
        self.reply("150 Opening data connection.")
        conn = self.accept_data()
        if conn is None:
            return
        conn.sendall(data)
        conn.close()
        self.reply("226 Transfer complete.")

    def send_slow(self):
        self.reply("150 Opening data connection.")
        conn = self.accept_data()
        if conn is None:
            return
        steps = 20
        chunk = ARGS.slow_size // steps
        try:
            for i in range(steps):
                size = chunk if i < steps - 1 else ARGS.slow_size - chunk * (steps - 1)
                conn.sendall(b"x" * size)
                time.sleep(ARGS.slow_seconds / steps)
        except OSError:
            pass
        conn.close()
        self.reply("226 Transfer complete.")


class Server(socketserver.ThreadingTCPServer):
    allow_reuse_address = True
    daemon_threads = True


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", required=True)
    parser.add_argument("--drop-idle", type=float, default=0)
    parser.add_argument("--noop-421", action="store_true")
    parser.add_argument("--greet-421", action="store_true")
    parser.add_argument("--greet-421-after", type=int, default=0)
    parser.add_argument("--drop-all", action="store_true")
    parser.add_argument("--windows", action="store_true")
    parser.add_argument("--slow-size", type=int, default=100 * 1024)
    parser.add_argument("--slow-seconds", type=float, default=3.0)
    ARGS = parser.parse_args()
    server = Server(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
