/*
 * Checks the Molden reader against files recorded from xtb. The expected results come from the
 * structure xtb was given, from the table xtb printed, or from the unchanged recording read by the
 * same parser. Variants and broken files are not stored: they are made in memory by replacing or
 * cutting text of a recording, so those tests depend on its exact spacing, digits and line
 * numbers. Each test slot with a partner ending in _data runs once for each row the partner adds,
 * fetching the columns by name.
 */
#include "orbitals/atomic_units.h"
#include "orbitals/molden_file.h"
#include "recorded_orbitals.h"
#include "support/registered_test.h"

#include <QTemporaryDir>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Everything after the "[MO]" heading, which must be present: the 5 skips its four characters and
// the line break. The section is taken to run to the end of the text.
QByteArray orbitals_section(const QByteArray &text)
{
    return text.sliced(text.indexOf("[MO]") + 5);
}

// The recorded water file written another way that the format allows.
QByteArray water_written_otherwise(const QString &way)
{
    // Each branch returns a text that must parse to the same contents as the recording. A name
    // that matches no branch falls through to the rewriting in Å.
    QByteArray text = recorded(u"orbitals/water.molden"_s);
    if (way == u"CR LF line ends")
        return text.replace("\n", "\r\n");
    // The sign is part of the pattern, so a letter E elsewhere, as in a heading, stays as it is.
    if (way == u"Fortran D exponents")
        return text.replace("E+", "D+").replace("E-", "D-");
    if (way == u"[MO] before [GTO]") {
        // Swaps the two last sections: all before [GTO], then [MO] to the end, then [GTO] up to
        // where [MO] began. The text must end in a line break for [GTO] to start its own line.
        const qsizetype gto = text.indexOf("[GTO]"), mo = text.indexOf("[MO]");
        return text.first(gto) + text.sliced(mo) + text.sliced(gto, mo - gto);
    }
    if (way == u"a flag and an unknown section")
        return text.replace("[GTO]", "[6D]\n[Charge] (Mulliken)\nO -0.56\n[GTO]");
    // Coefficients are numbered, so a line can be left out and the number missing then means zero.
    // The value dropped here is about -5e-19, not exactly zero, which is why the test compares
    // coefficients with a tolerance.
    if (way == u"a zero coefficient left out")
        return text.replace("           2  -5.1759026837439192E-019\n", "");
    // Positions in Å, to twelve decimals.
    const MoldenFile read = parse_molden(text).file;
    // Every atom gets the label X and the number 1, so the reader passes only if it takes the
    // element from the third field and the atoms in the order they are listed.
    QByteArray atoms = "[Atoms] Angs\n";
    for (const MoldenAtom &atom : read.atoms) {
        atoms += "X 1 " + QByteArray::number(atom.atomic_number);
        for (double bohr : {atom.position_bohr.x, atom.position_bohr.y, atom.position_bohr.z})
            atoms += ' ' + QByteArray::number(bohr * angstrom_per_bohr, 'f', 12);
        atoms += '\n';
    }
    // Replaces all from the [Atoms] heading up to [GTO], so the old heading with its unit goes
    // too.
    const qsizetype start = text.indexOf("[Atoms]"), end = text.indexOf("[GTO]");
    return text.first(start) + atoms + text.sliced(end);
}

// Compares axis by axis, not by distance; the tolerance itself still passes, and a NaN fails.
bool near_vec(const Vec3 &a, const Vec3 &b, double tolerance)
{
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance
        && std::abs(a.z - b.z) <= tolerance;
}

} // namespace

class TestMoldenFile : public QObject
{
    Q_OBJECT

private slots:
    void reads_what_xtb_wrote_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("structure"); // the xyz file xtb was given
        QTest::addColumn<int>("shells");
        QTest::addColumn<int>("functions");
        QTest::addColumn<int>("orbitals");
        QTest::addColumn<double>("electrons"); // valence electrons, as xtb counts them

