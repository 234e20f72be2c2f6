#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Checks the XYZ file xtb is about to get, where xtb itself would compute something else than
// the user asked for without a word, or hang: several molecules (xtb takes the first), a file
// without readable atoms, and a charge or multiplicity that no state of the molecule has (xtb
// silently runs another multiplicity, or computes with fewer than no electrons).
// `arguments` is xtb's argument vector; its last "--chrg" and "--uhf" count, as in xtb.
// Returns the pane line that refuses the run, ending in "计算未开始。\n", or nothing.
QString check_structure(
    const QByteArray &xyz_bytes, const QString &file_name, const QStringList &arguments);
