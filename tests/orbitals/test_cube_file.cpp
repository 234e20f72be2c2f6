#include "chem/xyz.h"
#include "orbitals/atomic_units.h"
#include "orbitals/cube_file.h"
#include "recorded_orbitals.h"
#include "support/registered_test.h"

#include <QProcess>
#include <QTemporaryDir>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A cube file as its layout says: the header's numbers and the values in file order.
struct ReadCube
{
    QList<QList<double>> header; // the atom count and origin line, the axes, the atoms
    QList<double> values;
};

ReadCube read_cube_layout(const QByteArray &text)
{
    const QList<QByteArray> lines = text.split('\n');
    ReadCube cube;
    const auto numbers = [](const QByteArray &line) {
        QList<double> row;
        for (const QByteArray &field : line.simplified().split(' '))
            if (!field.isEmpty())
                row.append(field.toDouble());
        return row;
    };
    // A negative atom count says a line of data sets follows the atoms (Open Babel writes one).
    const int count = int(numbers(lines.value(2)).value(0)), atoms = std::abs(count);
    qsizetype at = 2;
    for (; at < 6 + atoms; ++at)
        cube.header.append(numbers(lines.value(at)));
    cube.header[0][0] = atoms;
    if (count < 0)
        ++at;
    for (; at < lines.size(); ++at)
        cube.values.append(numbers(lines[at]));
    return cube;
}

// obabel's output converting `input` to `format`, with -O `output` when given.
QByteArray obabel(const QString &input, const QString &format, const QString &output = {})
{
    QProcess process;
    QStringList arguments{input, u"-o"_s + format};
    if (!output.isEmpty())
        arguments << u"-O"_s << output;
    process.start(u"obabel"_s, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        qFatal("obabel failed: %s", process.readAllStandardError().constData());
    return process.readAllStandardOutput();
}

} // namespace

class TestCubeFile : public QObject
{
    Q_OBJECT

private slots:
    // Water's HOMO: Open Babel reads the atoms where they are and the grid as it is (writing it
    // again, it gives every number back), and the values follow the layout the header states.
    void other_programs_read_it()
    {
        const MoldenFile file = recorded_molden(u"water"_s);
        const qsizetype homo = highest_occupied(file.orbitals);
        const OrbitalBasis basis = orbital_basis(file);
        const GridBox box = box_around(file.atoms, default_margin_angstrom, 0.3);
        const ScalarGrid grid
            = orbitals_on_grid(basis, {file.orbitals[homo].coefficients}, box, false, {})
                  .value()
                  .first();
        QTemporaryDir folder;
        const QString path = folder.filePath(u"homo.cube"_s);

        QCOMPARE(write_cube(path, grid, file.atoms, u"water"_s, u"HOMO\nof xtb"_s), QString());

        const XyzRead read = read_xyz(obabel(path, u"xyz"_s));
        QCOMPARE(read.error, QString());
        const Molecule expected = molecule_of(file);
        QCOMPARE(read.frames.first().molecule.atoms.size(), expected.atoms.size());
        for (qsizetype a = 0; a < expected.atoms.size(); ++a) {
            const Atom &got = read.frames.first().molecule.atoms[a];
            QCOMPARE(got.atomic_number, expected.atoms[a].atomic_number);
            QVERIFY(std::abs(got.position.x - expected.atoms[a].position.x) < 1e-5);
            QVERIFY(std::abs(got.position.y - expected.atoms[a].position.y) < 1e-5);
            QVERIFY(std::abs(got.position.z - expected.atoms[a].position.z) < 1e-5);
        }

        const ReadCube written = read_cube_layout(read_all(path));
        QCOMPARE(read_all(path).split('\n').value(1), "HOMO of xtb");
        const QString again = folder.filePath(u"again.cube"_s);
        obabel(path, u"cube"_s, again);
        const ReadCube rewritten = read_cube_layout(read_all(again));
        QCOMPARE(rewritten.header, written.header);
        QCOMPARE(rewritten.values.size(), written.values.size());
        for (qsizetype v = 0; v < written.values.size(); ++v)
            QVERIFY(std::abs(rewritten.values[v] - written.values[v])
                <= 1e-5 * std::abs(written.values[v]));

        // Point (i, j, k) is value (i · ny + j) · nz + k, at origin + i·x-axis + j·y-axis +
        // k·z-axis.
        const QList<double> &origin = written.header[0];
        const int counts[3]
            = {int(written.header[1][0]), int(written.header[2][0]), int(written.header[3][0])};
        QCOMPARE(written.values.size(), counts[0] * counts[1] * counts[2]);
        for (int i = 1; i < counts[0]; i += 4)
            for (int j = 2; j < counts[1]; j += 4)
                for (int k = 3; k < counts[2]; k += 4) {
                    Vec3 p{origin[1], origin[2], origin[3]};
                    for (int axis = 0; axis < 3; ++axis) {
                        const int step = axis == 0 ? i : axis == 1 ? j : k;
                        p.x += step * written.header[1 + axis][1];
                        p.y += step * written.header[1 + axis][2];
                        p.z += step * written.header[1 + axis][3];
                    }
                    const double expected_value
                        = orbital_value_at(basis, file.orbitals[homo].coefficients, p);
                    const double value
                        = written.values[(qsizetype(i) * counts[1] + j) * counts[2] + k];
                    QVERIFY(
                        std::abs(value - expected_value) < 1e-5 * std::abs(expected_value) + 1e-6);
                }
    }

    void tells_why_it_cannot_write()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"missing/homo.cube"_s);
        const ScalarGrid grid{{{}, 1, {1, 1, 1}}, {0.5f}};
        QVERIFY(write_cube(path, grid, {}, u"t"_s, u"c"_s).contains(path));
        QVERIFY(!QFile::exists(path));
    }
};

VELQUIN_TEST(TestCubeFile)
#include "test_cube_file.moc"
