/*
 * Translates a conformer plan into spin boxes, a combo box and a check box, and back again. The
 * constructor builds two groups, one for generation and one for ranking, then loads a default plan
 * through set_plan. plan reads the widgets anew at each call, so the dialog keeps no plan of its
 * own. The method chosen in the combo box decides which generation limits can be edited.
 */
#include "window/conformer_dialog.h"

#include "tools/tr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Builds a named spin box for a real number with its unit as suffix. The range clamps and the
// decimals round whatever is loaded: with three decimals, 0.1254 becomes 0.125. The decimals must
// also suffice for the step, as 0.025 needs three.
QDoubleSpinBox *number(
    const char *name, double low, double high, int decimals, double step, const QString &suffix)
{
    auto *spin = new QDoubleSpinBox;
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(low, high);
    spin->setDecimals(decimals);
    spin->setSingleStep(step);
    spin->setSuffix(suffix);
    return spin;
}

// The whole-number counterpart of number; values outside low to high are clamped to the nearer
// end.
QSpinBox *count(const char *name, int low, int high)
{
    auto *spin = new QSpinBox;
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(low, high);
    return spin;
}

} // namespace

ConformerDialog::ConformerDialog(QWidget *parent)
    : QDialog(parent)
    , m_method(new QComboBox)
    , m_rmsd_cutoff(number("rmsd_cutoff_spin", 0.01, 5, 2, 0.1, u" Å"_s))
    , m_energy_cutoff(number("energy_cutoff_spin", 1, 500, 1, 5, u" kcal/mol"_s))
    , m_most(count("most_conformers_spin", 1, 1000000))
    , m_genetic(count("genetic_conformers_spin", 1, 10000))
    , m_gfnff_first(new QCheckBox(Tr::tr("先用 GFN-FF 预优化每个构象")))
    , m_window(number("energy_window_spin", 0.1, 100, 2, 0.5, u" kcal/mol"_s))
    , m_rmsd(number("rmsd_threshold_spin", 0.001, 2, 3, 0.025, u" Å"_s))
    , m_energy(number("energy_threshold_spin", 0.001, 5, 3, 0.01, u" kcal/mol"_s))
    , m_rotational(number("rotational_threshold_spin", 0.01, 20, 2, 0.5, u" %"_s))
    , m_temperature(number("temperature_spin", 1, 5000, 2, 10, u" K"_s))
    , m_frequencies(count("frequencies_spin", 0, 1000))
{
    setWindowTitle(Tr::tr("构象搜索"));
    m_method->setObjectName(u"generator_combo"_s);
    // The order of the two items matters: set_plan, plan and show_method take index 0 as Confab
    // and index 1 as the genetic search.
    m_method->addItem(Tr::tr("Confab 系统搜索"));
    m_method->addItem(Tr::tr("遗传算法 (obabel --conformer)"));
    m_gfnff_first->setObjectName(u"gfnff_first_check"_s);
    // Shown in place of the minimum, 0, which is the value that makes the search skip the
    // frequency stage.
    m_frequencies->setSpecialValueText(Tr::tr("不计算"));
    m_frequencies->setToolTip(Tr::tr("对能量最低的 K 个不重复构象做 ohess，按自由能 G 再排序"));

    auto *generation = new QGroupBox(Tr::tr("生成 (Open Babel)"));
    auto *generation_form = new QFormLayout(generation);
    generation_form->addRow(Tr::tr("方法"), m_method);
    generation_form->addRow(Tr::tr("RMSD 截断"), m_rmsd_cutoff);
    generation_form->addRow(Tr::tr("能量截断"), m_energy_cutoff);
    generation_form->addRow(Tr::tr("最多构象数"), m_most);
    generation_form->addRow(Tr::tr("遗传算法构象数"), m_genetic);
    generation_form->addRow(m_gfnff_first);

    auto *ranking = new QGroupBox(Tr::tr("排序"));
    auto *ranking_form = new QFormLayout(ranking);
    ranking_form->addRow(Tr::tr("能量窗口"), m_window);
    ranking_form->addRow(Tr::tr("RMSD 阈值"), m_rmsd);
    ranking_form->addRow(Tr::tr("能量阈值"), m_energy);
    ranking_form->addRow(Tr::tr("转动常数阈值"), m_rotational);
    ranking_form->addRow(Tr::tr("温度"), m_temperature);
    ranking_form->addRow(Tr::tr("计算频率的最低构象数"), m_frequencies);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName(u"buttons"_s);
    auto *column = new QVBoxLayout(this);
    column->addWidget(new QLabel(Tr::tr("方法、溶剂、电荷和自旋多重度取自主窗口的设置。")));
    column->addWidget(generation);
    column->addWidget(ranking);
    column->addWidget(buttons);
    // Goes straight to the base accept without a check of its own, since each spin box already
    // holds its value within its range.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected after the items are added, so filling the combo box does not call show_method;
    // set_plan calls it below.
    connect(m_method, &QComboBox::currentIndexChanged, this, &ConformerDialog::show_method);
    set_plan({});
}

