/*
 * Checks the table model that lists a molecule's normal modes, using recorded run folders and one
 * live xtb run. In both cases modes_in reads a folder, set_modes hands the result to the model,
 * and the assertions read back what a view would get through the display and foreground roles. The
 * recorded rows pin exact texts and the red mark of an imaginary mode. The live run compares the
 * rows with the file xtb has just written, so it needs an xtb executable on the search path.
 */
#include "chem/normal_modes.h"
#include "support/recorded.h"
#include "support/registered_test.h"
#include "window/modes_model.h"

#include <QBrush>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

QStringList row_texts(const ModesModel &model, int row)
{
    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column)
        texts << model.index(row, column).data().toString();
    return texts;
}

bool is_red(const ModesModel &model, int row)
{
    // An invalid foreground means the model leaves the colour to the view, which counts as not
    // red. The threshold leaves the exact shade of red open.
    const QVariant foreground
        = model.index(row, ModesModel::WavenumberColumn).data(Qt::ForegroundRole);
    return foreground.isValid() && foreground.value<QBrush>().color().red() > 150;
}

} // namespace

class TestModesModel : public QObject
{
    Q_OBJECT

private slots:
    void shows_each_vibration_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("red");

        // Rows count from 0 while the first vibration is mode 7, so row 3 is expected to show mode
        // 10. The last text is empty for a real mode.
        QTest::newRow("saddle point: its imaginary mode")
            << u"ammonia_planar_ohess"_s << 0
            << QStringList{u"7"_s, u"-970.78"_s, u"553.27361"_s, u"虚频"_s} << true;
        QTest::newRow("saddle point: a real mode")
            << u"ammonia_planar_ohess"_s << 3
            << QStringList{u"10"_s, u"3612.11"_s, u"0.00000"_s, QString()} << false;
        QTest::newRow("minimum: the strongest mode")
            << u"water_ohess"_s << 0 << QStringList{u"7"_s, u"1540.99"_s, u"133.36373"_s, QString()}
            << false;
    }

    void shows_each_vibration()
    {
        QFETCH(QString, folder);
        QFETCH(int, row);
        QFETCH(QStringList, texts);
        QFETCH(bool, red);
        ModesModel model;
        model.set_modes(modes_in(recorded_path(folder)));

        QCOMPARE(row_texts(model, row), texts);
        QCOMPARE(is_red(model, row), red);
        QCOMPARE(model.headerData(ModesModel::WavenumberColumn, Qt::Horizontal).toString(),
            u"波数 (cm⁻¹)"_s);
    }

    // The real xtb's ohess of water: the table shows the vibrations of the vibspectrum it wrote,
    // in the file's own digits, and every mode can be animated.
    void matches_vibspectrum_of_a_real_run()
    {
        // xtb writes its files into its working directory, so the input is copied to a folder that
        // is removed with the test.
        QTemporaryDir folder;
        QVERIFY(QFile::copy(recorded_path(u"water.xyz"_s), folder.filePath(u"water.xyz"_s)));
        QProcess xtb;
        xtb.setWorkingDirectory(folder.path());
        xtb.setProcessChannelMode(QProcess::MergedChannels);
        xtb.start(u"xtb"_s, {u"water.xyz"_s, u"--ohess"_s});
        QVERIFY2(xtb.waitForFinished(100000), "xtb did not finish");
        QCOMPARE(xtb.exitCode(), 0);

        ModesModel model;
        model.set_modes(modes_in(folder.path()));

        QStringList expected;
        // A line counts when it has six fields and the fifth is YES. Fields 0, 2 and 3 are what
        // the first three columns show; comparing them as text makes trailing zeros matter too.
        for (const QByteArray &line : read_all(folder.filePath(u"vibspectrum"_s)).split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() == 6 && fields[4] == "YES")
                expected << QString::fromLatin1(fields[0] + ' ' + fields[2] + ' ' + fields[3]);
        }
        QStringList shown;
        // The fourth column, the imaginary mark, has no counterpart in the file's fields and is
        // cut off.
        for (int row = 0; row < model.rowCount(); ++row)
            shown << row_texts(model, row).mid(0, 3).join(u' ');
        // Three atoms give 3 × 3 − 6 = 3 vibrations. Checking the count first keeps two empty
        // lists from passing as equal.
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown, expected);
        for (const NormalMode &mode : model.modes())
            QCOMPARE(mode.displacements.size(), 3);
    }
};

VELQUIN_TEST(TestModesModel)
#include "test_modes_model.moc"
