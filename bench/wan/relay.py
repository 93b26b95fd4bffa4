#!/usr/bin/python3
"""A relay on 127.0.0.1 that holds every chunk for a fixed one-way delay.

    relay.py --tcp --target HOST:PORT --rtt-ms 80 [--listen-port N]
    relay.py --ftp --target HOST:PORT --rtt-ms 80 [--listen-port N] [--log-commands FILE]

Each direction of each connection is a queue of (due time, bytes): a chunk is
written on when half the round trip has passed since it arrived, in the order
it arrived, and nothing else holds it back, so a stream still reaches the line
rate once bandwidth x delay is in flight (up to --queue-mib per direction).

--ftp reads the control connection: 227 and 229 replies are rewritten to a
port of the relay's own, and the data connection made there is relayed to the
server's passive port with the same delay. PORT and EPRT are refused (502):
active mode would let the server reach the client around the relay. Explicit
FTPS cannot be rewritten (the replies are encrypted once AUTH TLS succeeds),
so AUTH is refused too and the client stays on plain FTP or gives up.

Prints one line at start: "relay PORT".
"""

import argparse
import asyncio
import collections
import re
import socket
import sys
import time

PASV_RE = re.compile(rb"(\d+),(\d+),(\d+),(\d+),(\d+),(\d+)")
EPSV_RE = re.compile(rb"\((.)\1\1(\d+)\1\)")


class Pipe:
    """One direction: bytes from one side, due on the other after the delay."""

    def __init__(self, relay, delay):
        self.relay = relay
        self.delay = delay
        self.src = None  # the Side that reads
        self.dst = None  # the Side that writes
        self.queue = collections.deque()
        self.queued = 0
        self.timer = None
        self.eof = False  # an end of stream is queued
        self.dst_full = False
        self.held = False  # src reading paused by this pipe

    def push(self, data):
        self.queue.append((self.relay.loop.time() + self.delay, data))
        self.queued += len(data)
        if self.queued > self.relay.queue_cap:
            self._hold()
        self._schedule()

    def push_eof(self):
        self.queue.append((self.relay.loop.time() + self.delay, None))
        self._schedule()

    def _schedule(self):
        if self.timer is not None or not self.queue or self.dst is None or \
                self.dst.transport is None or self.dst_full:
            return
        due = self.queue[0][0]
        loop = self.relay.loop
        if due <= loop.time():
            self.timer = loop.call_soon(self._flush)
        else:
            self.timer = loop.call_at(due, self._flush)

    def _flush(self):
        self.timer = None
        dst = self.dst
        if dst is None or dst.transport is None or dst.transport.is_closing():
            return
        now = self.relay.loop.time()
        out = []
        while self.queue and self.queue[0][0] <= now:
            _, data = self.queue.popleft()
            if data is None:
                self.eof = True
                break
            out.append(data)
            self.queued -= len(data)
        if out:
            dst.write(b"".join(out))
        if self.eof:
            dst.write_eof()
            return
        if self.held and self.queued < self.relay.queue_cap // 2:
            self._release()
        self._schedule()

    def _hold(self):
        if not self.held and self.src is not None and self.src.transport is not None:
            self.held = True
            self.src.transport.pause_reading()

    def _release(self):
        if self.held and not self.dst_full:
            self.held = False
            if self.src is not None and self.src.transport is not None:
                self.src.transport.resume_reading()

    def set_dst_full(self, full):
        self.dst_full = full
        if full:
            self._hold()
        else:
            if self.queued < self.relay.queue_cap // 2:
                self._release()
            self._schedule()


class Side(asyncio.Protocol):
    """One socket: what it reads goes into `out`, what `into` delivers is written to it."""

    def __init__(self, relay, out, into, on_lost=None):
        self.relay = relay
        self.out = out
        self.into = into
        out.src = self
        into.dst = self
        self.transport = None
        self.read_closed = False
        self.write_closed = False
        self.peer = None
        self.on_lost = on_lost

    def connection_made(self, transport):
        self.transport = transport
        transport.set_write_buffer_limits(high=self.relay.queue_cap)
        sock = transport.get_extra_info("socket")
        if sock is not None:
            sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.into._schedule()

    def data_received(self, data):
        self.out.push(data)

    def eof_received(self):
        self.read_closed = True
        self.out.push_eof()
        self._maybe_close()
        return True  # half-close: keep writing what the other side still sends

    def write(self, data):
        self.transport.write(data)

    def write_eof(self):
        self.write_closed = True
        try:
            if self.transport.can_write_eof():
                self.transport.write_eof()
        except (OSError, RuntimeError):
            # The peer went first: nothing is left to end.
            self.transport.abort()
            return
        self._maybe_close()

    def _maybe_close(self):
        if self.read_closed and self.write_closed:
            self.transport.close()

    def pause_writing(self):
        self.into.set_dst_full(True)

    def resume_writing(self):
        self.into.set_dst_full(False)

    def connection_lost(self, exc):
        if not self.read_closed:
            self.read_closed = True
            self.out.push_eof()
        if self.on_lost:
            self.on_lost()
        # A reset (not an orderly end) cuts the other side once the delay has passed.
        if exc is not None and self.peer is not None and self.peer.transport is not None:
            self.relay.loop.call_later(self.out.delay, self.peer.transport.abort)


