#!/usr/bin/python3
"""Runs every benchmark of bench/ one after the other and prints their figures.
Usage: bench.py BUILD_DIR [--quick]   (--quick: a 256 MiB file for the FTP run, a shorter relay run)"""

import os
import subprocess
import sys


def run(title, command, env=None):
    print("\n== %s ==" % title, flush=True)
    result = subprocess.call(command, env=env)
    if result != 0:
        print("(%s exited with %d)" % (title, result), flush=True)
    return result


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    quick = "--quick" in sys.argv
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    subprocess.check_call(["cmake", "--build", build, "--target", "ftp_throughput",
                           "ftp_tls_throughput", "remote_listing_bench", "remote_stall_probe",
                           "documents_bench", "codec_bench", "folder_transfer_bench", "wan_sftp",
                           "wan_save", "-j", str(os.cpu_count())])
    env = dict(os.environ, QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "offscreen"))
    failures = 0
    failures += run("FTP throughput against curl",
                    [os.path.join(root, "bench", "ftp", "run.sh"), build,
                     "256" if quick else "1024", "3"], env) != 0
    if os.geteuid() == 0:
        failures += run("FTPS throughput against curl --ssl-reqd, small documents over TLS",
                        [os.path.join(build, "bench", "ftp", "ftp_tls_throughput"),
                         "256" if quick else "1024", "3", "50"], env) != 0
    else:
        print("\n== FTPS throughput: skipped (vsftpd needs root) ==", flush=True)
    failures += run("Listing parse and fill",
                    [os.path.join(build, "bench", "remote", "remote_listing_bench")], env) != 0
    failures += run("Event-loop stalls during a 100,000-entry refresh (in-window timer)",
                    [os.path.join(build, "bench", "remote", "remote_stall_probe")], env) != 0
    failures += run("Event-loop stalls during a 100,000-entry refresh (AT-SPI)",
                    ["/usr/bin/python3", os.path.join(root, "bench", "remote", "atspi_stall.py"),
                     os.path.join(build, "bench", "remote", "remote_stall_probe"), "3"]) != 0
    failures += run("Open and save a 10 MB document",
                    [os.path.join(build, "bench", "documents", "documents_bench")], env) != 0
    failures += run("Decode and encode 10 MB documents",
                    [os.path.join(build, "bench", "documents", "codec_bench")], env) != 0
    failures += run("Folder transfers of 2,000 small files beside lftp and curl",
                    [os.path.join(root, "bench", "transfer", "run.sh"), build], env) != 0
    if os.geteuid() == 0:
        # Half an hour at 0, 20 and 80 ms; the quick run keeps to the shorter lines.
        wan = ["--rtts", "0,20", "--files", "100", "--size-mib", "64"] if quick else \
            ["--files", "300", "--size-mib", "256"]
        failures += run("FTP and SFTP over a delaying relay, beside lftp, curl and sftp",
                        ["/usr/bin/python3", os.path.join(root, "bench", "wan", "run.py"),
                         "--build", build] + wan, env) != 0
    else:
        print("\n== Transfers over a delaying relay: skipped (vsftpd and sshd need root) ==",
              flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
