#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Why the XYZ file xtb is about to get is refused, with its numbers.
struct StructureRefusal
{
    enum class Kind {
        Unreadable, // `reason`: the reader's
        SeveralMolecules, // `molecules`
        NoElectrons, // `electrons`, `nuclear_charge`, `charge`
        MultiplicityBelowOne, // `multiplicity`
        TooFewElectrons, // the electron count, `multiplicity` and `unpaired`
        MultiplicityParity, // the electron count and `multiplicity`
    };
    Kind kind;
    QString file_name;
    QString reason;
    qsizetype molecules = 0;
    qint64 electrons = 0, nuclear_charge = 0, charge = 0, multiplicity = 0, unpaired = 0;

    bool operator==(const StructureRefusal &) const = default;
};

// Checks the XYZ file xtb is about to get, where xtb itself would compute something else than
// the user asked for without a word, or hang: several molecules (xtb takes the first), a file
// without readable atoms, and a charge or multiplicity that no state of the molecule has (xtb
// silently runs another multiplicity, or computes with fewer than no electrons).
// `arguments` is xtb's argument vector; its last "--chrg" and "--uhf" count, as in xtb.
std::optional<StructureRefusal> check_structure(
    const QByteArray &xyz_bytes, const QString &file_name, const QStringList &arguments);