class FtpControlPipe(Pipe):
    """The server's replies: 227 and 229 point at a data relay of our own."""

    def __init__(self, relay, delay, target_host):
        super().__init__(relay, delay)
        self.pending = b""
        self.target_host = target_host

    def push(self, data):
        self.pending += data
        lines = self.pending.split(b"\n")
        self.pending = lines.pop()
        if not lines:
            return
        out = []
        for line in lines:
            out.append(self.rewrite(line + b"\n"))
        super().push(b"".join(out))

    def push_eof(self):
        if self.pending:
            super().push(self.pending)
            self.pending = b""
        super().push_eof()

    def rewrite(self, line):
        if line.startswith(b"227"):
            m = PASV_RE.search(line)
            if m:
                n = [int(x) for x in m.groups()]
                host = "%d.%d.%d.%d" % tuple(n[:4])
                port = self.relay.open_data_relay(host, n[4] * 256 + n[5])
                return b"227 Entering Passive Mode (127,0,0,1,%d,%d).\r\n" % (port >> 8, port & 255)
        elif line.startswith(b"229"):
            m = EPSV_RE.search(line)
            if m:
                port = self.relay.open_data_relay(self.target_host, int(m.group(2)))
                return b"229 Entering Extended Passive Mode (|||%d|).\r\n" % port
        return line


class FtpCommandPipe(Pipe):
    """The client's commands: refuses what would go around the relay, optionally logs verbs."""

    def __init__(self, relay, delay, replies):
        super().__init__(relay, delay)
        self.pending = b""
        self.replies = replies  # the pipe towards the client, for refusals

    def push(self, data):
        self.pending += data
        lines = self.pending.split(b"\n")
        self.pending = lines.pop()
        out = []
        for line in lines:
            verb = line.split(b" ", 1)[0].strip().upper()
            self.relay.log_command(verb)
            if verb in (b"PORT", b"EPRT", b"AUTH"):
                # Answered from the server's side: one round trip, as the server's would be.
                self.relay.loop.call_later(
                    self.delay, self.replies.push, b"502 Not through this relay.\r\n")
                continue
            out.append(line + b"\n")
        if out:
            super().push(b"".join(out))

    def push_eof(self):
        if self.pending:
            super().push(self.pending)
            self.pending = b""
        super().push_eof()


class Relay:
    def __init__(self, args):
        self.args = args
        self.loop = asyncio.get_running_loop()
        self.delay = args.rtt_ms / 2000.0
        self.queue_cap = args.queue_mib * 1024 * 1024
        host, port = args.target.rsplit(":", 1)
        self.target = (host, int(port))
        self.log = open(args.log_commands, "a", buffering=1) if args.log_commands else None

    def log_command(self, verb):
        if self.log:
            self.log.write("%.6f %s\n" % (time.time(), verb.decode("ascii", "replace")))

    def pair(self, control):
        """Two pipes and the client's Side factory for one relayed connection."""
        if control:
            to_client = FtpControlPipe(self, self.delay, self.target[0])
            to_server = FtpCommandPipe(self, self.delay, to_client)
        else:
            to_client = Pipe(self, self.delay)
            to_server = Pipe(self, self.delay)
        return to_server, to_client

    def relay_to(self, host, port, control=False, on_lost=None):
        def factory():
            to_server, to_client = self.pair(control)
            client = Side(self, to_server, to_client, on_lost)

            async def connect():
                try:
                    _, server = await self.loop.create_connection(
                        lambda: Side(self, to_client, to_server), host, port)
                except OSError:
                    if client.transport is not None:
                        client.transport.abort()
                    return
                client.peer, server.peer = server, client

            self.loop.create_task(connect())
            return client

        return factory

    def open_data_relay(self, host, port):
        """A listener for one data connection, bound now so the rewritten reply is true."""
        sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        sock.bind(("127.0.0.1", 0))
        sock.listen(4)
        sock.setblocking(False)
        ours = sock.getsockname()[1]
        holder = {}
        relayed = self.relay_to(host, port)

        def once():
            # One connection per reply, as the server's passive port takes one.
            if not holder.get("taken"):
                holder["taken"] = True
                self.loop.call_soon(holder["server"].close)
            return relayed()

        async def serve():
            holder["server"] = await self.loop.create_server(once, sock=sock)
            # Stop listening after a minute without a connection.
            self.loop.call_later(60, holder["server"].close)

        self.loop.create_task(serve())
        return ours


async def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    mode = p.add_mutually_exclusive_group(required=True)
    mode.add_argument("--ftp", action="store_true", help="FTP with passive data connections")
    mode.add_argument("--tcp", action="store_true", help="one plain stream (SSH)")
    p.add_argument("--target", required=True, help="HOST:PORT of the server")
    p.add_argument("--rtt-ms", type=float, default=0.0, help="round trip added (ms)")
    p.add_argument("--listen-port", type=int, default=0)
    p.add_argument("--queue-mib", type=int, default=256,
                   help="bytes held per direction before reading pauses")
    p.add_argument("--log-commands", help="append each FTP command verb with its time")
    args = p.parse_args()
    relay = Relay(args)
    host, port = relay.target
    server = await relay.loop.create_server(
        relay.relay_to(host, port, control=args.ftp), "127.0.0.1", args.listen_port,
        reuse_address=True, backlog=128)
    print("relay %d" % server.sockets[0].getsockname()[1], flush=True)
    async with server:
        await server.serve_forever()


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        sys.exit(0)
