/*
 * Holds a four-part version number, taken from the build configuration by default, and formats it
 * as short text that leaves out the build number.
 */
#include "app/fileversion.h"

#include "base/buildconfig.h"

TrsFileVersion::TrsFileVersion()
    : TrsFileVersion(HARBELUNE_VERSION_MAJOR, HARBELUNE_VERSION_MINOR, HARBELUNE_VERSION_RELEASE,
                     HARBELUNE_VERSION_BUILD)
{
}

TrsFileVersion::TrsFileVersion(quint16 major, quint16 minor, quint16 release, quint16 build)
    : m_major(major)
    , m_minor(minor)
    , m_release(release)
    , m_build(build)
{
}

QString TrsFileVersion::versionText() const
{
    if (m_major == 0 && m_minor == 0 && m_release == 0 && m_build == 0)
        return QString();
    QString text = QString::number(m_major) + QLatin1Char('.') + QString::number(m_minor);
    // Release 1 becomes the letter a (1 + 96 = 97), so 2, 5, 1 gives "2.5a"; 26 is the last that
    // gives a letter.
    if (m_release != 0)
        text += QChar(char16_t(m_release + 96));
    return text;
}
