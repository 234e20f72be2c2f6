#pragma once

#include "orbitals/molden_file.h"
#include "paired_ratio.h"

#include <QString>
#include <optional>

// One orbital (the HOMO) on the display's grid for an alkane of about 100 atoms against the same
// for propane: the molden files come from the real obabel and xtb, run here first.
struct OrbitalGridBench
{
    PairedRatio ratio;
    int many_atoms = 0, few_atoms = 0;
    qsizetype many_points = 0, few_points = 0;
    double surface_ms = 0; // both isosurfaces of the large molecule's HOMO at the default ±0.05
    qsizetype surface_triangles = 0;
};

// The structure of the SMILES from obabel --gen3d and xtb's single point on it with --molden;
// empty, with the reason in `failure`, when obabel or xtb did not give a molden file.
std::optional<MoldenFile> bench_molden(const QString &smiles, QString &failure);

// `many` is the alkane's file; propane's is made here. Empty, with the reason in `failure`, when
// obabel or xtb did not give one.
std::optional<OrbitalGridBench> bench_orbital_grid(
    int pairs, const MoldenFile &many, QString &failure);
