// Connecting: the ssh configuration, the host key, authentication, SFTP.
#include "sftpworker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstring>
#include <mutex>
#include <utility>

namespace {

// Gives the SHA256 fingerprint as libssh prints it, with the "SHA256:" prefix, and an empty string
// when the key cannot be hashed. checkHostKey() shows it for the key offered by the server and
// knownKeysOf() for the stored ones, so both sides of a "CHANGED" message can be compared by eye.
QString fingerprintOf(ssh_key key)
{
    unsigned char *hash = nullptr;
    size_t length = 0;
    if (ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length) != 0)
        return QString();
    char *text = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
    const QString result = QString::fromLatin1(text);
    // Both buffers were allocated by libssh and each has its own release call; the QString already
    // holds a copy of the text.
    ssh_string_free_char(text);
    ssh_clean_pubkey_hash(&hash);
    return result;
}

// A passphrase for an encrypted key file, asked through the hooks.
int askPassphrase(const char *prompt, char *buffer, size_t length, int, int, void *userdata)
{
    // The pointer is the one connect() put in m_callbacks.userdata, so the type of the cast must
    // match what is stored there.
    const auto *hooks = static_cast<const SftpWorker::Hooks *>(userdata);
    if (!hooks->passphrase)
        return -1;
    const std::optional<QString> answer = hooks->passphrase(QString::fromUtf8(prompt));
    if (!answer)
        return -1;
    const QByteArray bytes = answer->toUtf8();
    // libssh's buffer must also hold the closing NUL, and the length counts UTF-8 bytes, not
    // characters: with a length of 128, 127 bytes fit and 128 are refused. A passphrase that is
    // too long is refused, not cut, since a shortened one could not open the key.
    if (size_t(bytes.size()) + 1 > length)
        return -1;
    // QByteArray keeps a NUL behind its data, so copying one byte more than size() also ends the
    // string.
    std::memcpy(buffer, bytes.constData(), size_t(bytes.size()) + 1);
    return 0;
}

// Turns the bit mask from ssh_userauth_list() into text for the dialogue and the final "Permission
// denied". Only the methods that authenticate() can try are named, so "none" can also mean that
// the server offers nothing but others.
QString methodNames(int methods)
{
    QStringList names;
    if (methods & SSH_AUTH_METHOD_PUBLICKEY)
        names << QStringLiteral("publickey");
    if (methods & SSH_AUTH_METHOD_INTERACTIVE)
        names << QStringLiteral("keyboard-interactive");
    if (methods & SSH_AUTH_METHOD_PASSWORD)
        names << QStringLiteral("password");
    return names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "));
}

// "[host]:port" as known_hosts names a host on a port other than 22.
QByteArray knownHostsName(ssh_session session)
{
    // libssh hands out a copy of the host name, which has to be freed here; it stays null when the
    // option cannot be read, and the name is then empty.
    char *host = nullptr;
    ssh_options_get(session, SSH_OPTIONS_HOST, &host);
    unsigned int port = 22;
    ssh_options_get_port(session, &port);
    QByteArray name(host ? host : "");
    ssh_string_free_char(host);
    // For example, example.org on port 22 gives "example.org", on port 2222 "[example.org]:2222".
    // A lookup under the bare name would miss the entries kept for the other port.
    return port == 22 ? name : "[" + name + "]:" + QByteArray::number(port);
}

// Lets a unique_ptr own an ssh_key, whose struct is opaque here and can only be released by
// libssh.
struct KeyFree
{
    void operator()(ssh_key k) const { ssh_key_free(k); }
};

} // namespace

