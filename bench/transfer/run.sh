#!/bin/bash
# Folder transfers of 2,000 small files (4 KiB each, three levels deep) over
# one connection: Harbelune's queue beside lftp mirror and curl, same tree,
# same run, against pyftpdlib and (as root) vsftpd.
#
#   bench/transfer/run.sh [BUILD_DIR]
#
# Everything lives in a temporary folder that is removed at the end, together
# with the throwaway vsftpd user.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
. "$here/../vsftpd.sh"
build=${1:-$here/../../build}
bench=$build/bench/transfer/folder_transfer_bench
bare=$build/bench/transfer/folder_bare_loop
for tool in "$bench" "$bare"; do
    [ -x "$tool" ] || { echo "build the folder_transfer_bench and folder_bare_loop targets first ($tool)" >&2; exit 1; }
done
for tool in curl lftp; do
    command -v $tool >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
base=/tmp
[ -d /dev/shm ] && base=/dev/shm
work=$(mktemp -d "$base/hb-folderbench.XXXXXX")
chmod 755 "$work"
user=""
server_pid=""

cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
    [ -n "$user" ] && userdel "$user" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# 10 folders x 10 subfolders x 20 files = 2,000 files of 4 KiB.
tree=$work/tree
for a in $(seq -w 0 9); do
    for b in $(seq -w 0 9); do
        mkdir -p "$tree/d$a/s$b"
        for c in $(seq -w 0 19); do
            head -c 4096 /dev/urandom > "$tree/d$a/s$b/f$c.bin"
        done
    done
done
files=$(find "$tree" -type f | wc -l)
password=bench-$RANDOM-$RANDOM

wait_port() {
    for _ in $(seq 50); do
        (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

rate() { # label seconds
    awk -v l="$1" -v s="$2" -v n="$files" 'BEGIN { printf "%-18s %5d files %7.2f s %8.0f files/s\n", l, n, s, n / s }'
}

timed() { # label command...
    local label=$1; shift
    local start end
    start=$(date +%s.%N)
    "$@" > "$work/tool.log" 2>&1 || { echo "$label failed:"; tail -5 "$work/tool.log"; return 0; }
    end=$(date +%s.%N)
    rate "$label" "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')"
}

check_same() { # copy
    if diff -r "$tree" "$1" > /dev/null; then echo "  (same bytes and structure)"; else echo "  DIFFERENT: $1"; fi
}

run_all() { # home user fresh: "fresh" gives each tool a server of its own
    local home=$1 ftp_user=$2 fresh=$3
    printf 'user = "%s:%s"\n' "$ftp_user" "$password" > "$work/curl.conf"
    chmod 600 "$work/curl.conf"

    # Harbelune: upload as "hb", then download it again.
    $fresh
    "$bench" "$port" "$ftp_user" "$password" "$tree" hb "$work/hb-down" up || echo "harbelune upload failed"
    $fresh
    "$bench" "$port" "$ftp_user" "$password" "$tree" hb "$work/hb-down" down || echo "harbelune download failed"
    check_same "$work/hb-down/hb"

    # The floor: EPSV and STOR/RETR per file from a blocking loop, into the
    # folders the upload above made; no walk, no window.
    $fresh
    "$bare" "$port" "$ftp_user" "$password" "$tree" hb "$work/bare-down" || echo "bare loop failed"
    check_same "$work/bare-down"

    # lftp, one connection each way.
    local lftp_set="set ftp:passive-mode on; set net:connection-limit 1; set cmd:fail-exit yes"
    $fresh
    timed "lftp mirror -R" lftp -u "$ftp_user,$password" -p "$port" \
        -e "$lftp_set; mirror -R --parallel=1 $tree lftp; quit" 127.0.0.1
    $fresh
    timed "lftp mirror" lftp -u "$ftp_user,$password" -p "$port" \
        -e "$lftp_set; mirror --parallel=1 lftp $work/lftp-down; quit" 127.0.0.1
    check_same "$work/lftp-down"

    # curl: one process, one connection, every file on its command line.
    $fresh
    local url=ftp://127.0.0.1:$port
    local up=() down=()
    while IFS= read -r f; do
        rel=${f#$tree/}
        up+=(-T "$f" "$url/curl/$rel")
    done < <(find "$tree" -type f | sort)
    timed "curl upload" curl -s -S -K "$work/curl.conf" --ftp-create-dirs "${up[@]}"
    $fresh
    url=ftp://127.0.0.1:$port
    down=()
    while IFS= read -r f; do
        rel=${f#$tree/}
        down+=("$url/curl/$rel" -o "$work/curl-down/$rel")
    done < <(find "$tree" -type f | sort)
    timed "curl download" curl -s -S -K "$work/curl.conf" --create-dirs "${down[@]}"
    check_same "$work/curl-down"
    rm -rf "$work/hb-down" "$work/bare-down" "$work/lftp-down" "$work/curl-down" "$home/hb" \
        "$home/lftp" "$home/curl"
}

echo "tree: $files files of 4 KiB in $(find "$tree" -type d | wc -l) folders; $(curl --version | head -1 | cut -d' ' -f1-2); $(lftp --version | head -1)"

# pyftpdlib, the test server. One Python process serves every session: each
# tool (each direction of lftp and curl) gets a server started afresh on the
# same folder, so that none meets a server the tools before it have worn.
# vsftpd starts a process of its own for every session anyway.
start_pyftpd() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    coproc PYFTPD { exec /usr/bin/python3 "$here/../../tests/support/ftpserver.py" \
        --root "$work/pyhome" --user "bench:$password" --no-anonymous; }
    server_pid=$PYFTPD_PID
    read -r _ port <&"${PYFTPD[0]}"
    wait_port "$port"
}
mkdir -p "$work/pyhome"
echo "== pyftpdlib $(/usr/bin/python3 -c 'import pyftpdlib; print(pyftpdlib.__ver__)')"
run_all "$work/pyhome" bench start_pyftpd
kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true
server_pid=""

if [ "$(id -u)" = 0 ] && command -v vsftpd >/dev/null; then
    start_vsftpd "$work/vhome"
    wait_port "$port"
    echo "== vsftpd $(dpkg-query -W -f='${Version}' vsftpd 2>/dev/null || true)"
    run_all "$work/vhome" "$user" true
else
    echo "(vsftpd needs root: skipped)"
fi
