#include "orbitals/orbital_basis.h"
#include "recorded_orbitals.h"
#include "support/registered_test.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The largest |cᵢᵀ S cⱼ − δᵢⱼ| over the file's orbitals.
double worst_overlap_error(const MoldenFile &file)
{
    const OrbitalBasis basis = orbital_basis(file);
    const std::vector<double> overlap = basis_overlap(basis);
    double worst = 0;
    for (const MoldenOrbital &a : file.orbitals)
        for (const MoldenOrbital &b : file.orbitals)
            worst = std::max(worst,
                std::abs(
                    orbital_overlap(overlap, a.coefficients, b.coefficients) - (&a == &b ? 1 : 0)));
    return worst;
}

// The file with the coefficients of each d shell's xz and yz functions swapped.
MoldenFile with_xz_and_yz_swapped(MoldenFile file)
{
    const OrbitalBasis basis = orbital_basis(file);
    for (MoldenOrbital &orbital : file.orbitals)
        for (const BasisShell &shell : basis.shells)
            if (shell.l == 2)
                orbital.coefficients.swapItemsAt(
                    shell.first_function + 4, shell.first_function + 5);
    return file;
}

} // namespace

class TestOrbitalBasis : public QObject
{
    Q_OBJECT

private slots:
    // xtb's orbitals are orthonormal in its own basis, so cᵢᵀ S cⱼ = δᵢⱼ holds only when the
    // functions are read as xtb meant them: normalised one by one, in the Molden order. The
    // order's control: with two d functions swapped, SF6's orbitals are far from orthonormal.
    void orbitals_are_orthonormal_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("swapped");
        QTest::addColumn<bool>("orthonormal");

        QTest::newRow("water") << u"water"_s << false << true;
        QTest::newRow("ethylene") << u"ethylene"_s << false << true;
        QTest::newRow("SF6") << u"sf6"_s << false << true;
        QTest::newRow("methyl radical") << u"methyl"_s << false << true;
        QTest::newRow("SF6, xz and yz swapped") << u"sf6"_s << true << false;
    }

    void orbitals_are_orthonormal()
    {
        QFETCH(QString, name);
        QFETCH(bool, swapped);
        QFETCH(bool, orthonormal);
        const MoldenFile file = recorded_molden(name);

        const double worst = worst_overlap_error(swapped ? with_xz_and_yz_swapped(file) : file);

        QVERIFY2(orthonormal ? worst < 1e-8 : worst > 0.1, qPrintable(QString::number(worst)));
    }

    // What xtb's coefficients are: those of bare primitives, scaled so that s, p and the x²-like
    // d functions have unit self-overlap; xy-like ones then have a third of it.
    void xtb_normalises_its_shells_for_x_squared()
    {
        for (const QString &name : {u"water"_s, u"ethylene"_s, u"sf6"_s}) {
            for (const BasisShell &shell : orbital_basis(recorded_molden(name)).shells) {
                for (qsizetype f = 0; f < shell.norms.size(); ++f) {
                    const double expected = shell.l == 2 && f >= 3 ? std::sqrt(3.0) : 1.0;
                    QVERIFY(std::abs(shell.norms[f] - expected) < 1e-6);
                }
            }
        }
    }

    // Each primitive r^l exp(−α r²) has fallen to 1e-8 of its peak at the shell's radius, the
    // widest one just so.
    void cut_off_radius_holds_every_primitive()
    {
        for (const BasisShell &shell : orbital_basis(recorded_molden(u"sf6"_s)).shells) {
            double widest = 0;
            for (double alpha : shell.exponents) {
                const auto value
                    = [&](double r) { return std::pow(r, shell.l) * std::exp(-alpha * r * r); };
                const double peak = value(std::sqrt(shell.l / (2 * alpha)));
                widest = std::max(widest, value(shell.radius_bohr) / peak);
            }
            QVERIFY2(std::abs(widest / 1e-8 - 1) < 1e-3, qPrintable(QString::number(widest)));
        }
    }
};

VELQUIN_TEST(TestOrbitalBasis)
#include "test_orbital_basis.moc"