// The order of the steps matters: options before ssh_connect(), the host key before any
// credentials, authentication before SFTP. A step that fails with a message in its RemoteError
// ends the attempt; an empty message means success.
RemoteResult<QByteArray> SftpWorker::connect(const SftpConnectConfig &config)
{
    // libssh is initialised once per process, however many workers connect and from whichever
    // threads.
    static std::once_flag initialised;
    std::call_once(initialised, [] { ssh_init(); });
    // A worker can be connected again; what is left of an earlier session is closed before m_ssh
    // is overwritten.
    disconnect();
    m_ssh = ssh_new();
    if (!m_ssh)
        return RemoteError(RemoteError::Kind::Other, QStringLiteral("libssh cannot start."));

    const QByteArray host = config.host.toUtf8();
    const QByteArray sshDir = QFile::encodeName(config.sshDir);
    // The host has to be set before the configuration is parsed, because the Host sections are
    // matched against it.
    ssh_options_set(m_ssh, SSH_OPTIONS_HOST, host.constData());
    ssh_options_set(m_ssh, SSH_OPTIONS_SSH_DIR, sshDir.constData());
    // The configuration resolves a Host alias (HostName, User, Port,
    // IdentityFile); values given here win over it.
    const QString configFile = config.sshConfigFile.isEmpty()
                                   ? config.sshDir + QStringLiteral("/config")
                                   : config.sshConfigFile;
    // Switches off libssh's own reading of the default configuration files during ssh_connect(),
    // so that only the file chosen above counts.
    bool process = false;
    ssh_options_set(m_ssh, SSH_OPTIONS_PROCESS_CONFIG, &process);
    if (QFileInfo::exists(configFile))
        ssh_options_parse_config(m_ssh, QFile::encodeName(configFile).constData());
    // Port 0 means that none was given: the configuration's port then stays, or else libssh's
    // default of 22. An explicit port is set after the parsing so that it replaces the configured
    // one; the user below works the same way.
    if (config.port != 0) {
        const unsigned int port = config.port;
        ssh_options_set(m_ssh, SSH_OPTIONS_PORT, &port);
    }
    if (!config.user.isEmpty())
        ssh_options_set(m_ssh, SSH_OPTIONS_USER, config.user.toUtf8().constData());
    // Without it every small request waits for a delayed ACK.
    int noDelay = 1;
    ssh_options_set(m_ssh, SSH_OPTIONS_NODELAY, &noDelay);
    // libssh reads this option through a pointer to long, so the variable must have exactly that
    // type.
    long timeout = config.timeoutSeconds;
    ssh_options_set(m_ssh, SSH_OPTIONS_TIMEOUT, &timeout);
    // The user's file is read only; the program's own one stands where the
    // system-wide one would, so that libssh reads both.
    const QString userKnown = config.userKnownHostsFile.isEmpty()
                                  ? config.sshDir + QStringLiteral("/known_hosts")
                                  : config.userKnownHostsFile;
    // Set after the parsing, so these two paths also replace any known-hosts files named in the
    // configuration.
    ssh_options_set(m_ssh, SSH_OPTIONS_KNOWNHOSTS, QFile::encodeName(userKnown).constData());
    const QString ownKnown =
        config.ownKnownHostsFile.isEmpty() ? QStringLiteral("/dev/null") : config.ownKnownHostsFile;
    // With no file of the program's own, /dev/null keeps libssh from falling back to the
    // system-wide known hosts.
    ssh_options_set(m_ssh, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, QFile::encodeName(ownKnown).constData());

    m_callbacks = {};
    // libssh keeps the pointers to the callbacks and to their userdata, not copies. Both are
    // therefore members, which must outlive the session; a local struct here would dangle once
    // connect() returns.
    m_callbacks.userdata = &m_hooks;
    m_callbacks.auth_function = askPassphrase;
    // Fills in the size field by which libssh tells which callbacks the struct has; it must be
    // done before the struct is registered.
    ssh_callbacks_init(&m_callbacks);
    ssh_set_callbacks(m_ssh, &m_callbacks);

    // User, host and port are read back from the session because the configuration may have
    // changed them: the alias "web" may stand for another host name, and the user may come from
    // there as well.
    char *user = nullptr;
    ssh_options_get(m_ssh, SSH_OPTIONS_USER, &user);
    char *realHost = nullptr;
    ssh_options_get(m_ssh, SSH_OPTIONS_HOST, &realHost);
    unsigned int port = 22;
    ssh_options_get_port(m_ssh, &port);
    m_serverName = QStringLiteral("%1@%2:%3")
                       .arg(QString::fromUtf8(user ? user : ""),
                            QString::fromUtf8(realHost ? realHost : host.constData()))
                       .arg(port);
    ssh_string_free_char(user);
    ssh_string_free_char(realHost);

    note(QStringLiteral("Connecting to ") + m_serverName);
    if (ssh_connect(m_ssh) != SSH_OK) {
        // The error text belongs to the session, so it is copied into the RemoteError before
        // disconnect().
        RemoteError e(RemoteError::Kind::Lost, QString::fromUtf8(ssh_get_error(m_ssh)));
        note(e.message);
        disconnect();
        return e;
    }
    if (const char *banner = ssh_get_serverbanner(m_ssh))
        m_hooks.dialogue(QStringLiteral("< ") + QString::fromUtf8(banner));
    if (const char *cipher = ssh_get_cipher_in(m_ssh))
        note(QStringLiteral("Cipher ") + QString::fromUtf8(cipher));

    RemoteError e = checkHostKey(config);
    // Authentication starts only once the host key is accepted, so no password goes to a server
    // that was refused.
    if (e.message.isEmpty())
        e = authenticate(config);
    if (!e.message.isEmpty()) {
        note(e.message);
        disconnect();
        return e;
    }

    m_sftp = sftp_new(m_ssh);
    if (!m_sftp || sftp_init(m_sftp) != SSH_OK) {
        const RemoteError started = sshFailure(QStringLiteral("The server does not start SFTP."));
        disconnect();
        return started;
    }
    // Remembered for posixRename(): the extension must be announced under this name and with
    // version "1".
    m_posixRename = sftp_extension_supported(m_sftp, "posix-rename@openssh.com", "1") == 1;
    note(QStringLiteral("SFTP version %1%2")
             .arg(sftp_server_version(m_sftp))
             .arg(m_posixRename ? QStringLiteral(", posix-rename") : QString()));
    // The server resolves "." to the folder it starts the session in, usually the user's home. The
    // absolute path becomes the first current folder and is also the result of connect().
    char *home = sftp_canonicalize_path(m_sftp, ".");
    if (!home)
        return failure(".");
    m_currentDir = QByteArray(home);
    ssh_string_free_char(home);
    return m_currentDir;
}

