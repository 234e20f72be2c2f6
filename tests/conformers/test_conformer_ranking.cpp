#include "batch/batch_ranking.h"
#include "conformer_structures.h"
#include "conformers/boltzmann.h"
#include "conformers/conformer_ranking.h"
#include "conformers/kabsch_rmsd.h"
#include "support/registered_test.h"

#include <cmath>
#include <numeric>

namespace {

// RT ln 2 at 298.15 K in kcal/mol: the gap at which the lower state is twice as populated.
const double rt_ln2 = gas_constant_kcal * 298.15 * std::numbers::ln2;

constexpr double lowest_energy = -8.5; // Eh

// The shapes an ensemble of the tests is made of.
enum class Shape {
    original,
    turned, // turned and moved
    permuted, // two of the methyl's hydrogens swapped, then turned and moved
    enlarged, // another structure: 20 % larger
    chiral, // another molecule: a chiral centre
    chiral_mirrored, // its mirror image, turned and moved
};

Molecule shaped(Shape shape)
{
    switch (shape) {
    case Shape::original:
        return conformer_structures::methanol();
    case Shape::turned:
        return conformer_structures::moved(conformer_structures::methanol(), 117, {3, -1, 2});
    case Shape::permuted: {
        Molecule swapped = conformer_structures::methanol();
        swapped.atoms.swapItemsAt(3, 4);
        return conformer_structures::moved(swapped, -64, {-2, 5, 1});
    }
    case Shape::enlarged:
        return conformer_structures::scaled(conformer_structures::methanol(), 1.2);
    case Shape::chiral:
        return conformer_structures::chiral_centre();
    case Shape::chiral_mirrored:
        return conformer_structures::moved(
            conformer_structures::mirrored(conformer_structures::chiral_centre()), 33, {1, 0, -1});
    }
    return {};
}

struct RankingCase
{
    QList<std::pair<Shape, double>> ensemble; // shape and kcal/mol above the lowest
    QList<qsizetype> kept; // indices in the ensemble, in rank order
    QList<QList<qsizetype>> duplicates; // of each kept one
    qsizetype above_window = 0;
};

QList<Conformer> conformers_of(const RankingCase &ranking_case)
{
    QList<Conformer> conformers;
    for (const auto &[shape, above] : ranking_case.ensemble)
        conformers.append({shaped(shape), lowest_energy + above / kcal_per_mol_per_hartree, {}});
    return conformers;
}

} // namespace

Q_DECLARE_METATYPE(RankingCase)

class TestConformerRanking : public QObject
{
    Q_OBJECT

private slots:
    void boltzmann_weights_of_known_cases_data()
    {
        QTest::addColumn<QList<double>>("energies");
        QTest::addColumn<QList<double>>("weights");
        QTest::newRow("one state") << QList<double>{-3} << QList<double>{1};
        QTest::newRow("three alike")
            << QList<double>{2, 2, 2} << QList<double>{1. / 3, 1. / 3, 1. / 3};
        QTest::newRow("RT ln 2 apart") << QList<double>{rt_ln2, 0} << QList<double>{1. / 3, 2. / 3};
        // Relative to the lowest, so that large absolute energies do not overflow.
        QTest::newRow("far from zero")
            << QList<double>{-5000, -5000 + rt_ln2} << QList<double>{2. / 3, 1. / 3};
    }
    void boltzmann_weights_of_known_cases()
    {
        QFETCH(QList<double>, energies);
        QFETCH(QList<double>, weights);
        const QList<double> got = boltzmann_weights(energies, 298.15);
        QCOMPARE(got.size(), weights.size());
        for (qsizetype i = 0; i < got.size(); ++i)
            QVERIFY2(std::abs(got[i] - weights[i]) < 1e-12, qPrintable(QString::number(got[i])));
        QVERIFY(std::abs(std::accumulate(got.begin(), got.end(), 0.0) - 1) < 1e-12);
    }

