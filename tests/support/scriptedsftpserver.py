#!/usr/bin/python3
"""An SFTP server with faults on request, for the tests (asyncssh).

Binds 127.0.0.1 on a free port and prints "PORT <n>" as its first line.
Serves --root to the user --user with the password --password. Faults:
  --no-posix-rename     the version answer leaves posix-rename@openssh.com out
  --refuse-rename       every rename is refused ("Rename refused by the script")
  --drop-after BYTES    the connection is cut once a read has passed BYTES
  --delay-ms MS         every stat and lstat answers after MS milliseconds
  --short-reads BYTES   no read answers more than BYTES
"""

import argparse
import asyncio
import sys
import warnings

warnings.filterwarnings("ignore")

import asyncssh  # noqa: E402
import asyncssh.sftp  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--no-posix-rename", action="store_true")
    parser.add_argument("--refuse-rename", action="store_true")
    parser.add_argument("--drop-after", type=int, default=0)
    parser.add_argument("--delay-ms", type=int, default=0)
    parser.add_argument("--short-reads", type=int, default=0)
    args = parser.parse_args()

    if args.no_posix_rename:
        asyncssh.sftp.SFTPServerHandler._extensions = [
            e for e in asyncssh.sftp.SFTPServerHandler._extensions
            if e[0] != b"posix-rename@openssh.com"
        ]

    class Server(asyncssh.SSHServer):
        def begin_auth(self, username):
            return True

        def password_auth_supported(self):
            return True

        def validate_password(self, username, password):
            return username == args.user and password == args.password

    class Files(asyncssh.SFTPServer):
        def __init__(self, chan):
            super().__init__(chan, chroot=args.root.encode())
            self._served = 0

        def rename(self, oldpath, newpath):
            if args.refuse_rename:
                raise asyncssh.SFTPError(asyncssh.FX_PERMISSION_DENIED,
                                         "Rename refused by the script")
            return super().rename(oldpath, newpath)

        def read(self, file_obj, offset, size):
            if args.short_reads:
                size = min(size, args.short_reads)
            data = super().read(file_obj, offset, size)
            self._served += len(data)
            if args.drop_after and self._served > args.drop_after:
                self.channel.get_connection().abort()
            return data

        async def stat(self, path):
            await asyncio.sleep(args.delay_ms / 1000.0)
            return super().stat(path)

        async def lstat(self, path):
            await asyncio.sleep(args.delay_ms / 1000.0)
            return super().lstat(path)

    async def run():
        key = asyncssh.generate_private_key("ssh-ed25519")
        server = await asyncssh.listen("127.0.0.1", 0, server_factory=Server,
                                       server_host_keys=[key], sftp_factory=Files,
                                       allow_scp=False)
        port = server.sockets[0].getsockname()[1]
        print("PORT %d" % port, flush=True)
        await server.wait_closed()

    asyncio.run(run())


if __name__ == "__main__":
    sys.exit(main())
