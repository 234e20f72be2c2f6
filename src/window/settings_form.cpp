#include "window/settings_form.h"

#include "tools/tr.h"
#include "window/form_widgets.h"
#include "window/run_location_box.h"
#include "window/run_location_row.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

// Return in an editable combo box re-selects the matching list entry, which Qt reports as a pick.
// Typing Return is no write of the task, so the key stops at the line edit.
class SwallowReturn final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }
};

} // namespace

SettingsForm::SettingsForm(QWidget *parent)
    : QGroupBox(Tr::tr("计算设置"), parent)
{
    auto *grid = new QGridLayout(this);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    grid->setContentsMargins(5, 5, 5, 5);
    int row = 0;
    const auto add_setting = [&](const QString &label, QWidget *editor, const char *name) {
        editor->setObjectName(QString::fromLatin1(name));
        label_editor(editor, label);
        grid->addWidget(new QLabel(label), row, 0, Qt::AlignLeft);
        grid->addWidget(editor, row, 1, Qt::AlignLeft);
        ++row;
    };
    m_method = make_combo({u"gfn0-xtb"_s, u"gfn1-xtb"_s, u"gfn2-xtb"_s, u"gfnff"_s}, u"gfn2-xtb"_s);
    add_setting(Tr::tr("计算级别:"), m_method, "method_combo");
    m_task = make_combo({u"opt"_s, u"hess"_s, u"ohess"_s, u"sp"_s, u"md"_s}, u"opt"_s);
    add_setting(Tr::tr("计算任务:"), m_task, "task_combo");
    m_charge = make_entry(u"0"_s, 20);
    add_setting(Tr::tr("电荷:"), m_charge, "charge_entry");
    m_spin = make_entry(u"1"_s, 20);
    add_setting(Tr::tr("自旋多重度:"), m_spin, "spin_entry");
    m_solvent = make_combo(
        {u"none"_s, u"water"_s, u"methanol"_s, u"ethanol"_s, u"acetone"_s, u"dmso"_s}, u"none"_s);
    add_setting(Tr::tr("溶剂:"), m_solvent, "solvent_combo");
    m_convergence = make_combo(
        {u"crude"_s, u"sloppy"_s, u"normal"_s, u"tight"_s, u"vtight"_s, u"extreme"_s}, u"normal"_s);
    add_setting(Tr::tr("收敛标准(opt&ohess):"), m_convergence, "convergence_combo");
    m_molden = new QCheckBox(Tr::tr("输出Molden文件"));
    m_molden->setObjectName(u"molden_check"_s);
    grid->addWidget(m_molden, row++, 0, 1, 2, Qt::AlignLeft);
    m_export = make_combo({u"xyz"_s, u"mol"_s, u"mol2"_s, u"sdf"_s, u"gjf"_s, u"com"_s}, u"xyz"_s);
    add_setting(Tr::tr("导出格式:"), m_export, "export_combo");
    m_custom = make_entry(QString(), 25);
    add_setting(Tr::tr("自定义参数:"), m_custom, "custom_entry");
    m_location = new RunLocationRow;
    add_setting(Tr::tr("运行位置:"), m_location, "run_location");

    connect(m_export, &QComboBox::currentTextChanged, this, &SettingsForm::export_format_changed);
    watch_task();
}

RunRequest SettingsForm::request() const
{
    RunRequest request;
    request.method = m_method->currentText();
    request.task = m_task->currentText();
    request.charge = m_charge->text();
    request.multiplicity = m_spin->text();
    request.solvent = m_solvent->currentText();
    request.convergence = m_convergence->currentText();
    request.molden = m_molden->isChecked();
    request.export_format = m_export->currentText();
    request.extra_arguments = m_custom->text();
    request.place = m_location->box()->profile_name().value_or(QString());
    return request;
}

void SettingsForm::show_request(const RunRequest &request)
{
    m_method->setCurrentText(request.method);
    m_task->setCurrentText(request.task);
    m_charge->setText(request.charge);
    m_spin->setText(request.multiplicity);
    m_solvent->setCurrentText(request.solvent);
    m_convergence->setCurrentText(request.convergence);
    m_molden->setChecked(request.molden);
    m_export->setCurrentText(request.export_format);
    m_custom->setText(request.extra_arguments);
    m_location->box()->choose(
        request.place.isEmpty() ? std::nullopt : std::optional<QString>(request.place));
}

QString SettingsForm::task() const
{
    return m_task->currentText();
}

void SettingsForm::watch_task()
{
    // A pick from the list (mouse, arrow keys or wheel, also of the entry already shown) arrives
    // as `activated`; an edit of the text as `textEdited`, once per change the line edit
    // reports. Picks set the text without `textEdited`, and edits never emit `activated`, so no
    // write is counted twice. Qt reports typing over a selection as one change.
    connect(m_task, &QComboBox::activated, this, [this] { emit task_written(task()); });
    connect(
        m_task->lineEdit(), &QLineEdit::textEdited, this, [this] { emit task_written(task()); });
    m_task->lineEdit()->installEventFilter(new SwallowReturn(m_task));
}