// Loads every widget, including those the chosen method does not use, so switching the method in
// the dialog shows the plan's values for the other search too.
void ConformerDialog::set_plan(const ConformerPlan &plan)
{
    m_method->setCurrentIndex(plan.search.method == ConformerMethod::genetic ? 1 : 0);
    m_rmsd_cutoff->setValue(plan.search.rmsd_cutoff);
    m_energy_cutoff->setValue(plan.search.energy_cutoff);
    m_most->setValue(plan.search.most_conformers);
    m_genetic->setValue(plan.search.genetic_conformers);
    m_gfnff_first->setChecked(plan.gfnff_first);
    m_window->setValue(plan.ranking.energy_window);
    m_rmsd->setValue(plan.ranking.rmsd_threshold);
    m_energy->setValue(plan.ranking.energy_threshold);
    // The plan holds a fraction and the dialog shows percent: 0.01 is shown as 1 %. The box's
    // range of 0.01 to 20 % therefore allows fractions from 0.0001 to 0.2.
    m_rotational->setValue(plan.ranking.rotational_threshold * 100);
    m_temperature->setValue(plan.ranking.temperature);
    m_frequencies->setValue(plan.frequencies_of_lowest);
    // setCurrentIndex emits its signal only when the index changes. A Confab plan loaded into a
    // new dialog leaves it at 0, so the fields are enabled or disabled explicitly.
    show_method();
}

// Returns the limits of both searches whatever the method, as disabled boxes keep their values.
// Numbers come back as clamped and rounded by the boxes, so a plan that is loaded and read again
// may differ slightly.
ConformerPlan ConformerDialog::plan() const
{
    ConformerPlan plan;
    plan.search.method
        = m_method->currentIndex() == 1 ? ConformerMethod::genetic : ConformerMethod::confab;
    plan.search.rmsd_cutoff = m_rmsd_cutoff->value();
    plan.search.energy_cutoff = m_energy_cutoff->value();
    plan.search.most_conformers = m_most->value();
    plan.search.genetic_conformers = m_genetic->value();
    plan.gfnff_first = m_gfnff_first->isChecked();
    plan.ranking.energy_window = m_window->value();
    plan.ranking.rmsd_threshold = m_rmsd->value();
    plan.ranking.energy_threshold = m_energy->value();
    // Undoes the scaling of set_plan: 1 % becomes 0.01. The two must change together.
    plan.ranking.rotational_threshold = m_rotational->value() / 100;
    plan.ranking.temperature = m_temperature->value();
    plan.frequencies_of_lowest = m_frequencies->value();
    return plan;
}

// Each search's own limits only.
void ConformerDialog::show_method()
{
    // Confab uses the two cutoffs and the largest number of conformers, the genetic search only
    // its own count, so exactly one set is editable at a time.
    const bool confab = m_method->currentIndex() == 0;
    m_rmsd_cutoff->setEnabled(confab);
    m_energy_cutoff->setEnabled(confab);
    m_most->setEnabled(confab);
    m_genetic->setEnabled(!confab);
}
