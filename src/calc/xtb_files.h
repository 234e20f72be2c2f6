#pragma once

#include <QString>

// The names under which xtb reads and writes its files in the run's folder. They are fixed, so a
// folder may hold an earlier run's files under the same names.
namespace xtb_files {
inline const QString optimised_structure = QStringLiteral("xtbopt.xyz");
inline const QString optimisation_path = QStringLiteral("xtbopt.log");
inline const QString trajectory = QStringLiteral("xtb.trj");
inline const QString md_input = QStringLiteral("md.inp");
inline const QString gfnff_topology = QStringLiteral("gfnff_topo");
inline const QString vibspectrum = QStringLiteral("vibspectrum");
inline const QString g98 = QStringLiteral("g98.out");
inline const QString displaced_structure = QStringLiteral("xtbhess.xyz");
inline const QString charges = QStringLiteral("charges");
inline const QString bond_orders = QStringLiteral("wbo");
inline const QString molden = QStringLiteral("molden.input");
} // namespace xtb_files
