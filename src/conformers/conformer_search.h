#pragma once

#include "chem/molecule.h"

#include <QString>
#include <QStringList>

// Open Babel's two conformer searches: Confab's systematic one, and its genetic algorithm.
enum class ConformerMethod { confab, genetic };

struct ConformerSearch
{
    ConformerMethod method = ConformerMethod::confab;
    // Confab's own cutoffs. It tests up to a million conformers unless told; here a thousand,
    // since each one written costs an xtb optimisation.
    double rmsd_cutoff = 0.5; // Å: conformers closer than this to a kept one are not written
    double energy_cutoff = 50; // kcal/mol above the lowest, in Confab's force field
    int most_conformers = 1000; // how many Confab tests at most
    int genetic_conformers = 30; // how many the genetic search makes
};

// obabel's arguments for each step of a search; every step writes its structures to a file.
// The first molecule of `input` as XYZ, to see whether it has 3D coordinates.
QStringList first_structure_arguments(const QString &input, const QString &xyz_output);
// The first molecule of `input` built in 3D, hydrogens added, as SDF.
QStringList building_arguments(const QString &input, const QString &sdf_output);
// The conformers of the first molecule of `source`, as SDF: Confab prints its progress on the
// standard output, which therefore never carries structures.
QStringList search_arguments(
    const QString &source, const QString &sdf_output, const ConformerSearch &search);
// The conformers of an SD file as XYZ frames.
QStringList listing_arguments(const QString &sdf, const QString &xyz_output);

// Whether the atoms have 3D coordinates: not when they all lie in one plane z = constant, as
// in a 2D drawing or a SMILES, whose atoms all sit at the origin. A flat molecule that a 3D file
// happens to lay in that plane is built again, which costs a second and changes nothing.
bool has_3d_coordinates(const Molecule &molecule);
