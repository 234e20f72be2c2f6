// A molecule of six hundred atoms, which crashed xtb for want of stack: xtb's own time is most of
// the test.
#include "support/files.h"
#include "support/outcome_window.h"
#include "support/registered_test.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

class TestLargeMolecule : public QObject
{
    Q_OBJECT

private slots:
    void a_molecule_of_six_hundred_atoms_runs()
    {
        OutcomeWindow window;
        QVERIFY(write_file(window.in_run(u"alkane.xyz"_s), alkane(200)));
        window.select(window.in_run(u"alkane.xyz"_s));
        window.combo("task_combo")->setCurrentText(u"sp"_s);
        window.run_to_end();
        QVERIFY2(window.status() == u"计算完成"_s, qPrintable(window.pane().right(2000)));
        QVERIFY(window.total_energy() < -600);
    }
};

VELQUIN_TEST(TestLargeMolecule)
#include "test_large_molecule.moc"
