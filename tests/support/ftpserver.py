#!/usr/bin/python3
"""Local FTP server for the tests (pyftpdlib).

Binds 127.0.0.1 (or ::1 with --ipv6) on a free port and prints "PORT <n>" on stdout once it
listens. Every command line it receives is appended, as raw bytes, to the
file given with --log (one line each, without its CR LF).

Users: anonymous (read/write in the root) and any --user NAME:PASSWORD[:PERM[:HOME]]
(PERM defaults to full permissions, HOME to the root).
"""

import argparse
import logging
import os
import sys
import warnings

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

FULL_PERMS = "elradfmwMT"


class LoggingHandler(FTPHandler):
    command_log = None

    def found_terminator(self):
        if self.command_log is not None:
            raw = b"".join(self._in_buffer)
            with open(self.command_log, "ab") as f:
                f.write(raw + b"\n")
        super().found_terminator()
        if self.timeout and self._idler is not None and not self._idler.cancelled:
            # The library's own restart of the idle timer does not fire
            # again once a command has come; start a fresh one instead.
            self._idler.cancel()
            self._idler = self.ioloop.call_later(
                self.timeout, self.handle_timeout, _errback=self.handle_error)


# ---- TLS (explicit FTPS through AUTH TLS) ----------------------------------

def add_tls_arguments(parser):
    parser.add_argument("--tls-cert", default=None,
                        help="certificate (PEM): offer AUTH TLS")
    parser.add_argument("--tls-key", default=None)
    parser.add_argument("--tls-required", action="store_true",
                        help="refuse logins and data connections without TLS")
    parser.add_argument("--tls-group", default=None,
                        help="the only key exchange group taken (secp384r1, ...)")


def tls_handler(args, base):
    if not args.tls_cert:
        return base
    from pyftpdlib.handlers import TLS_FTPHandler

    class TlsLoggingHandler(base, TLS_FTPHandler):
        pass

    TlsLoggingHandler.certfile = args.tls_cert
    TlsLoggingHandler.keyfile = args.tls_key
    TlsLoggingHandler.tls_control_required = args.tls_required
    TlsLoggingHandler.tls_data_required = args.tls_required
    if args.tls_group:
        from OpenSSL import crypto
        TlsLoggingHandler.get_ssl_context().set_tmp_ecdh(
            crypto.get_elliptic_curve(args.tls_group))
    return TlsLoggingHandler


# ---- end of TLS --------------------------------------------------------------


# ---- Scripted faults (--fault-file) -----------------------------------------
# The file holds one JSON object, read again before every command, so a test
# changes the server's behaviour between steps without restarting it:
#   "hide": ["MLST", "MLSD", "SIZE", "MDTM"]  commands answered "500" and left
#                                             out of FEAT
#   "stor_drop_after": N    a STOR closes the whole session after N bytes
#   "stor_reply": "552 ..." a STOR is refused with this reply
#   "stor_match": "text"    the two STOR faults apply only to paths holding it
#   "rnto_existing": true   RNTO onto an existing name is refused with 550
#   "chmod_refuse": true    SITE CHMOD is refused with 550
#   "idle_421": seconds     after the next command the session is closed with
#                           421 once it has been idle that long
#   "once": true            the STOR faults are removed after their first use

import json
from pyftpdlib.filesystems import AbstractedFS


def read_faults(path):
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        return data if isinstance(data, dict) else {}
    except (OSError, ValueError):
        return {}


def consume_stor_faults(path):
    faults = read_faults(path)
    if faults.get("once"):
        for key in ("stor_drop_after", "stor_reply"):
            faults.pop(key, None)
        with open(path, "w", encoding="utf-8") as f:
            json.dump(faults, f)


class CuttingFile:
    """A file being stored that ends the session after a number of bytes."""

    def __init__(self, inner, limit, handler):
        self._inner = inner
        self._left = limit
        self._handler = handler
        self._cut = False

    def write(self, data):
        if self._cut:
            return len(data)
        if len(data) >= self._left:
            self._inner.write(data[:self._left])
            self._inner.flush()
            self._cut = True
            self._handler.ioloop.call_later(0, self._handler.close)
            return len(data)
        self._left -= len(data)
        return self._inner.write(data)

    def __getattr__(self, name):
        return getattr(self._inner, name)


class FaultyFS(AbstractedFS):
    def open(self, filename, mode):
        f = super().open(filename, mode)
        handler = self.cmd_channel
        limit = getattr(handler, "_stor_drop_after", None)
        if "w" in mode and limit is not None:
            handler._stor_drop_after = None
            return CuttingFile(f, limit, handler)
        return f