// The keys of this type that the known-hosts files hold for the host:
// "ssh-ed25519 SHA256:...", comma-separated.
QString SftpWorker::knownKeysOf(const SftpConnectConfig &config, int keyType) const
{
    // The lookup uses the session's host and port after the configuration was applied, not the
    // alias in config.
    const QByteArray host = knownHostsName(m_ssh);
    QStringList found;
    const QStringList files = {config.userKnownHostsFile.isEmpty()
                                   ? config.sshDir + QStringLiteral("/known_hosts")
                                   : config.userKnownHostsFile,
                               config.ownKnownHostsFile};
    // The same two files that connect() gave to libssh. The second path may be empty and either
    // file may be missing; such a one is skipped, since the result only serves a message.
    for (const QString &path : files) {
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
            continue;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            // The parser returns SSH_OK with a new entry only when the line is well formed and
            // names this host; lines for other hosts end in the same "continue" as comments and
            // broken ones.
            ssh_knownhosts_entry *entry = nullptr;
            if (line.isEmpty() || line.startsWith('#') ||
                ssh_known_hosts_parse_line(host.constData(), line.constData(), &entry) != SSH_OK)
                continue;
            if (entry && entry->publickey && ssh_key_type(entry->publickey) == keyType)
                found << QString::fromLatin1(ssh_key_type_to_char(ssh_key_type(entry->publickey))) +
                             QLatin1Char(' ') + fingerprintOf(entry->publickey);
            // The entry owns its public key, so it is freed only after the type and fingerprint
            // were taken from it.
            ssh_knownhosts_entry_free(entry);
        }
    }
    // The same key may stand in both files, or twice in one.
    found.removeDuplicates();
    return found.join(QStringLiteral(", "));
}

