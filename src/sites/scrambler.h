#pragma once

#include <QByteArray>
#include <QtGlobal>

// Reversible byte scrambler for the site passwords kept in the settings file.
// It hides a password from a casual look at the file; it is not encryption.

// Rotates the 8 bits of value right by amount % 8 (sign kept), left when that
// is negative.
quint8 RotateByte(quint8 value, int amount);

// Scrambles (encode) or restores (decode) the bytes of text with key; the
// result has the length of text and, since rotation keeps a zero byte zero and
// every other byte non-zero, holds a zero byte only where text does.
QByteArray ScramblePassword(const QByteArray &text, const QByteArray &key, bool encode);

// The built-in 13-character key, used unless the settings name another one.
QByteArray DefaultPasswordKey();
