#pragma once

#include "chem/normal_modes.h"
#include "chem/xyz.h"
#include "support/files.h"

#include <QByteArray>
#include <QString>

// Files recorded from the real obabel and xtb under tests/fixtures; the test target defines
// VELQUIN_FIXTURES as that folder.
inline const QString fixtures = QStringLiteral(VELQUIN_FIXTURES);

inline QString recorded_path(const QString &name)
{
    return fixtures + u'/' + name;
}

inline QByteArray recorded(const QString &name)
{
    // Some are empty as xtb wrote them (a single atom's optimisation log).
    QFile file(recorded_path(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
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

// The modes of xtb's vibspectrum and g98.out in `folder`, as a run's results pair them.
inline QList<NormalMode> modes_in(const QString &folder)
{
    return normal_modes(read_vibspectrum(read_all(folder + QStringLiteral("/vibspectrum"))).rows,
        read_g98(read_all(folder + QStringLiteral("/g98.out"))).modes);
}

inline QList<NormalMode> recorded_modes(const QString &folder)
{
    return modes_in(recorded_path(folder));
}
