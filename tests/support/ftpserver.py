#!/usr/bin/python3
"""Local FTP server for the tests (pyftpdlib).

Binds 127.0.0.1 on a free port and prints "PORT <n>" on stdout once it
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
    return TlsLoggingHandler


# ---- end of TLS --------------------------------------------------------------


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--log", default=None)
    parser.add_argument("--user", action="append", default=[])
    parser.add_argument("--no-anonymous", action="store_true")
    parser.add_argument("--verbose", action="store_true")
    add_tls_arguments(parser)
    # Seconds a client may stay silent before "421 Control connection timed
    # out." ends its session, as servers that drop idle sessions do.
    parser.add_argument("--idle-timeout", type=float, default=0)
    parser.add_argument("--deny-cwd", action="append", default=[])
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

    handler = tls_handler(args, LoggingHandler)
    handler.authorizer = authorizer
    handler.command_log = args.log
    handler.banner = "Harbelune test server ready."
    handler.permit_foreign_addresses = False
    handler.permit_privileged_ports = False
    # Quick answers to wrong passwords keep the tests fast.
    handler.auth_failed_timeout = 0.1
    if args.idle_timeout > 0:
        handler.timeout = args.idle_timeout

    server = FTPServer(("127.0.0.1", 0), handler)
    server.max_cons = 64
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    try:
        server.serve_forever(handle_exit=True)
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
