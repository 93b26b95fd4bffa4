#pragma once

#include <QString>

// The program's own version, as compiled in from the project version:
// major.minor, then a lower-case letter for a release number above 0.
class TrsFileVersion
{
public:
    TrsFileVersion(); // reads the compiled-in numbers
    TrsFileVersion(quint16 major, quint16 minor, quint16 release, quint16 build);

    quint16 major() const { return m_major; }
    quint16 minor() const { return m_minor; }
    quint16 release() const { return m_release; }
    quint16 build() const { return m_build; }

    // "2.5", "2.5a"; empty when every number is 0 (nothing could be read).
    QString versionText() const;

private:
    quint16 m_major = 0;
    quint16 m_minor = 0;
    quint16 m_release = 0;
    quint16 m_build = 0;
};
