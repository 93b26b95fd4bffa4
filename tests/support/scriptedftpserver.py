#!/usr/bin/python3
"""FTP server that plays a fixed scenario, for replies no real server sends
on demand (split reads, bare LF, 421, slow answers, hostile PASV replies).

usage: scriptedftpserver.py SCENARIO.json LOGFILE

Listens on 127.0.0.1 and a free port, prints "PORT <n>", serves one control
connection and runs the scenario's steps in order. Text is sent as Latin-1,
so every byte value can be written. Steps (JSON objects):

  {"send": "220 hi\\r\\n"}                    control bytes
  {"send": ["22", "0 h", "i\\n"], "gap": 0.05} pieces, with a pause between
  {"expect": "USER"}    read one command line; logged (a mismatch goes to stderr)
  {"sleep": 1.5}
  {"quiet": 0.3}        wait that long; a command arriving meanwhile is a
                        mismatch (stderr), and is kept for the next "expect"
  {"pasv": "10,1,2,3"}  open a data listener on 127.0.0.1 and answer
                        "227 Entering Passive Mode (10,1,2,3,p1,p2)"
  {"accept": true}      accept the data connection; logs "DATA-FROM <ip>"
  {"dataconnect": true} connect to the address of the last PORT or EPRT
                        command received (active mode); logs "DATA-TO <ip>"
  {"data": ["abc\\r", "\\ndef"], "gap": 0.2}   send on the data connection
  {"datafill": 1048576}  send that many "x" bytes on the data connection; a
                        connection the client closes ends it (logs "DATA-CUT <n>")
  {"datarecv": true}    read the data connection to its end; logs "DATA-RECEIVED <n>"
  {"dataclose": true}
  {"close": true}       close the control connection
  {"markearly": 0.2}    from here on, before each "send" wait up to that many
                        seconds for commands already on their way; a command
                        that had arrived before the reply to the one in front
                        of it was sent is logged again as "EARLY <line>"

Every received command line is appended to LOGFILE. After the last step the
server reads (and logs) until the client closes the connection.

A FEAT that arrives where the scenario expects another command is answered
"502 Command not implemented." (logged too): scenarios play a server without
features unless they expect FEAT themselves.
"""

import json
import select
import socket
import sys
import time


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        steps = json.load(f)
    log_path = sys.argv[2]

    def log(line):
        with open(log_path, "ab") as f:
            f.write(line + b"\n")

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    print("PORT %d" % listener.getsockname()[1], flush=True)
    listener.settimeout(30)
    control, _ = listener.accept()
    control.settimeout(15)
    buffer = b""
    data_listener = None
    data = None

    last_active = [None]
    mark_early = [None]  # seconds to wait before a reply, or None
    early = [0]  # lines at the front of the buffer that came before the last reply

    def read_line():
        nonlocal buffer
        while b"\n" not in buffer:
            chunk = control.recv(65536)
            if not chunk:
                return None
            buffer += chunk
        line, buffer = buffer.split(b"\n", 1)
        line = line.rstrip(b"\r")
        log(line)
        if early[0] > 0:
            early[0] -= 1
            log(b"EARLY " + line)
        verb = line[:4].upper()
        if verb in (b"PORT", b"EPRT"):
            last_active[0] = line
        return line

    def pieces(step, key):
        value = step[key]
        return [value] if isinstance(value, str) else value

    try:
        for step in steps:
            if "markearly" in step:
                mark_early[0] = float(step["markearly"])
            elif "send" in step:
                if mark_early[0] is not None:
                    # What the client sent without waiting for this reply.
                    deadline = time.time() + mark_early[0]
                    while True:
                        left = deadline - time.time()
                        if left <= 0 or not select.select([control], [], [], left)[0]:
                            break
                        chunk = control.recv(65536)
                        if not chunk:
                            break
                        buffer += chunk
                    early[0] = buffer.count(b"\n")
                for i, piece in enumerate(pieces(step, "send")):
                    if i:
                        time.sleep(step.get("gap", 0.05))
                    control.sendall(piece.encode("latin-1"))
            elif "expect" in step:
                line = read_line()
                while (line is not None and line.upper() == b"FEAT"
                       and step["expect"].upper() != "FEAT"):
                    control.sendall(b"502 Command not implemented.\r\n")
                    line = read_line()
                if line is None or not line.upper().startswith(step["expect"].encode().upper()):
                    sys.stderr.write("expected %s, got %r\n" % (step["expect"], line))
            elif "sleep" in step:
                time.sleep(step["sleep"])
            elif "quiet" in step:
                control.settimeout(step["quiet"])
                try:
                    chunk = control.recv(65536)
                except socket.timeout:
                    chunk = None
                control.settimeout(15)
                if chunk or buffer:
                    sys.stderr.write("expected silence, got %r\n" % (buffer + (chunk or b"")))
                    buffer += chunk or b""
            elif "pasv" in step:
                data_listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
                data_listener.bind(("127.0.0.1", 0))
                data_listener.listen(1)
                data_listener.settimeout(15)
                port = data_listener.getsockname()[1]
                reply = "227 Entering Passive Mode (%s,%d,%d)\r\n" % (
                    step["pasv"], port >> 8, port & 255)
                control.sendall(reply.encode("latin-1"))
            elif "accept" in step:
                data, peer = data_listener.accept()
                data.settimeout(15)
                log(b"DATA-FROM " + peer[0].encode())
            elif "dataconnect" in step:
                arg = last_active[0][5:].decode("latin-1")
                if last_active[0][:4].upper() == b"PORT":
                    f = [int(x) for x in arg.split(",")]
                    address = ("%d.%d.%d.%d" % tuple(f[:4]), f[4] * 256 + f[5])
                    family = socket.AF_INET
                else:
                    d = arg[0]
                    _, proto, host, port, _ = arg.split(d)
                    address = (host, int(port))
                    family = socket.AF_INET if proto == "1" else socket.AF_INET6
                data = socket.socket(family, socket.SOCK_STREAM)
                data.settimeout(15)
                data.connect(address)
                log(b"DATA-TO " + address[0].encode())
            elif "data" in step:
                for i, piece in enumerate(pieces(step, "data")):
                    if i:
                        time.sleep(step.get("gap", 0.05))
                    data.sendall(piece.encode("latin-1"))
            elif "datafill" in step:
                left = int(step["datafill"])
                chunk = b"x" * (1024 * 1024)
                sent = 0
                try:
                    while left > 0:
                        piece = chunk[:left]
                        data.sendall(piece)
                        sent += len(piece)
                        left -= len(piece)
                except OSError:
                    log(b"DATA-CUT %d" % sent)
                    data.close()
                    data = None
            elif "datarecv" in step:
                total = 0
                while True:
                    chunk = data.recv(65536)
                    if not chunk:
                        break
                    total += len(chunk)
                log(b"DATA-RECEIVED %d" % total)
            elif "dataclose" in step:
                data.close()
                data = None
            elif "close" in step:
                control.close()
                return 0
        while True:
            line = read_line()
            if line is None:
                break
            if line.upper() == b"FEAT":
                control.sendall(b"502 Command not implemented.\r\n")
    except (OSError, socket.timeout) as e:
        sys.stderr.write("scripted server: %s\n" % e)
    return 0


if __name__ == "__main__":
    sys.exit(main())
