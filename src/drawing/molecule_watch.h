#pragma once

#include <QDateTime>
#include <QString>

// The newest drawn molecule in the work folder: a file named "molecule_" … ".xyz".
struct NewestMolecule
{
    QString path; // empty when there is none
    QDateTime created; // its creation time, or its last status change where none is recorded
    QString error; // non-empty when the folder or a file's times could not be read
};

NewestMolecule find_newest_molecule(const QString &work_dir);

// A drawn molecule is taken only while it is younger than this.
inline constexpr qint64 fresh_molecule_ms = 30'000;

bool is_fresh(const QDateTime &created, const QDateTime &now);