        // Water by hand: oxygen has an s and a p shell and each hydrogen an s shell, so 4 shells,
        // 1 + 3 + 1 + 1 = 6 functions and 6 + 1 + 1 = 8 valence electrons.
        QTest::newRow("water") << u"water"_s << u"water.xyz"_s << 4 << 6 << 6 << 8.0;
        QTest::newRow("ethylene") << u"ethylene"_s << u"orbitals/inputs/ethylene.xyz"_s << 8 << 12
                                  << 12 << 12.0;
        // Sulfur's d shell written as six Cartesian functions of five spherical ones: one
        // function more than orbitals.
        QTest::newRow("SF6") << u"sf6"_s << u"orbitals/inputs/sf6.xyz"_s << 15 << 34 << 33 << 48.0;
        // An odd number of electrons, 4 + 3 = 7, so one orbital is singly occupied.
        QTest::newRow("methyl radical")
            << u"methyl"_s << u"orbitals/inputs/methyl.xyz"_s << 5 << 7 << 7 << 7.0;
    }

    void reads_what_xtb_wrote()
    {
        QFETCH(QString, name);
        QFETCH(QString, structure);
        QFETCH(int, shells);
        QFETCH(int, functions);
        QFETCH(int, orbitals);
        QFETCH(double, electrons);

        // Goes through the path, while the tests on altered text call parse_molden directly.
        const MoldenRead read = read_molden(recorded_path(u"orbitals/"_s + name + u".molden"_s));

        QCOMPARE(read.error, QString());
        const Molecule given = recorded_molecule(structure);
        const Molecule read_back = molecule_of(read.file);
        QCOMPARE(read_back.atoms.size(), given.atoms.size());
        for (qsizetype a = 0; a < given.atoms.size(); ++a) {
            QCOMPARE(read_back.atoms[a].atomic_number, given.atoms[a].atomic_number);
            QVERIFY(near_vec(read_back.atoms[a].position, given.atoms[a].position, 1e-6));
        }
        QCOMPARE(read.file.shells.size(), shells);
        QCOMPARE(function_count(read.file.shells), functions);
        QCOMPARE(read.file.orbitals.size(), orbitals);
        double occupied = 0;
        for (const MoldenOrbital &orbital : read.file.orbitals) {
            // The length is that of the basis, not the number of orbitals: each of the 33 orbitals
            // of SF6 has 34 coefficients.
            QCOMPARE(orbital.coefficients.size(), functions);
            occupied += orbital.occupation;
        }
        QCOMPARE(occupied, electrons);
    }

    // Every energy and occupation in xtb's table, to the digits printed, and its HOMO.
    void energies_equal_those_xtb_printed_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"water", "ethylene", "sf6", "methyl"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void energies_equal_those_xtb_printed()
    {
        QFETCH(QString, name);
        const QList<MoldenOrbital> orbitals = recorded_molden(name).orbitals;
        const QList<PrintedOrbital> printed
            = printed_orbitals(recorded(u"orbitals/"_s + name + u".out"_s));

        // Without this, a table that was not found would give no rows and the loop would pass
        // having compared nothing. Water, the smallest case, has 6 orbitals.
        QVERIFY(printed.size() >= 6);
        for (const PrintedOrbital &row : printed) {
            // xtb numbers from 1 and the list from 0, so this also needs the file to keep the
            // order of the table.
            const MoldenOrbital &orbital = orbitals.at(row.number - 1);
            // Compared as text at the printed number of decimals, so the rounding must agree to
            // the last digit.
            QCOMPARE(QByteArray::number(orbital.energy_hartree, 'f', 7), row.hartree);
            QCOMPARE(QByteArray::number(orbital.energy_hartree * electronvolts_per_hartree, 'f', 4),
                row.electronvolts);
            QCOMPARE(
                orbital.occupation, row.occupation.isEmpty() ? 0.0 : row.occupation.toDouble());
            // Checked on each row, so the marked row must be the highest occupied one and no other
            // row may be.
            QCOMPARE(row.homo, highest_occupied(orbitals) == row.number - 1);
        }
    }

    // xtb 6.5.1 writes an open shell as one set of orbitals, all "Alpha", the unpaired
    // electron's singly occupied; an unrestricted file lists the β orbitals after the α ones.
    void reads_the_spins_of_an_open_shell()
    {
        const QByteArray recorded_text = recorded(u"orbitals/methyl.molden"_s);
        const MoldenFile as_written = parse_molden(recorded_text).file;
        // Seven electrons fill orbitals 0 to 2 in pairs and leave one in orbital 3. With no β
        // orbital in the file, the search for one gives -1.
        QCOMPARE(highest_occupied(as_written.orbitals), 3);
        QCOMPARE(as_written.orbitals[3].occupation, 1.0);
        QCOMPARE(highest_occupied(as_written.orbitals, Spin::beta), -1);

        QByteArray alpha = orbitals_section(recorded_text);
        QByteArray beta = alpha;
        alpha.replace("Occup=     2.0", "Occup=     1.0");
        // The order matters: the single occupation is emptied before the pairs are halved. The
        // other way round, the halved pairs would be emptied as well. From 2, 2, 2, 1 the α set
        // becomes 1, 1, 1, 1 and the β set 1, 1, 1, 0.
        beta.replace("Occup=     1.0", "Occup=     0.0")
            .replace("Occup=     2.0", "Occup=     1.0")
            .replace("Spin= Alpha", "Spin= Beta");
        const QByteArray unrestricted
            = recorded_text.first(recorded_text.indexOf("[MO]") + 5) + alpha + beta;
        const MoldenRead read = parse_molden(unrestricted);

        QCOMPARE(read.error, QString());
        const QList<MoldenOrbital> &orbitals = read.file.orbitals;
        QCOMPARE(orbitals.size(), 2 * as_written.orbitals.size());
        double electrons[2] = {};
        for (qsizetype index = 0; index < orbitals.size(); ++index) {
            const bool is_beta = index >= as_written.orbitals.size();
            QCOMPARE(orbitals[index].spin, is_beta ? Spin::beta : Spin::alpha);
            QCOMPARE(orbitals[index].coefficients,
                as_written.orbitals[index % as_written.orbitals.size()].coefficients);
            // The bool serves as the index: 0 collects α electrons, 1 collects β.
            electrons[is_beta] += orbitals[index].occupation;
        }
        QCOMPARE(electrons[0], 4.0);
        QCOMPARE(electrons[1], 3.0);
        QCOMPARE(highest_occupied(orbitals, Spin::alpha), 3);
        // The index counts through the whole list, not within one spin: 7 α orbitals come first,
        // so the third β orbital is 7 + 2 = 9.
        QCOMPARE(highest_occupied(orbitals, Spin::beta), as_written.orbitals.size() + 2);
    }

    void reads_other_writings_alike_data()
    {
        QTest::addColumn<QString>("way");
        // These names must match the branches of water_written_otherwise; only the last has none
        // and relies on the fall-through.
        for (const char *way : {"CR LF line ends", "Fortran D exponents", "[MO] before [GTO]",
                 "a flag and an unknown section", "a zero coefficient left out", "positions in Å"})
            QTest::newRow(way) << QString::fromUtf8(way);
    }

    void reads_other_writings_alike()
    {
        QFETCH(QString, way);
        const MoldenFile expected = recorded_molden(u"water"_s);

        const MoldenRead read = parse_molden(water_written_otherwise(way));

        QCOMPARE(read.error, QString());
        QCOMPARE(read.file.atoms.size(), expected.atoms.size());
        for (qsizetype a = 0; a < expected.atoms.size(); ++a) {
            QCOMPARE(read.file.atoms[a].atomic_number, expected.atoms[a].atomic_number);
            // Twelve decimals in Å round by at most 5e-13, about 1e-12 Bohr, well inside this
            // tolerance.
            QVERIFY(
                near_vec(read.file.atoms[a].position_bohr, expected.atoms[a].position_bohr, 1e-9));
        }
        QCOMPARE(read.file.shells.size(), expected.shells.size());
        for (qsizetype s = 0; s < expected.shells.size(); ++s) {
            QCOMPARE(read.file.shells[s].atom, expected.shells[s].atom);
            QCOMPARE(read.file.shells[s].l, expected.shells[s].l);
            QCOMPARE(read.file.shells[s].primitives.size(), expected.shells[s].primitives.size());
            for (qsizetype p = 0; p < expected.shells[s].primitives.size(); ++p) {
                QCOMPARE(read.file.shells[s].primitives[p].exponent,
                    expected.shells[s].primitives[p].exponent);
                QCOMPARE(read.file.shells[s].primitives[p].coefficient,
                    expected.shells[s].primitives[p].coefficient);
            }
        }
        QCOMPARE(read.file.orbitals.size(), expected.orbitals.size());
        for (qsizetype o = 0; o < expected.orbitals.size(); ++o) {
            QCOMPARE(read.file.orbitals[o].energy_hartree, expected.orbitals[o].energy_hartree);
            QCOMPARE(read.file.orbitals[o].occupation, expected.orbitals[o].occupation);
            // Absolute, because the coefficient left out reads as 0 where about -5e-19 is
            // expected, which a relative comparison would refuse.
            for (qsizetype c = 0; c < expected.orbitals[o].coefficients.size(); ++c)
                QVERIFY(std::abs(read.file.orbitals[o].coefficients[c]
                            - expected.orbitals[o].coefficients[c])
                    < 1e-15);
        }
    }

    void refuses_a_broken_file_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("before"); // replaced in the recorded file
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<int>("kept_lines"); // the file cut after as many lines; 0 keeps all
        QTest::addColumn<QString>("error"); // a part of the error text

        QTest::newRow("unknown unit") << u"water"_s << QByteArray("[Atoms] AU")
                                      << QByteArray("[Atoms] Furlong") << 0 << u"第3行"_s;
        // The label still says O, so the atomic number alone must cause the refusal.
        QTest::newRow("no element 0") << u"water"_s << QByteArray("O      1     8")
                                      << QByteArray("O      1     0") << 0 << u"第4行"_s;
        QTest::newRow("an f shell") << u"water"_s << QByteArray(" p           4")
                                    << QByteArray(" f           4") << 0 << u"第14行"_s;
        QTest::newRow("an exponent not a number") << u"water"_s << QByteArray("69.137961906196551")
                                                  << QByteArray("69.13x") << 0 << u"第10行"_s;
        QTest::newRow("a primitive missing")
            << u"water"_s << QByteArray("  0.29885246543283073        8.2908486592766617E-002\n")
            << QByteArray() << 0 << u"第18行"_s;
        // The molecule has three atoms, so atom 4 does not exist.
        QTest::newRow("a shell on a missing atom")
            << u"water"_s << QByteArray("           3 0") << QByteArray("           4 0") << 0
            << u"第27行的基函数属于不存在的原子 4"_s;
        // The basis has 6 functions, so a coefficient numbered 7 has nothing to belong to.
        QTest::newRow("a coefficient beyond the basis")
            << u"water"_s << QByteArray("           6  0.18550432792108829")
            << QByteArray("           7  0.18550432792108829") << 0
            << u"第33行起的轨道有 7 个系数"_s;
        // The spin line repeats for every orbital; the end of the energy before it makes the match
        // unique.
        QTest::newRow("a spin neither α nor β")
            << u"water"_s << QByteArray("953     \nSpin= Alpha") << QByteArray("953\nSpin= Gamma")
            << 0 << u"第35行"_s;
        // Under another name the section counts as an unknown one and is passed over, so the error
        // is that [MO] is missing.
        QTest::newRow("no orbitals")
            << u"water"_s << QByteArray("[MO]") << QByteArray("[Mo2]") << 0 << u"[MO]"_s;
        QTest::newRow("spherical d functions")
            << u"sf6"_s << QByteArray("[GTO]") << QByteArray("[5D]\n[GTO]") << 0 << u"第11行"_s;
        // Nothing is replaced; the cut leaves two of the p shell's four primitives.
        QTest::newRow("cut within a shell")
            << u"water"_s << QByteArray() << QByteArray() << 16 << u"第16行后就结束了"_s;
    }

    void refuses_a_broken_file()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(int, kept_lines);
        QFETCH(QString, error);
        QByteArray text = recorded(u"orbitals/"_s + name + u".molden"_s);
        if (!before.isEmpty()) {
            // Exactly one match, so a recording that no longer holds the text fails here instead
            // of being parsed unaltered, and the line number expected stays unambiguous.
            QVERIFY(text.count(before) == 1);
            text.replace(before, after);
        }
        if (kept_lines)
            text = text.split('\n').mid(0, kept_lines).join('\n');

        const MoldenRead read = parse_molden(text);

        QVERIFY2(read.error.contains(error), qPrintable(read.error));
        // A failed read hands back no atoms or orbitals, even when the fault comes after valid
        // ones.
        QVERIFY(read.file.atoms.isEmpty() && read.file.orbitals.isEmpty());
    }

    void names_a_file_it_cannot_open()
    {
        // The folder exists but is empty, so only the file is missing.
        QTemporaryDir folder;
        const QString missing = folder.filePath(u"molden.input"_s);
        QVERIFY(read_molden(missing).error.contains(missing));
    }
};

VELQUIN_TEST(TestMoldenFile)
#include "test_molden_file.moc"
