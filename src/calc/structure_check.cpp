/*
 * Decides whether a structure and its charge and spin arguments fit together before a run. The XYZ
 * bytes are parsed first, then the electron count is derived from the atoms and the charge, and
 * last the unpaired electrons are held against that count. The first rule broken is returned with
 * the numbers gathered so far; no value means nothing was found to refuse.
 */
#include "calc/structure_check.h"

#include "chem/xyz.h"

#include <QRegularExpression>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The value after the last `option`, when it is a whole number; a number too large to hold is
// taken as the largest that can.
std::optional<qint64> last_whole_value(const QStringList &arguments, const QString &option)
{
    const qsizetype at = arguments.lastIndexOf(option);
    if (at < 0 || at + 1 >= arguments.size())
        return std::nullopt;
    const QString text = arguments[at + 1].trimmed();
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (ok)
        return value;
    static const QRegularExpression digits(u"^[+-]?[0-9]+$"_s);
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    // Half the limit leaves room for the subtraction and the +1 that check_structure does with the
    // result.
    return text.startsWith(u'-') ? std::numeric_limits<qint64>::min() / 2
                                 : std::numeric_limits<qint64>::max() / 2;
}

} // namespace

std::optional<StructureRefusal> check_structure(
    const QByteArray &xyz_bytes, const QString &file_name, const QStringList &arguments)
{
    using Kind = StructureRefusal::Kind;
    StructureRefusal refusal{.kind = Kind::Unreadable, .file_name = file_name};
    const XyzRead read = read_xyz(xyz_bytes);
    if (!read.error.isEmpty()) {
        refusal.reason = read.error;
        return refusal;
    }
    if (read.frames.size() > 1) {
        refusal.kind = Kind::SeveralMolecules;
        refusal.molecules = read.frames.size();
        return refusal;
    }

    // A charge or multiplicity xtb cannot read is xtb's to report.
    const std::optional<qint64> charge = last_whole_value(arguments, u"--chrg"_s);
    const std::optional<qint64> unpaired = last_whole_value(arguments, u"--uhf"_s);
    if (!charge)
        return std::nullopt;
    // constFirst() needs a frame, so this relies on read_xyz giving at least one whenever its
    // error is empty.
    for (const Atom &atom : read.frames.constFirst().molecule.atoms)
        refusal.nuclear_charge += atom.atomic_number;
    refusal.charge = *charge;
    refusal.electrons = refusal.nuclear_charge - *charge;
    if (refusal.electrons <= 0) {
        refusal.kind = Kind::NoElectrons;
        return refusal;
    }
    if (!unpaired)
        return std::nullopt;
    refusal.unpaired = *unpaired;
    refusal.multiplicity = *unpaired + 1;
    // For water with charge 0, electrons is 10: --uhf 2 passes, --uhf 1 fails on parity since 9 is
    // odd, --uhf 12 exceeds the electrons, and --uhf -1 gives multiplicity 0.
    if (refusal.multiplicity < 1)
        refusal.kind = Kind::MultiplicityBelowOne;
    else if (*unpaired > refusal.electrons)
        refusal.kind = Kind::TooFewElectrons;
    else if ((refusal.electrons - *unpaired) % 2 != 0)
        refusal.kind = Kind::MultiplicityParity;
    else
        return std::nullopt;
    return refusal;
}