    void ensembles_ranked_data()
    {
        QTest::addColumn<RankingCase>("ranking_case");
        using enum Shape;
        QTest::newRow("three copies rank as one")
            << RankingCase{{{original, 0}, {turned, 0.01}, {permuted, 0.02}}, {0}, {{1, 2}}, 0};
        QTest::newRow("the lower copy is kept")
            << RankingCase{{{turned, 0.03}, {original, 0}}, {1}, {{0}}, 0};
        QTest::newRow("copies apart in energy are two")
            << RankingCase{{{original, 0}, {turned, 0.06}}, {0, 1}, {{}, {}}, 0};
        QTest::newRow("another structure at the same energy")
            << RankingCase{{{original, 0}, {enlarged, 0}}, {0, 1}, {{}, {}}, 0};
        QTest::newRow("a mirror image is one with it")
            << RankingCase{{{chiral, 0}, {chiral_mirrored, 0.01}}, {0}, {{1}}, 0};
        QTest::newRow("above the window dropped") << RankingCase{
            {{enlarged, 6.01}, {original, 0}, {enlarged, 5.99}, {turned, 7}}, {1, 2}, {{}, {}}, 2};
    }
    void ensembles_ranked()
    {
        QFETCH(RankingCase, ranking_case);
        const ConformerRanking ranking = rank_conformers(conformers_of(ranking_case), {});
        QList<qsizetype> kept;
        QList<QList<qsizetype>> duplicates;
        double total = 0;
        for (const RankedConformer &ranked : ranking.conformers) {
            kept.append(ranked.index);
            duplicates.append(ranked.duplicates);
            total += ranked.weight;
        }
        QCOMPARE(kept, ranking_case.kept);
        QCOMPARE(duplicates, ranking_case.duplicates);
        QCOMPARE(ranking.above_window, ranking_case.above_window);
        QVERIFY(std::abs(total - 1) < 1e-12);
        QCOMPARE(ranking.conformers.constFirst().relative_energy, 0.0);
    }

    // The permuted copy is no copy to the superposition: only the rotational constants tell.
    void permuted_hydrogens_are_told_by_the_rotational_constants()
    {
        const double rmsd = kabsch_rmsd(shaped(Shape::original), shaped(Shape::permuted)).value();
        QVERIFY2(rmsd > 0.125, qPrintable(QString::number(rmsd)));
    }

    // Two conformers RT ln 2 apart weigh 2/3 and 1/3, and their mean energy lies a third of the
    // way up; by free energy, given the other way round, 1/3 and 2/3.
    void weights_and_means_by_energy_and_by_free_energy()
    {
        const double gap = rt_ln2 / kcal_per_mol_per_hartree; // Eh
        QList<Conformer> ensemble{
            {shaped(Shape::original), lowest_energy, -8.4 + gap},
            {shaped(Shape::enlarged), lowest_energy + gap, -8.4},
        };
        const ConformerRanking ranking = rank_conformers(ensemble, {});
        QCOMPARE(ranking.conformers.size(), 2);
        const RankedConformer &first = ranking.conformers[0], &second = ranking.conformers[1];
        QVERIFY(std::abs(first.weight - 2. / 3) < 1e-12);
        QVERIFY(std::abs(second.weight - 1. / 3) < 1e-12);
        QVERIFY(std::abs(second.relative_energy - rt_ln2) < 1e-9);
        QVERIFY(std::abs(ranking.mean_energy - (lowest_energy + gap / 3)) < 1e-12);
        QVERIFY(std::abs(*first.free_energy_weight - 1. / 3) < 1e-12);
        QVERIFY(std::abs(*second.free_energy_weight - 2. / 3) < 1e-12);
        QVERIFY(std::abs(*first.relative_free_energy - rt_ln2) < 1e-9);
        QVERIFY(std::abs(*ranking.mean_free_energy - (-8.4 + gap / 3)) < 1e-12);
        // 20 % larger: 0.2 times the RMS radius away from the lowest after superposition, and
        // twice as large is 1 times it.
        QVERIFY(*first.rmsd_to_lowest < 1e-6);
        const Molecule lowest = shaped(Shape::original);
        const double expected
            = 0.2 * kabsch_rmsd(lowest, conformer_structures::scaled(lowest, 2)).value();
        QVERIFY(std::abs(*second.rmsd_to_lowest - expected) < 1e-9);
    }
};

VELQUIN_TEST(TestConformerRanking)
#include "test_conformer_ranking.moc"
