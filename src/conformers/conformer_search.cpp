/*
 * Builds the obabel command line for each step of a conformer search and tells whether a structure
 * already has depth. The steps chain through files: the path one call places after -O can be
 * handed to the next as its input.
 */
#include "conformers/conformer_search.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

QStringList first_structure_arguments(const QString &input, const QString &xyz_output)
{
    return {input, u"-l"_s, u"1"_s, u"-O"_s, xyz_output};
}

QStringList building_arguments(const QString &input, const QString &sdf_output)
{
    return {input, u"-l"_s, u"1"_s, u"-O"_s, sdf_output, u"--gen3d"_s};
}

QStringList search_arguments(
    const QString &source, const QString &sdf_output, const ConformerSearch &search)
{
    QStringList arguments{source, u"-l"_s, u"1"_s, u"-O"_s, sdf_output};
    if (search.method == ConformerMethod::confab) {
        arguments << u"--confab"_s << u"--rcutoff"_s << QString::number(search.rmsd_cutoff)
                  << u"--ecutoff"_s << QString::number(search.energy_cutoff) << u"--conf"_s
                  << QString::number(search.most_conformers);
    } else {
        arguments << u"--conformer"_s << u"--nconf"_s << QString::number(search.genetic_conformers)
                  << u"--score"_s << u"rmsd"_s << u"--writeconformers"_s;
    }
    return arguments;
}

QStringList listing_arguments(const QString &sdf, const QString &xyz_output)
{
    return {sdf, u"-O"_s, xyz_output};
}

bool has_3d_coordinates(const Molecule &molecule)
{
    // Far below any bond length and above the last digits XYZ files write.
    constexpr double flat = 1e-4; // Å
    const auto [lowest, highest] = std::minmax_element(molecule.atoms.begin(), molecule.atoms.end(),
        [](const Atom &a, const Atom &b) { return a.position.z < b.position.z; });
    // An empty range gives end() for both iterators, so this test must come before either is
    // dereferenced. Atoms at z = 0 and z = 0.00005 are less than 0.0001 apart and still count as
    // flat.
    return lowest != molecule.atoms.end() && highest->position.z - lowest->position.z > flat;
}
