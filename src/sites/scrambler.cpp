#include "sites/scrambler.h"

namespace {

// Passwords stored with another key cannot be read back, so this text must
// not change between versions; "Misc/PasswordKey" overrides it per user.
constexpr char BuiltInPasswordKey[] = "Hb7#quill&Fen";
static_assert(sizeof(BuiltInPasswordKey) == 14, "the key has 13 characters");

} // namespace

quint8 RotateByte(quint8 value, int amount)
{
    const int r = amount % 8; // C++ keeps the sign of the dividend: -7 .. 7
    const unsigned v = value;
    if (r == 0)
        return value;
    if (r > 0)
        return static_cast<quint8>(((v >> r) | (v << (8 - r))) & 0xFF);
    const int l = -r;
    return static_cast<quint8>(((v << l) | (v >> (8 - l))) & 0xFF);
}

QByteArray ScramblePassword(const QByteArray &text, const QByteArray &key, bool encode)
{
    int keySum = 0;
    for (const char c : key)
        keySum += static_cast<quint8>(c);

    QByteArray result = text;
    qsizetype j = 0; // 0-based position in the key
    for (qsizetype pos = 0; pos < result.size(); ++pos) {
        const qsizetype i = pos + 1; // 1-based position in the text
        // Without a key k is the position itself; only its value modulo 8
        // matters, which keeps long texts clear of overflow.
        const int k = key.isEmpty() ? static_cast<int>(i % 8) : static_cast<quint8>(key.at(j));
        const int n = keySum + k;
        const bool odd = (i % 2) == 1;
        const int amount = (odd == encode) ? n : -n;
        result[pos] = static_cast<char>(RotateByte(static_cast<quint8>(result.at(pos)), amount));
        if (!key.isEmpty() && ++j >= key.size())
            j = 0;
    }
    return result;
}

QByteArray DefaultPasswordKey()
{
    return QByteArray(BuiltInPasswordKey);
}
