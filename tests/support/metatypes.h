#pragma once

#include "calc/calculation_run.h"
#include "calc/xtb_output.h"
#include "chem/ir_spectrum.h"
#include "chem/molecule.h"
#include "conformers/conformer_generator.h"

#include <QMetaType>

// Values that the data-driven tests of several files take as columns. Declared once here: a
// runner compiles its test files in batches, where a second declaration would not compile.
Q_DECLARE_METATYPE(Vec3)
Q_DECLARE_METATYPE(Molecule)
Q_DECLARE_METATYPE(LineShape)
Q_DECLARE_METATYPE(XtbEvent)
Q_DECLARE_METATYPE(RunEnd)
Q_DECLARE_METATYPE(FetchProgress)
Q_DECLARE_METATYPE(GeneratedConformers)
