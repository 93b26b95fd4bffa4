#pragma once

// How a session protects its control and data connections. The values are
// stored in site profiles ("Encryption"): keep them stable.
enum class FtpEncryption : int {
    ExplicitRequired = 0,  // AUTH TLS, refused by the server = no session
    Implicit = 1,          // TLS from the first byte (port 990 by default)
    ExplicitIfOffered = 2, // AUTH TLS, plain FTP when the server refuses it
    None = 3,              // plain FTP: the password goes unencrypted
};

constexpr FtpEncryption DefaultFtpEncryption = FtpEncryption::ExplicitIfOffered;
