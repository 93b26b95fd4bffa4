#pragma once

#include <QByteArray>

// Whether the version text fetched from the update server names a newer
// version than the running one. The texts are compared byte by byte as
// unsigned values, and a text that goes on where the other has ended is the
// greater; so "2.5a" and "2.5\n" are newer than "2.5", while "2.10" is not.
bool IsNewerVersion(const QByteArray &fetched, const QByteArray &current);
