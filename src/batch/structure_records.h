#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// One molecule's record in a file of several, as its own text.
struct StructureRecord
{
    QByteArray text;
    QString title; // the name the record gives the molecule, trimmed
};

// The records of an SD file ("sdf", "sd", "mol": each ended by a line "$$$$", the last one maybe
// not) or of a MOL2 file ("mol2": each begun by "@<TRIPOS>MOLECULE"), told by the format's name
// in lower case. Nothing for other formats, whose records are not told apart here.
std::optional<QList<StructureRecord>> split_records(const QByteArray &bytes, const QString &format);