// An empty RemoteError lets connect() go on. A known key passes without a question, a changed one
// is refused without a question, and a key that is new for this host is put to the user.
RemoteError SftpWorker::checkHostKey(const SftpConnectConfig &config)
{
    ssh_key raw = nullptr;
    if (ssh_get_server_publickey(m_ssh, &raw) != SSH_OK)
        return sshFailure(QStringLiteral("The server shows no host key."));
    // Owns the key from here on, so each of the returns below releases it.
    const std::unique_ptr<ssh_key_struct, KeyFree> key(raw);
    const QString type = QString::fromLatin1(ssh_key_type_to_char(ssh_key_type(key.get())));
    const QString fingerprint = fingerprintOf(key.get());
    note(QStringLiteral("Host key ") + type + QLatin1Char(' ') + fingerprint);

    const ssh_known_hosts_e state = ssh_session_is_known_server(m_ssh);
    switch (state) {
    case SSH_KNOWN_HOSTS_OK:
        note(QStringLiteral("The host key is known."));
        return RemoteError();
    // Neither the hook nor AlwaysTrust can get past this case: the old entry has to be removed
    // from the known hosts first. The old fingerprints are looked up only for the message.
    case SSH_KNOWN_HOSTS_CHANGED: {
        const QString old = knownKeysOf(config, ssh_key_type(key.get()));
        return RemoteError(RemoteError::Kind::Denied,
                           QStringLiteral("The host key of %1 has CHANGED: it was %2, it is now "
                                          "%3 %4. Someone may be listening in; the connection is "
                                          "refused.")
                               .arg(m_serverName,
                                    old.isEmpty() ? QStringLiteral("(unreadable)") : old, type,
                                    fingerprint));
    }
    // The stored key is of another type and so cannot confirm this one; the user is asked as for
    // an unknown host.
    case SSH_KNOWN_HOSTS_OTHER:
        note(QStringLiteral("The known hosts hold a key of another type for this host."));
        break;
    case SSH_KNOWN_HOSTS_UNKNOWN:
    // No known-hosts file exists yet, which is normal at a first connect and is treated like an
    // unknown host.
    case SSH_KNOWN_HOSTS_NOT_FOUND:
        break;
    case SSH_KNOWN_HOSTS_ERROR:
        return sshFailure(QStringLiteral("The known hosts cannot be read."));
    }

    // Without a hook nobody can answer, and the key then counts as refused.
    const SftpPrompts::HostKeyAnswer answer = m_hooks.hostKey
                                                  ? m_hooks.hostKey(config.host, type, fingerprint)
                                                  : SftpPrompts::HostKeyAnswer::Cancel;
    if (answer == SftpPrompts::HostKeyAnswer::Cancel)
        return RemoteError(RemoteError::Kind::Aborted,
                           QStringLiteral("The host key of %1 was not trusted.").arg(config.host));
    // An answer that is neither Cancel nor AlwaysTrust skips this block: the connection goes on,
    // nothing is written, and the next connect asks again.
    if (answer == SftpPrompts::HostKeyAnswer::AlwaysTrust) {
        char *line = nullptr;
        // The empty path is tested first, so no line is exported, and none has to be freed, when
        // there is nowhere to keep it.
        if (config.ownKnownHostsFile.isEmpty() ||
            ssh_session_export_known_hosts_entry(m_ssh, &line) != SSH_OK)
            return sshFailure(QStringLiteral("The host key cannot be kept."));
        const QByteArray bytes = QByteArray(line) + '\n';
        ssh_string_free_char(line);
        // QFile creates the file but not its folders.
        QDir().mkpath(QFileInfo(config.ownKnownHostsFile).absolutePath());
        QFile file(config.ownKnownHostsFile);
        // Appending keeps the entries of other hosts. If the file cannot be opened or written, the
        // error makes connect() give up, although the user accepted the key.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) < 0)
            return RemoteError(RemoteError::Kind::Other, config.ownKnownHostsFile +
                                                             QStringLiteral(": ") +
                                                             file.errorString());
        note(QStringLiteral("The host key is kept in ") + config.ownKnownHostsFile);
    }
    return RemoteError();
}

// Tries the methods the server offers one after another. A refusal leads to the next method, while
// SSH_AUTH_ERROR ends the attempt at once, because it reports a failure of the exchange and not a
// refused credential.
RemoteError SftpWorker::authenticate(const SftpConnectConfig &config)
{
    // The "none" request has to come first: it is the server's reply to it that fills the list
    // read by ssh_userauth_list(). A server that asks for no credentials lets the user in right
    // here.
    int rc = ssh_userauth_none(m_ssh, nullptr);
    if (rc == SSH_AUTH_SUCCESS) {
        note(QStringLiteral("Authenticated without credentials."));
        return RemoteError();
    }
    if (rc == SSH_AUTH_ERROR)
        return sshFailure(QStringLiteral("Authentication failed."));
    const int methods = ssh_userauth_list(m_ssh, nullptr);
    note(QStringLiteral("Authentication methods: ") + methodNames(methods));

    // OpenSSH's order: the agent and the key files, keyboard-interactive, password.
    if (methods & SSH_AUTH_METHOD_PUBLICKEY) {
        // The environment variable only decides the wording; libssh looks for the agent by itself.
        note(qEnvironmentVariableIsEmpty("SSH_AUTH_SOCK")
                 ? QStringLiteral("Trying publickey (the keys in ") + config.sshDir +
                       QLatin1Char(')')
                 : QStringLiteral("Trying publickey (the agent, then the keys in ") +
                       config.sshDir + QLatin1Char(')'));
        // With no passphrase given, libssh calls askPassphrase() when it meets an encrypted key
        // file.
        rc = ssh_userauth_publickey_auto(m_ssh, nullptr, nullptr);
        if (rc == SSH_AUTH_SUCCESS) {
            note(QStringLiteral("Authenticated with publickey."));
            return RemoteError();
        }
        if (rc == SSH_AUTH_ERROR)
            return sshFailure(QStringLiteral("Authentication failed."));
    }
    if ((methods & SSH_AUTH_METHOD_INTERACTIVE) && m_hooks.interactive) {
        note(QStringLiteral("Trying keyboard-interactive"));
        if (tryInteractive(config.password)) {
            note(QStringLiteral("Authenticated with keyboard-interactive."));
            return RemoteError();
        }
        // tryInteractive() returns false both for a refusal and for a lost connection. Only the
        // lost one ends here; after a refusal or a cancelled dialogue the password method may
        // still follow.
        if (!ssh_is_connected(m_ssh))
            return sshFailure(QStringLiteral("Authentication failed."));
    }
    if (methods & SSH_AUTH_METHOD_PASSWORD) {
        // Stays unset when there is neither a stored password nor an answer from the user; the
        // method is then skipped and the result is "Permission denied".
        std::optional<QString> password;
        if (!config.password.isEmpty())
            password = config.password;
        else if (m_hooks.password)
            password = m_hooks.password(m_serverName);
        if (password) {
            note(QStringLiteral("Trying password"));
            rc = ssh_userauth_password(m_ssh, nullptr, password->toUtf8().constData());
            if (rc == SSH_AUTH_SUCCESS) {
                note(QStringLiteral("Authenticated with password."));
                return RemoteError();
            }
            if (rc == SSH_AUTH_ERROR)
                return sshFailure(QStringLiteral("Authentication failed."));
        }
    }
    return RemoteError(RemoteError::Kind::Denied,
                       QStringLiteral("Permission denied (%1).").arg(methodNames(methods)));
}

