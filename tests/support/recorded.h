#pragma once

#include "chem/xyz.h"
#include "support/files.h"

#include <QByteArray>
#include <QString>

// Files recorded from the real obabel and xtb under tests/fixtures; the test target defines
// VELQUIN_FIXTURES as that folder.
inline QString recorded_path(const QString &name)
{
    return QStringLiteral(VELQUIN_FIXTURES) + u'/' + name;
}

inline QByteArray recorded(const QString &name)
{
    const QByteArray bytes = read_all(recorded_path(name));
    if (bytes.isEmpty())
        qFatal("missing fixture %s", qPrintable(name));
    return bytes;
}

inline QList<XyzFrame> recorded_frames(const QString &name)
{
    const XyzRead read = read_xyz(recorded(name));
    if (!read.error.isEmpty())
        qFatal("%s: %s", qPrintable(name), qPrintable(read.error));
    return read.frames;
}

inline Molecule recorded_molecule(const QString &name)
{
    return recorded_frames(name).first().molecule;
}