def with_faults(base, fault_file):
    class FaultyHandler(base):
        abstracted_fs = FaultyFS
        _stor_drop_after = None

        def found_terminator(self):
            self._faults = read_faults(fault_file)
            hidden = set(x.upper() for x in self._faults.get("hide", []))
            self.proto_cmds = {k: v for k, v in base.proto_cmds.items() if k not in hidden}
            super().found_terminator()
            idle = self._faults.get("idle_421")
            if idle and not self._closed:
                if self._idler is not None and not self._idler.cancelled:
                    self._idler.cancel()
                self._idler = self.ioloop.call_later(
                    float(idle), self.handle_timeout, _errback=self.handle_error)

        def _stor_fault_applies(self, path):
            return self._faults.get("stor_match", "") in path

        def ftp_STOR(self, file, mode="w"):
            if self._stor_fault_applies(file):
                reply = self._faults.get("stor_reply")
                if reply:
                    consume_stor_faults(fault_file)
                    self.respond(reply)
                    return None
                limit = self._faults.get("stor_drop_after")
                if limit is not None:
                    consume_stor_faults(fault_file)
                    self._stor_drop_after = int(limit)
            return super().ftp_STOR(file, mode)

        def ftp_RNTO(self, path):
            if self._faults.get("rnto_existing") and self._rnfr and self.fs.lexists(path):
                self._rnfr = None
                self.respond("550 File exists.")
                return None
            return super().ftp_RNTO(path)

        def ftp_SITE_CHMOD(self, path, mode):
            if self._faults.get("chmod_refuse"):
                self.respond("550 Not permitted.")
                return None
            return super().ftp_SITE_CHMOD(path, mode)

    return FaultyHandler

# ---- IPv6 ------------------------------------------------------------------

def add_ipv6_arguments(parser):
    # Listen on ::1 instead of 127.0.0.1 (EPSV and EPRT then carry the data
    # connections).
    parser.add_argument("--ipv6", action="store_true")


def listen_address(args):
    return ("::1", 0) if args.ipv6 else ("127.0.0.1", 0)


# ---- end of IPv6 -------------------------------------------------------------


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--log", default=None)
    parser.add_argument("--user", action="append", default=[])
    parser.add_argument("--no-anonymous", action="store_true")
    parser.add_argument("--verbose", action="store_true")
    add_tls_arguments(parser)
    add_ipv6_arguments(parser)
    # Seconds a client may stay silent before "421 Control connection timed
    # out." ends its session, as servers that drop idle sessions do.
    parser.add_argument("--idle-timeout", type=float, default=0)
    parser.add_argument("--deny-cwd", action="append", default=[])
    parser.add_argument("--read-only", action="append", default=[])
    parser.add_argument("--fault-file", default=None)
    # Control connections taken from one address; more are answered "421 Too
    # many connections from the same IP address." and closed. 0: no limit.
    parser.add_argument("--max-cons-per-ip", type=int, default=0)
    args = parser.parse_args()

    logging.basicConfig(level=logging.DEBUG if args.verbose else logging.ERROR)
    warnings.simplefilter("ignore")

    authorizer = DummyAuthorizer()
    if not args.no_anonymous:
        authorizer.add_anonymous(args.root, perm=FULL_PERMS)
    for account in args.user:
        parts = account.split(":")
        name, password = parts[0], parts[1]
        perm = parts[2] if len(parts) > 2 and parts[2] else FULL_PERMS
        home = parts[3] if len(parts) > 3 and parts[3] else args.root
        authorizer.add_user(name, password, home, perm=perm)

    # Folders that may be listed and written but not entered.
    for folder in args.deny_cwd:
        for name in list(authorizer.user_table):
            perm = authorizer.get_perms(name).replace("e", "")
            authorizer.override_perm(name, folder, perm, recursive=True)

    # Folders that may be entered and read but nothing in them changed.
    for folder in args.read_only:
        for name in list(authorizer.user_table):
            authorizer.override_perm(name, folder, "elr", recursive=True)

    handler = tls_handler(args, LoggingHandler)
    if args.fault_file:
        handler = with_faults(handler, args.fault_file)
    handler.authorizer = authorizer
    handler.command_log = args.log
    handler.banner = "Harbelune test server ready."
    handler.permit_foreign_addresses = False
    handler.permit_privileged_ports = False
    # Quick answers to wrong passwords keep the tests fast.
    handler.auth_failed_timeout = 0.1
    if args.idle_timeout > 0:
        handler.timeout = args.idle_timeout

    server = FTPServer(listen_address(args), handler)
    server.max_cons = 64
    if args.max_cons_per_ip > 0:
        server.max_cons_per_ip = args.max_cons_per_ip
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    try:
        server.serve_forever(handle_exit=True)
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