// Runs the rounds of keyboard-interactive: while libssh returns SSH_AUTH_INFO there are questions
// to answer, and the next ssh_userauth_kbdint() sends the answers and fetches the following round.
// authenticate() calls this only with the interactive hook set, which is used here unchecked.
bool SftpWorker::tryInteractive(const QString &password)
{
    // Many servers ask for the password only this way: a password the
    // connect already has answers the first lone hidden "Password:" question,
    // once; refused, the next round asks the user.
    bool passwordOffered = password.isEmpty();
    // True only between sending the stored password and the first refusal after it;
    // passwordOffered, in contrast, stays true to the end.
    bool offeredNow = false;
    int rc = ssh_userauth_kbdint(m_ssh, nullptr, nullptr);
    for (;;) {
        while (rc == SSH_AUTH_INFO) {
            const int count = ssh_userauth_kbdint_getnprompts(m_ssh);
            // Only a lone question is answered automatically; in a round of several the user sees
            // them all.
            if (count == 1 && !passwordOffered) {
                char echo = 0;
                const char *text = ssh_userauth_kbdint_getprompt(m_ssh, 0, &echo);
                if (!echo && QString::fromUtf8(text ? text : "")
                                 .contains(QLatin1String("password"), Qt::CaseInsensitive)) {
                    passwordOffered = offeredNow = true;
                    ssh_userauth_kbdint_setanswer(m_ssh, 0, password.toUtf8().constData());
                    rc = ssh_userauth_kbdint(m_ssh, nullptr, nullptr);
                    // Back to the loop condition with the new result: success leaves the loop, and
                    // a further question, such as one for a one-time code, goes to the user.
                    continue;
                }
            }
            // A round may carry no questions at all, just a name or an instruction. The hook is
            // not called for it, but the empty reply must still be sent for the exchange to go on.
            if (count > 0) {
                QList<SftpInteractivePrompt> prompts;
                for (int i = 0; i < count; ++i) {
                    char echo = 0;
                    const char *text = ssh_userauth_kbdint_getprompt(m_ssh, unsigned(i), &echo);
                    prompts.append({QString::fromUtf8(text ? text : ""), echo != 0});
                }
                const std::optional<QStringList> answers = m_hooks.interactive(
                    QString::fromUtf8(ssh_userauth_kbdint_getname(m_ssh)),
                    QString::fromUtf8(ssh_userauth_kbdint_getinstruction(m_ssh)), prompts);
                // No answer means the user cancelled. A list of another length is refused too,
                // since at(i) below needs one answer for each question.
                if (!answers || answers->size() != count)
                    return false;
                for (int i = 0; i < count; ++i)
                    ssh_userauth_kbdint_setanswer(m_ssh, unsigned(i),
                                                  answers->at(i).toUtf8().constData());
            }
            rc = ssh_userauth_kbdint(m_ssh, nullptr, nullptr);
        }
        // Example with a wrong stored password: the first SSH_AUTH_DENIED finds offeredNow true,
        // resets it and starts again below, now asking the user. A second denial finds it false
        // and ends the loop. So there is at most one restart, and a refusal of the user's own
        // answers alone never causes one.
        if (rc != SSH_AUTH_DENIED || !std::exchange(offeredNow, false) || !ssh_is_connected(m_ssh))
            break;
        rc = ssh_userauth_kbdint(m_ssh, nullptr, nullptr);
    }
    return rc == SSH_AUTH_SUCCESS;
}
