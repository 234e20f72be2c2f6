// The orbital levels of real xtb runs' molden.input, against the table of orbital energies the
// same runs printed.
#include "orbitals/orbital_levels.h"
#include "recorded_orbitals.h"
#include "support/registered_test.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// The HOMO-LUMO gap xtb printed, in eV.
double printed_gap_ev(const QByteArray &output)
{
    // Steps over the figure in Eh and captures the one in eV: "HL-Gap 0.5 Eh 13.6057 eV" gives
    // 13.6057. Without a match the capture is empty and the result 0, which then fails the
    // comparison with a real gap.
    static const QRegularExpression gap(u"HL-Gap\\s+[\\d.]+ Eh\\s+([\\d.]+) eV"_s);
    return gap.match(QString::fromUtf8(output)).captured(1).toDouble();
}

} // namespace

class TestOrbitalLevels : public QObject
{
    Q_OBJECT

private slots:
    void match_what_xtb_printed_data()
    {
        QTest::addColumn<QString>("molecule");
        QTest::addColumn<int>("orbitals");
        // One orbital for each valence basis function: water has 4 on oxygen and 1 on each
        // hydrogen, SF6 has 9 on sulfur, d functions included, and 4 on each fluorine, 9 + 24 =
        // 33.
        QTest::newRow("water") << u"water"_s << 6;
        QTest::newRow("ethylene") << u"ethylene"_s << 12;
        QTest::newRow("SF6: d functions") << u"sf6"_s << 33;
        QTest::newRow("methyl radical: one electron in the HOMO") << u"methyl"_s << 7;
    }

    void match_what_xtb_printed()
    {
        QFETCH(QString, molecule);
        const MoldenRead read = read_molden(recorded_path(u"orbitals/%1.molden"_s.arg(molecule)));
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        const OrbitalLevels levels = orbital_levels(read.file);
        // Holds for the methyl radical too: its file has one set of orbitals, with the odd
        // electron as an occupation.
        QVERIFY(!levels.open_shell());
        QTEST(int(levels.alpha.size()), "orbitals");

        const QByteArray output = recorded(u"orbitals/%1.out"_s.arg(molecule));
        const QList<PrintedOrbital> printed = printed_orbitals(output);
        // Keeps the loop from passing on a table that was not found.
        QVERIFY(printed.size() >= 4);
        for (const PrintedOrbital &row : printed) {
            // The printed numbers count from 1, the levels from 0.
            const OrbitalLevel &level = levels.alpha.at(row.number - 1);
            // Slightly more than 0.00005, the most that rounding to four decimals can shift a
            // value.
            QVERIFY2(std::abs(level.energy_ev - row.electronvolts.toDouble()) <= 0.00006,
                qPrintable(u"%1: %2 eV, xtb printed %3"_s.arg(level.name)
                               .arg(level.energy_ev)
                               .arg(QString::fromLatin1(row.electronvolts))));
            if (row.homo)
                QCOMPARE(level.name, u"HOMO"_s);
        }
        QVERIFY(std::abs(*levels.gap_ev(Spin::alpha) - printed_gap_ev(output)) <= 0.00006);
        const int homo = *levels.homo(Spin::alpha);
        // `homo` counts from 0, so the LUMO is at `homo + 1`. In water it is 3, and LUMO+1 at 5 is
        // the last of the six.
        QCOMPARE(levels.alpha[homo - 1].name, u"HOMO−1"_s);
        QCOMPARE(levels.alpha[homo + 2].name, u"LUMO+1"_s);
    }

    // β orbitals, as other programs write them, make a second column; each spin is named on
    // its own.
    void names_each_spin_apart()
    {
        MoldenFile file;
        for (const auto &[energy, spin, occupation] :
            std::initializer_list<std::tuple<double, Spin, double>>{{-0.5, Spin::alpha, 1},
                {-0.4, Spin::alpha, 1}, {0.1, Spin::alpha, 0}, {-0.45, Spin::beta, 1},
                {0.05, Spin::beta, 0}, {0.2, Spin::beta, 0}}) {
            file.orbitals.append({energy, spin, occupation, {}});
        }
        const OrbitalLevels levels = orbital_levels(file);
        QVERIFY(levels.open_shell());
        QCOMPARE(levels.alpha[1].name, u"HOMO"_s);
        QCOMPARE(levels.beta[0].name, u"HOMO"_s);
        QCOMPARE(levels.beta[2].name, u"LUMO+1"_s);
        // The position in the whole file, from 0: three α orbitals come before the β ones.
        QCOMPARE(levels.beta[2].orbital, 5);
        // 0.05 − (−0.45) = 0.5 hartree. Mixing in the α HOMO at −0.4 would give 0.45.
        QVERIFY(std::abs(*levels.gap_ev(Spin::beta) - 0.5 * ev_per_hartree) < 1e-9);
    }
};

VELQUIN_TEST(TestOrbitalLevels)
#include "test_orbital_levels.moc"
