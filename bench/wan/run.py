#!/usr/bin/python3
"""Folder and file transfers over an emulated long line: vsftpd (plain FTP)
and sshd on loopback, each behind relay.py with a round trip of 0, 20 and
80 ms, and per round trip, in interleaved rounds, Harbelune beside lftp
mirror (one connection and --parallel=4), curl (one process, every file on
its command line) and OpenSSH's sftp -b (put -r / get -r). Then the save of a
small document through the relay, timed and divided by the round trip.

    sudo bench/wan/run.py [--build DIR] [--rtts 0,20,80] [--files 2000]
                          [--size-mib 1024] [--rounds 1] [--timeout 900]

Needs root (vsftpd's and sshd's throwaway users), lftp, curl and OpenSSH.
Build first: cmake --build build --target folder_transfer_bench wan_sftp wan_save
"""

import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

FTP_TOOLS = ["harbelune", "lftp", "lftp-p4", "curl"]
SFTP_TOOLS = ["harbelune-sftp", "sftp"]


def log(*a):
    print(*a, flush=True)


class Bench:
    def __init__(self, args):
        self.args = args
        self.build = os.path.abspath(args.build)
        base = "/dev/shm" if os.path.isdir("/dev/shm") else "/tmp"
        self.work = tempfile.mkdtemp(prefix="hb-wanbench.", dir=base)
        os.chmod(self.work, 0o755)
        self.password = "bench-%d" % os.getpid()
        self.children = []  # (Popen, stdin-closed-ends-it)
        self.ftp_user = None
        self.results = {}  # (rtt, dataset, tool, direction) -> [seconds]
        self.sizes = {}  # dataset -> (files, bytes)
        self.setup = {}  # (rtt, tool) -> seconds of connect and login alone

    # -- servers ---------------------------------------------------------
    def start_vsftpd(self):
        # bench/vsftpd.sh's own start, kept alive by a shell that waits for it.
        script = ('work=%s; password=%s; . %s/bench/vsftpd.sh; start_vsftpd %s/vhome; '
                  'echo "$user $port"; wait $server_pid' %
                  (self.work, self.password, ROOT, self.work))
        p = subprocess.Popen(["bash", "-c", script], stdout=subprocess.PIPE, text=True,
                             start_new_session=True)
        self.children.append(p)
        self.ftp_user, port = p.stdout.readline().split()
        self.ftp_home = os.path.join(self.work, "vhome")
        self.wait_port(int(port))
        return int(port)

    def start_sshd(self):
        self.sshd_info = os.path.join(self.work, "sshd.info")
        p = subprocess.Popen([self.tool("wan", "wan_sftp"), "serve", self.work, self.sshd_info],
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                             start_new_session=True)
        self.children.append(p)
        line = p.stdout.readline().split()
        if not line:
            raise SystemExit("sshd did not start")
        with open(self.sshd_info) as f:
            info = f.read().split("\n")
        self.ssh_user, self.ssh_home, self.ssh_keys = info[1], info[2], info[3]
        return int(line[1])

    def start_relay(self, mode, target, rtt):
        p = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "relay.py"), mode,
                              "--target", "127.0.0.1:%d" % target, "--rtt-ms", str(rtt)],
                             stdout=subprocess.PIPE, text=True, start_new_session=True)
        self.children.append(p)
        return p, int(p.stdout.readline().split()[1])

    def stop(self, p):
        if p.poll() is None:
            if p.stdin:
                p.stdin.close()  # wan_sftp serve ends (and removes its user) on this
                try:
                    p.wait(10)
                    return
                except subprocess.TimeoutExpired:
                    pass
            os.killpg(p.pid, signal.SIGTERM)
            try:
                p.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()

    def cleanup(self):
        for p in reversed(self.children):
            self.stop(p)
        if self.ftp_user:
            subprocess.call(["userdel", self.ftp_user], stderr=subprocess.DEVNULL)
        shutil.rmtree(self.work, ignore_errors=True)

    @staticmethod
    def wait_port(port):
        import socket
        for _ in range(100):
            try:
                socket.create_connection(("127.0.0.1", port), 1).close()
                return
            except OSError:
                time.sleep(0.1)
        raise SystemExit("nothing listens on %d" % port)

    def tool(self, folder, name):
        path = os.path.join(self.build, "bench", folder, name)
        if not os.access(path, os.X_OK):
            raise SystemExit("build %s first (%s)" % (name, path))
        return path

    # -- data ------------------------------------------------------------
    def make_data(self):
        # Three levels of 20 files per folder, as bench/transfer's tree (10 x 10 x 20 for
        # 2,000); fewer files make fewer folders, not emptier ones.
        tree = os.path.join(self.work, "data", "tree")
        n = self.args.files
        leaves = max(1, -(-n // 20))
        top = min(10, leaves)
        sub = -(-leaves // top)
        made = 0
        for a in range(top):
            for b in range(sub):
                if made >= n:
                    break
                d = os.path.join(tree, "d%d" % a, "s%d" % b)
                os.makedirs(d)
                for c in range(20):
                    if made >= n:
                        break
                    with open(os.path.join(d, "f%02d.bin" % c), "wb") as f:
                        f.write(os.urandom(4096))
                    made += 1
        big = os.path.join(self.work, "data", "big")
        os.makedirs(big)
        with open(os.path.join(big, "big.bin"), "wb") as f:
            for _ in range(self.args.size_mib):
                f.write(os.urandom(1 << 20))
        self.sizes = {"tree": (made, made * 4096),
                      "big": (1, self.args.size_mib << 20)}
        return {"tree": tree, "big": big}

    # -- one run -----------------------------------------------------------
    def timed(self, cmd, stdin=None):
        start = time.monotonic()
        try:
            r = subprocess.run(cmd, input=stdin, capture_output=True, text=True,
                               timeout=self.args.timeout)
        except subprocess.TimeoutExpired:
            return None, "timeout after %d s" % self.args.timeout
        took = time.monotonic() - start
        if r.returncode != 0:
            # Qt's offscreen plugin repeats a notice per window; the errors are what matter.
            lines = [l for l in (r.stderr + r.stdout).splitlines()
                     if "propagateSizeHints" not in l]
            return None, "\n".join(lines[-12:])
        return took, r.stdout

    def lftp(self, port, commands, parallel):
        limit = 0 if parallel > 1 else 1
        return ["lftp", "-u", "%s,%s" % (self.ftp_user, self.password), "-p", str(port), "-e",
                "set ftp:passive-mode on; set ftp:ssl-allow no; set net:connection-limit %d; "
                "set cmd:fail-exit yes; %s; quit" % (limit, commands), "127.0.0.1"]

    def sftp(self, port, command):
        return (["sftp", "-q", "-b", "-", "-P", str(port), "-i",
                 os.path.join(self.ssh_keys, "id_ed25519"), "-o", "StrictHostKeyChecking=no",
                 "-o", "UserKnownHostsFile=/dev/null", "-o", "BatchMode=yes",
                 "%s@127.0.0.1" % self.ssh_user], command + "\n")

    def curl_conf(self):
        conf = os.path.join(self.work, "curl.conf")
        with open(conf, "w") as f:
            f.write('user = "%s:%s"\n' % (self.ftp_user, self.password))
        os.chmod(conf, 0o600)
        return conf

    def measure_setup(self, rtt, ftp_port, ssh_port):
        """Connect and login of each outside tool alone, taken off its transfer times."""
        empty = os.path.join(self.work, "empty-setup")
        os.makedirs(empty, exist_ok=True)
        probes = {
            "lftp": (self.lftp(ftp_port, "cd .", 1), None),
            "curl": (["curl", "-s", "-S", "-K", self.curl_conf(), "--list-only", "-o",
                      os.devnull, "ftp://127.0.0.1:%d/" % ftp_port], None),
        }
        if ssh_port:
            probes["sftp"] = self.sftp(ssh_port, "pwd")
        for name, (cmd, stdin) in probes.items():
            times = []
            for _ in range(3):
                took, _ = self.timed(cmd, stdin)
                if took is not None:
                    times.append(took)
            self.setup[(rtt, name)] = min(times) if times else 0.0
        self.setup[(rtt, "lftp-p4")] = self.setup[(rtt, "lftp")]

    def transfer(self, tool, direction, local, remote, out, ftp_port, ssh_port):
        """Seconds for one direction, or None and why."""
        if tool == "harbelune":
            cmd = [self.tool("transfer", "folder_transfer_bench"), str(ftp_port), self.ftp_user,
                   self.password, local, remote, out, direction]
            took, text = self.timed(cmd)
            if took is None:
                return None, text
            m = re.search(r"harbelune (?:upload|download)\s+\d+ files\s+([\d.]+) s", text)
            return (float(m.group(1)), "") if m else (None, text)
        if tool == "harbelune-sftp":
            cmd = [self.tool("wan", "wan_sftp"), direction, self.sshd_info, str(ssh_port)]
            cmd += [local, remote] if direction == "up" else [remote, out]
            took, text = self.timed(cmd)
            if took is None:
                return None, text
            return float(text.split()[4]), ""
        if tool in ("lftp", "lftp-p4"):
            par = 4 if tool == "lftp-p4" else 1
            if direction == "up":
                cmd = self.lftp(ftp_port, "mirror -R --parallel=%d %s %s" % (par, local, remote),
                                par)
            else:
                cmd = self.lftp(ftp_port, "mirror --parallel=%d %s %s" % (par, remote, out), par)
            took, text = self.timed(cmd)
        elif tool == "curl":
            url = "ftp://127.0.0.1:%d" % ftp_port
            cmd = ["curl", "-s", "-S", "-K", self.curl_conf()]
            files = sorted(os.path.relpath(os.path.join(d, f), local)
                           for d, _, fs in os.walk(local) for f in fs)
            if direction == "up":
                cmd.append("--ftp-create-dirs")
                for rel in files:
                    cmd += ["-T", os.path.join(local, rel), "%s/%s/%s" % (url, remote, rel)]
            else:
                cmd.append("--create-dirs")
                for rel in files:
                    cmd += ["%s/%s/%s" % (url, remote, rel), "-o", os.path.join(out, rel)]
            took, text = self.timed(cmd)
        elif tool == "sftp":
            if direction == "up":
                cmd, stdin = self.sftp(ssh_port, "put -r %s %s" % (local, remote))
            else:
                cmd, stdin = self.sftp(ssh_port, "get -r %s %s" % (remote, out))
            took, text = self.timed(cmd, stdin)
        if took is None:
            return None, text
        return max(took - self.setup.get((self.rtt, tool), 0.0), 1e-6), ""

    def same(self, a, b):
        return subprocess.call(["diff", "-rq", a, b], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL) == 0

    def run_tool(self, tool, dataset, local, ftp_port, ssh_port):
        ssh = tool in SFTP_TOOLS
        remote = "%s-%s" % (tool, dataset)
        home = self.ssh_home if ssh else self.ftp_home
        out = os.path.join(self.work, "down")
        shutil.rmtree(out, ignore_errors=True)
        shutil.rmtree(os.path.join(home, remote), ignore_errors=True)
        # folder_transfer_bench names the tree as the remote folder for its upload and back.
        src = local
        try:
            for direction in ("up", "down"):
                if tool == "harbelune" and direction == "down":
                    target = out
                elif direction == "down" and tool in ("sftp",):
                    target = os.path.join(out, remote)
                    os.makedirs(out, exist_ok=True)
                else:
                    target = os.path.join(out, remote) if tool != "curl" else out
                secs, why = self.transfer(tool, direction, src, remote, target, ftp_port,
                                          ssh_port)
                key = (self.rtt, dataset, tool, direction)
                if secs is None:
                    log("  %-15s %-5s %-4s FAILED: %s" % (tool, dataset, direction, why))
                    self.results.setdefault(key, [])
                    if direction == "up":
                        break
                    continue
                got = os.path.join(out, remote) if tool not in ("curl",) else out
                if tool == "harbelune":
                    got = os.path.join(out, remote)
                checked = direction == "up" or self.same(src, got)
                self.results.setdefault(key, []).append(secs if checked else None)
                files, size = self.sizes[dataset]
                log("  %-15s %-5s %-4s %8.2f s %8.1f files/s %8.1f MB/s%s" %
                    (tool, dataset, direction, secs, files / secs, size / secs / 1e6,
                     "" if checked else "  DIFFERENT"))
        finally:
            shutil.rmtree(out, ignore_errors=True)
            shutil.rmtree(os.path.join(home, remote), ignore_errors=True)

    def save_round_trips(self, ftp_port):
        took, text = self.timed([self.tool("wan", "wan_save"), str(ftp_port), self.ftp_user,
                                 self.password, self.ftp_home, "doc.html", "9"])
        if took is None:
            log("  save FAILED: %s" % text)
            return None
        m = re.search(r"save ([\d.]+) ([\d.]+) ([\d.]+)", text)
        return tuple(float(x) for x in m.groups()) if m else None

    # -- report ------------------------------------------------------------
    def report(self, saves):
        def med(key):
            vals = [v for v in self.results.get(key, []) if v is not None]
            return statistics.median(vals) if vals else None

        log("\n== Summary (median of %d round(s); outside tools' connect and login taken off;"
            " /x: x's time over this tool's, above 1 is faster than x)" % self.args.rounds)
        for dataset in ("tree", "big"):
            files, size = self.sizes[dataset]
            what = ("%d files of 4 KiB" % files) if dataset == "tree" else \
                ("one file of %d MiB" % self.args.size_mib)
            log("\n%s (%s):" % (dataset, what))
            log("%-6s %-15s %-4s %10s %9s %8s %8s %8s" %
                ("rtt", "tool", "dir", "files/s", "MB/s", "/lftp-p4", "/curl", "/sftp"))
            for rtt in self.rtts:
                for tool in FTP_TOOLS + SFTP_TOOLS:
                    for direction in ("up", "down"):
                        s = med((rtt, dataset, tool, direction))
                        if s is None:
                            if (rtt, dataset, tool, direction) in self.results:
                                log("%-6s %-15s %-4s %10s" % (rtt, tool, direction, "failed"))
                            continue
                        ratios = []
                        for ref in ("lftp-p4", "curl", "sftp"):
                            r = med((rtt, dataset, ref, direction))
                            same_kind = (ref == "sftp") == (tool in SFTP_TOOLS)
                            ratios.append("%8.2f" % (r / s) if r and same_kind else "%8s" % "")
                        log("%-6s %-15s %-4s %10.1f %9.1f %s" %
                            (rtt, tool, direction, files / s, size / s / 1e6, " ".join(ratios)))
        log("\nSave of a 20 KB document (check, STOR under a temporary name, check, rename):")
        for rtt, fig in saves.items():
            if fig is None:
                continue
            medms, lo, hi = fig
            trips = "%.1f round trips" % (medms / rtt) if rtt else "(no delay)"
            log("  rtt %3d ms: median %7.1f ms (%.1f-%.1f), %s" % (rtt, medms, lo, hi, trips))

    def main(self):
        a = self.args
        self.rtts = [int(x) for x in a.rtts.split(",")]
        for t in ("lftp", "curl", "sftp"):
            if not shutil.which(t):
                raise SystemExit("%s is missing" % t)
        if os.geteuid() != 0:
            raise SystemExit("needs root: vsftpd and sshd run as throwaway users")
        data = self.make_data()
        ftp_port = self.start_vsftpd()
        ssh_port = self.start_sshd() if not a.no_sftp else 0
        tools = FTP_TOOLS + ([] if a.no_sftp else SFTP_TOOLS)
        if a.tools:
            tools = [t for t in tools if t in a.tools.split(",")]
        with open("/proc/loadavg") as f:
            log("work %s; %d files + %d MiB; load %s" %
                (self.work, self.sizes["tree"][0], a.size_mib, " ".join(f.read().split()[:3])))
        saves = {}
        for rtt in self.rtts:
            self.rtt = rtt
            relay_ftp, rftp = self.start_relay("--ftp", ftp_port, rtt)
            relay_ssh, rssh = (self.start_relay("--tcp", ssh_port, rtt) if ssh_port
                               else (None, 0))
            log("\n== round trip %d ms (relay: FTP %d, SSH %d)" % (rtt, rftp, rssh))
            self.measure_setup(rtt, rftp, rssh)
            for r in range(a.rounds):
                log("-- round %d" % (r + 1))
                for dataset in ("tree", "big"):
                    for tool in tools:
                        self.run_tool(tool, dataset, data[dataset], rftp, rssh)
            saves[rtt] = self.save_round_trips(rftp)
            self.stop(relay_ftp)
            if relay_ssh:
                self.stop(relay_ssh)
        with open("/proc/loadavg") as f:
            log("\nload at the end %s" % " ".join(f.read().split()[:3]))
        self.report(saves)


def parse():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--build", default=os.path.join(ROOT, "build"))
    p.add_argument("--rtts", default="0,20,80")
    p.add_argument("--files", type=int, default=2000)
    p.add_argument("--size-mib", type=int, default=1024)
    p.add_argument("--rounds", type=int, default=1)
    p.add_argument("--timeout", type=int, default=900, help="seconds per transfer")
    p.add_argument("--tools", help="comma-separated subset of: " + ",".join(FTP_TOOLS + SFTP_TOOLS))
    p.add_argument("--no-sftp", action="store_true")
    return p.parse_args()


if __name__ == "__main__":
    os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
    bench = Bench(parse())
    try:
        bench.main()
    finally:
        bench.cleanup()
