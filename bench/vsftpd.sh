# Sourced by the benchmarks' run.sh scripts: a throwaway vsftpd, as root.
#
#   start_vsftpd HOME
#
# Needs $work (the run's temporary folder) and $password. Creates the local
# user "hbbench<pid>" with that password and HOME as its home, writes a private
# configuration for 127.0.0.1 and a free port, and starts vsftpd in the
# foreground of a background job. Sets user, port and server_pid; the caller's
# cleanup stops server_pid and deletes user.
start_vsftpd() {
    local home=$1
    user=hbbench$$
    mkdir -p "$home" "$work/empty"
    useradd -M -d "$home" -s /bin/bash "$user"
    echo "$user:$password" | chpasswd
    chown -R "$user" "$home"
    port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
    cat > "$work/vsftpd.conf" <<CONF
listen=YES
listen_ipv6=NO
listen_address=127.0.0.1
listen_port=$port
background=NO
seccomp_sandbox=NO
isolate=NO
isolate_network=NO
anonymous_enable=NO
local_enable=YES
write_enable=YES
local_umask=022
pasv_enable=YES
pasv_address=127.0.0.1
pam_service_name=vsftpd
secure_chroot_dir=$work/empty
xferlog_enable=NO
dirmessage_enable=NO
max_per_ip=0
max_clients=0
CONF
    vsftpd "$work/vsftpd.conf" &
    server_pid=$!
}
