#pragma once

#include <QProcessEnvironment>
#include <QString>

// The environment xtb runs in: the user's own, plus what xtb needs and the user has not set.
// - XTBPATH: a stock install finds the GFN0 parameters only through it. The folder is
//   `<prefix>/share/xtb` beside `<prefix>/bin/xtb`, the program's links resolved, when it holds
//   them. `xtb_program` is the path of the xtb that runs (as found on the search path).
// - OMP_STACKSIZE: xtb's threads need far more stack than OpenMP's default for large molecules.
// A value the user has set is never changed.
QProcessEnvironment xtb_environment(QProcessEnvironment environment, const QString &xtb_program);
