#!/bin/bash
# Folder transfers of 2,000 small files (4 KiB each, three levels deep) over
# 1 and 4 sessions: Harbelune's ParallelTransfers beside lftp mirror
# --parallel, against pyftpdlib and (as root) vsftpd on 127.0.0.1; and, where
# bench/wan/relay.py is there (or RELAY names it), the same through the
# relay at 20 and 80 ms round trip on a tree of 200 files.
#
#   bench/transfer/parallel.sh [BUILD_DIR]
#
# Everything lives in a temporary folder that is removed at the end, together
# with the throwaway vsftpd user.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
. "$here/../vsftpd.sh"
build=${1:-$here/../../build}
bench=$build/bench/transfer/parallel_transfer_bench
[ -x "$bench" ] || { echo "build the parallel_transfer_bench target first ($bench)" >&2; exit 1; }
command -v lftp >/dev/null || { echo "lftp is missing" >&2; exit 1; }
relay=${RELAY:-$here/../wan/relay.py}
rtts=${RTTS:-"20 80"}

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
base=/tmp
[ -d /dev/shm ] && base=/dev/shm
work=$(mktemp -d "$base/hb-parallelbench.XXXXXX")
chmod 755 "$work"
user=""
server_pid=""
relay_pid=""

stop_relay() {
    if [ -n "$relay_pid" ]; then
        kill "$relay_pid" 2>/dev/null || true
        wait "$relay_pid" 2>/dev/null || true
        relay_pid=""
    fi
}
cleanup() {
    stop_relay
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
    [ -n "$user" ] && userdel "$user" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# 10 folders x 10 subfolders x 20 files = 2,000 files of 4 KiB; the first
# folder alone (200 files) for the runs through the relay.
tree=$work/tree
for a in $(seq -w 0 9); do
    for b in $(seq -w 0 9); do
        mkdir -p "$tree/d$a/s$b"
        for c in $(seq -w 0 19); do
            head -c 4096 /dev/urandom > "$tree/d$a/s$b/f$c.bin"
        done
    done
done
small=$work/small
mkdir -p "$small"
cp -r "$tree/d0" "$small/"
password=bench-$RANDOM-$RANDOM

wait_port() {
    for _ in $(seq 50); do
        (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# The port the tools connect to: the server's, or a relay's in front of it.
endpoint() { # rtt (0: none)
    stop_relay
    cport=$port
    [ "$1" = 0 ] && return 0
    coproc RELAYP { exec /usr/bin/python3 "$relay" --ftp --target "127.0.0.1:$port" --rtt-ms "$1"; }
    relay_pid=$RELAYP_PID
    read -r _ cport <&"${RELAYP[0]}"
    wait_port "$cport"
}

timed() { # label files command...
    local label=$1 n=$2; shift 2
    local start end
    start=$(date +%s.%N)
    "$@" > "$work/tool.log" 2>&1 || { echo "$label failed:"; tail -5 "$work/tool.log"; return 0; }
    end=$(date +%s.%N)
    awk -v l="$label" -v a="$start" -v b="$end" -v n="$n" \
        'BEGIN { printf "%-24s %5d files %7.2f s %8.1f files/s\n", l, n, b - a, n / (b - a) }'
}

check_same() { # original copy
    if diff -r "$1" "$2" > /dev/null; then echo "  (same bytes and structure)"; else echo "  DIFFERENT: $2"; fi
}

run_all() { # home user fresh rtt src
    local home=$1 ftp_user=$2 fresh=$3 rtt=$4 src=$5
    local n
    n=$(find "$src" -type f | wc -l)
    for sessions in 1 4; do
        $fresh; endpoint "$rtt"
        "$bench" 127.0.0.1 "$cport" "$ftp_user" "$password" "$src" "hb$sessions" "$work/down" \
            "$sessions" up || echo "harbelune upload failed"
        $fresh; endpoint "$rtt"
        rm -rf "$work/down"
        "$bench" 127.0.0.1 "$cport" "$ftp_user" "$password" "$src" "hb$sessions" "$work/down" \
            "$sessions" down || echo "harbelune download failed"
        check_same "$src" "$work/down"
        rm -rf "$work/down" "$home/hb$sessions"
    done
    for parallel in 1 4; do
        local lftp_set="set ftp:passive-mode on; set ftp:prefer-epsv yes; set net:connection-limit $parallel; set cmd:fail-exit yes; set ftp:ssl-allow no"
        $fresh; endpoint "$rtt"
        timed "lftp mirror -R x$parallel" "$n" lftp -u "$ftp_user,$password" -p "$cport" \
            -e "$lftp_set; mirror -R --parallel=$parallel $src lftp; quit" 127.0.0.1
        $fresh; endpoint "$rtt"
        timed "lftp mirror x$parallel" "$n" lftp -u "$ftp_user,$password" -p "$cport" \
            -e "$lftp_set; mirror --parallel=$parallel lftp $work/lftp-down; quit" 127.0.0.1
        check_same "$src" "$work/lftp-down"
        rm -rf "$work/lftp-down" "$home/lftp"
    done
    stop_relay
}

echo "tree: $(find "$tree" -type f | wc -l) files of 4 KiB in $(find "$tree" -type d | wc -l) folders; $(lftp --version | head -1)"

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
have_vsftpd=false
[ "$(id -u)" = 0 ] && command -v vsftpd >/dev/null && have_vsftpd=true
have_relay=false
[ -f "$relay" ] && have_relay=true

mkdir -p "$work/pyhome"
echo "== pyftpdlib $(/usr/bin/python3 -c 'import pyftpdlib; print(pyftpdlib.__ver__)'), loopback"
run_all "$work/pyhome" bench start_pyftpd 0 "$tree"
if $have_relay; then
    for rtt in $rtts; do
        echo "== pyftpdlib through the relay, $rtt ms round trip"
        run_all "$work/pyhome" bench start_pyftpd "$rtt" "$small"
    done
fi
kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true
server_pid=""

if $have_vsftpd; then
    start_vsftpd "$work/vhome"
    wait_port "$port"
    echo "== vsftpd $(dpkg-query -W -f='${Version}' vsftpd 2>/dev/null || true), loopback"
    run_all "$work/vhome" "$user" true 0 "$tree"
    if $have_relay; then
        for rtt in $rtts; do
            echo "== vsftpd through the relay, $rtt ms round trip"
            run_all "$work/vhome" "$user" true "$rtt" "$small"
        done
    fi
else
    echo "(vsftpd needs root: skipped)"
fi
$have_relay || echo "(no relay at $relay: the runs with a round trip are skipped)"
