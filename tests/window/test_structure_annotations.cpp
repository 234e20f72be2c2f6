// The run's partial charges and Wiberg bond orders on the page "结构", from the files of real xtb
// runs: what the structure is drawn with is compared with what the same runs printed.
#include "calc/run_results.h"
#include "support/printed_population.h"
#include "support/recorded.h"
#include "support/registered_test.h"
#include "support/scripted_dialogs.h"
#include "window/results_panel.h"
#include "window/structure_style_bar.h"
#include "window/structure_view.h"

#include <QComboBox>
#include <QDir>
#include <QStandardItemModel>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

const VerdictWords sp_finished{u"计算完成"_s, {}, {}, u"计算完成"_s, {}};

// A run of `molecule` recorded under population/, with `written` the files it wrote itself.
struct PopulationRun
{
    PopulationRun(const QString &molecule, const QStringList &written)
        : input(recorded_path(u"population/%1/%1.xyz"_s.arg(molecule)))
        , files(read_run_results(recorded_path(u"population/"_s + molecule),
              [written](const QString &name) { return written.contains(name); }))
        , printed(printed_population(
              QString::fromUtf8(recorded(u"population/%1/xtb.out"_s.arg(molecule)))))
    { }

    QString input;
    RunResults files;
    PrintedPopulation printed;
};

double label_value(QString label)
{
    return label.replace(QChar(0x2212), u'-').toDouble();
}

bool item_enabled(QComboBox *box, int index)
{
    return qobject_cast<QStandardItemModel *>(box->model())->item(index)->isEnabled();
}

} // namespace

class TestStructureAnnotations : public QObject
{
    Q_OBJECT

    // The panel after `run` has ended, as the window shows it.
    void show_run(ResultsPanel &panel, const PopulationRun &run)
    {
        panel.show_input(u"input.xyz"_s, read_structure(run.input));
        panel.begin_run();
        panel.show_result(sp_finished, {}, run.files);
    }

private slots:
    void shows_what_xtb_printed()
    {
        ScriptedDialogs dialogs;
        ResultsPanel panel(dialogs);
        panel.resize(700, 650);
        panel.show();
        const PopulationRun run(u"benzaldehyde"_s, {u"charges"_s, u"wbo"_s});
        show_run(panel, run);
        auto *view = panel.findChild<StructureView *>(u"structure_view"_s);
        auto *colouring = panel.findChild<QComboBox *>(u"atom_colouring"_s);
        auto *labels = panel.findChild<QComboBox *>(u"structure_labels"_s);
        QVERIFY(!panel.findChild<StructureStyleBar *>()->isHidden());
        QVERIFY(view->look().atom_colours.isEmpty());

        labels->setCurrentIndex(int(StructureLabels::Charges));
        const StructureLook charges = view->look();
        QCOMPARE(charges.atom_labels.size(), run.printed.charges.size());
        for (qsizetype at = 0; at < charges.atom_labels.size(); ++at) {
            QVERIFY2(
                std::abs(label_value(charges.atom_labels[at]) - run.printed.charges[at]) <= 0.0051,
                qPrintable(charges.atom_labels[at]));
        }
        QCOMPARE(charges.atom_labels[7], u"−0.34"_s); // the oxygen, as a chemist writes it

        labels->setCurrentIndex(int(StructureLabels::BondOrders));
        const StructureLook orders = view->look();
        const QList<Bond> bonds = find_bonds(view->shown_molecule());
        QCOMPARE(orders.bond_labels.size(), bonds.size());
        for (qsizetype at = 0; at < bonds.size(); ++at) {
            const double printed
                = run.printed.bond_orders.value({bonds[at].first, bonds[at].second});
            QCOMPARE(orders.bond_labels[at].isEmpty(), printed < 0.1);
            if (!orders.bond_labels[at].isEmpty())
                QVERIFY(std::abs(label_value(orders.bond_labels[at]) - printed) <= 0.0051);
        }
        // Each double line goes to the side of its strongest neighbour: the ring's inside, the
        // ring for the carbonyl.
        const qsizetype carbonyl = bonds.indexOf(Bond{6, 7});
        QCOMPARE(orders.bond_drawings[carbonyl], BondDrawing::Double);
        QCOMPARE(orders.bond_sides[carbonyl], 5);
        const qsizetype ring = bonds.indexOf(Bond{0, 1});
        QCOMPARE(orders.bond_drawings[ring], BondDrawing::Delocalised);
        QVERIFY(orders.bond_sides[ring] == 2 || orders.bond_sides[ring] == 5);

        // Coloured by charge: the oxygen red, the carbonyl carbon (the most positive) blue.
        labels->setCurrentIndex(int(StructureLabels::None));
        colouring->setCurrentIndex(int(AtomColouring::PartialCharge));
        const QImage picture = view->picture(view->size());
        const QColor oxygen = picture.pixelColor(view->atom_on_screen(7).toPoint());
        const QColor carbon = picture.pixelColor(view->atom_on_screen(6).toPoint());
        QVERIFY2(oxygen.red() > oxygen.blue() + 60, qPrintable(oxygen.name()));
        QVERIFY2(carbon.blue() > carbon.red() + 60, qPrintable(carbon.name()));
    }

    // Only what the run wrote counts, and only for the structure it belongs to.
    void fits_only_its_own_run()
    {
        ScriptedDialogs dialogs;
        ResultsPanel panel(dialogs);
        panel.show();
        auto *view = panel.findChild<StructureView *>(u"structure_view"_s);
        auto *colouring = panel.findChild<QComboBox *>(u"atom_colouring"_s);
        auto *labels = panel.findChild<QComboBox *>(u"structure_labels"_s);
        colouring->setCurrentIndex(int(AtomColouring::PartialCharge));
        labels->setCurrentIndex(int(StructureLabels::BondOrders));

        // An earlier run's wbo in the folder: no bond orders.
        show_run(panel, PopulationRun(u"benzaldehyde"_s, {u"charges"_s}));
        QVERIFY(!item_enabled(labels, int(StructureLabels::BondOrders)));
        QVERIFY(item_enabled(labels, int(StructureLabels::Charges)));
        QCOMPARE(view->look().atom_colours.size(), 14);
        QVERIFY(view->look().bond_drawings.isEmpty());
        QVERIFY(view->look().bond_labels.isEmpty());

        // Neither file written: nothing to choose.
        show_run(panel, PopulationRun(u"benzaldehyde"_s, {}));
        QVERIFY(panel.findChild<StructureStyleBar *>()->isHidden());
        QVERIFY(view->look().atom_colours.isEmpty());

        // A structure of other atoms shows none of them; nor does a new input.
        show_run(panel, PopulationRun(u"benzaldehyde"_s, {u"charges"_s, u"wbo"_s}));
        view->set_molecule(recorded_molecule(u"population/acetonitrile/acetonitrile.xyz"_s));
        QVERIFY(view->look().atom_colours.isEmpty());
        QVERIFY(view->look().bond_labels.isEmpty());
        panel.show_input(u"again.xyz"_s,
            read_structure(recorded_path(u"population/benzaldehyde/benzaldehyde.xyz"_s)));
        QVERIFY(view->look().atom_colours.isEmpty());
        QVERIFY(panel.findChild<StructureStyleBar *>()->isHidden());
    }
};

VELQUIN_TEST(TestStructureAnnotations)
#include "test_structure_annotations.moc"
