#!/bin/bash
# Throughput of TFtpClient against curl, same local server, same 1 GiB file.
#
#   bench/ftp/run.sh [BUILD_DIR] [SIZE_MIB] [RUNS]
#
# As root the server is vsftpd with a throwaway local user; otherwise the
# pyftpdlib server of the tests. Everything lives in a temporary folder that
# is removed at the end, together with the user.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
. "$here/../vsftpd.sh"
build=${1:-$here/../../build}
size_mib=${2:-1024}
runs=${3:-3}
bench=$build/bench/ftp/ftp_throughput
[ -x "$bench" ] || { echo "build the ftp_throughput target first ($bench)" >&2; exit 1; }
command -v curl >/dev/null || { echo "curl is missing" >&2; exit 1; }

# tmpfs keeps the disk out of the measurement when there is room for it.
base=/tmp
if [ "$(df --output=avail -k /dev/shm 2>/dev/null | tail -1)" -gt $(( (size_mib * 5 + 512) * 1024 )) ] 2>/dev/null; then
    base=/dev/shm
fi
work=$(mktemp -d "$base/hb-ftpbench.XXXXXX")
chmod 755 "$work"
user=""
server_pid=""

cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
    [ -n "$user" ] && userdel "$user" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

password=bench-$RANDOM-$RANDOM
mkdir -p "$work/home" "$work/local"
echo "creating a ${size_mib} MiB file ..."
head -c "$((size_mib * 1024 * 1024))" /dev/urandom > "$work/home/big.bin"

if [ "$(id -u)" = 0 ] && command -v vsftpd >/dev/null; then
    start_vsftpd "$work/home"
    server="vsftpd $(dpkg-query -W -f='${Version}' vsftpd 2>/dev/null || true)"
else
    user_arg=bench:$password
    port=""
    coproc PYFTPD { exec /usr/bin/python3 "$here/../../tests/support/ftpserver.py" \
        --root "$work/home" --user "$user_arg" --no-anonymous; }
    server_pid=$PYFTPD_PID
    read -r _ port <&"${PYFTPD[0]}"
    user_arg=""
    user=""
    ftp_user=bench
    server="pyftpdlib"
fi
ftp_user=${ftp_user:-$user}

# Wait until the server answers.
for _ in $(seq 50); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    sleep 0.1
done

printf 'user = "%s:%s"\n' "$ftp_user" "$password" > "$work/curl.conf"
chmod 600 "$work/curl.conf"
cat "$work/home/big.bin" > /dev/null   # page cache warm for both

echo "server: $server on 127.0.0.1:$port, file ${size_mib} MiB, $(curl --version | head -1 | cut -d' ' -f1-2)"
"$bench" "$port" "$ftp_user" "$password" big.bin "$work/local" "$work/curl.conf" "$runs" \
    "$work/home/big.bin"
