/*
 * Puts a cluster profile into widgets and reads it back, letting OK through only once the result
 * passes its checks. The constructor builds the form and loads a default profile; set_profile then
 * replaces the field values, and profile builds a fresh value from them on each call. accept
 * judges that same value, so what was checked is what a caller reads afterwards from the unchanged
 * fields. The local login box decides whether the login address and port can be edited.
 */
#include "window/cluster_profile_dialog.h"

#include "tools/tr.h"
#include "window/dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Names a widget and hands back the same pointer with its own type, so creation, naming and
// assignment fit in one expression.
template <typename Widget> Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLineEdit *line(const char *name, const QString &placeholder = {})
{
    auto *edit = named(new QLineEdit, name);
    edit->setPlaceholderText(placeholder);
    return edit;
}

} // namespace

ClusterProfileDialog::ClusterProfileDialog(
    Dialogs &dialogs, QStringList taken_names, QWidget *parent)
    : QDialog(parent)
    , m_dialogs(dialogs)
    , m_taken_names(std::move(taken_names))
{
    setWindowTitle(Tr::tr("集群配置"));
    m_name = line("name_edit");
    m_local_login
        = named(new QCheckBox(Tr::tr("本机就是登录节点（直接运行 sbatch）")), "local_login_check");
    m_login = line("login_edit", u"user@host"_s);
    m_port = named(new QSpinBox, "port_spin");
    // Zero is the minimum, and a spin box shows its special text at the minimum, so a port of 0
    // reads as "take it from the ssh configuration" rather than as a number.
    m_port->setRange(0, 65535);
    m_port->setSpecialValueText(Tr::tr("按 ssh 配置"));
    m_remote_folder = line("remote_folder_edit", Tr::tr("相对于主目录，或绝对路径"));
    m_partition = line("partition_edit", Tr::tr("Slurm 默认"));
    m_time_limit = line("time_limit_edit", Tr::tr("例如 2:00:00"));
    m_cpus = named(new QSpinBox, "cpus_spin");
    // As with the port, 0 shows the special text. The range also clamps what set_profile loads:
    // 5000 CPUs would become 4096 and be returned as such.
    m_cpus->setRange(0, 4096);
    m_cpus->setSpecialValueText(Tr::tr("Slurm 默认"));
    m_array_task_limit = named(new QSpinBox, "array_task_limit_spin");
    m_array_task_limit->setRange(0, 100000);
    m_array_task_limit->setSpecialValueText(Tr::tr("不限"));
    m_array_task_limit->setToolTip(
        Tr::tr("一批分子作为一个作业数组提交时，最多同时运行的任务数（sbatch --array 的 %K）"));
    m_memory = line("memory_edit", Tr::tr("例如 8G"));
    m_account = line("account_edit");
    m_extra_options = line("extra_options_edit", Tr::tr("例如 --qos=normal"));
    m_setup_lines = named(new QPlainTextEdit, "setup_lines_text");
    m_setup_lines->setPlaceholderText(u"module load xtb"_s);
    // Tab moves on to the next field instead of entering a tab character into the commands.
    m_setup_lines->setTabChangesFocus(true);

    auto *form = new QFormLayout;
    form->addRow(Tr::tr("名称"), m_name);
    form->addRow(m_local_login);
    form->addRow(Tr::tr("登录节点"), m_login);
    form->addRow(Tr::tr("端口"), m_port);
    form->addRow(Tr::tr("远程文件夹"), m_remote_folder);
    form->addRow(Tr::tr("分区 (partition)"), m_partition);
    form->addRow(Tr::tr("时间限制"), m_time_limit);
    form->addRow(Tr::tr("每个任务的 CPU 数"), m_cpus);
    form->addRow(Tr::tr("内存"), m_memory);
    form->addRow(Tr::tr("数组任务同时运行上限"), m_array_task_limit);
    form->addRow(Tr::tr("账户 (account)"), m_account);
    form->addRow(Tr::tr("其他 sbatch 选项"), m_extra_options);
    form->addRow(Tr::tr("运行 xtb 之前的命令"), m_setup_lines);

    auto *buttons
        = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel), "buttons");
    // Goes to this class's accept, not straight to the base one, so that OK is checked before the
    // dialog can close.
    connect(buttons, &QDialogButtonBox::accepted, this, &ClusterProfileDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ClusterProfileDialog::reject);
    connect(m_local_login, &QCheckBox::toggled, this, &ClusterProfileDialog::show_login_mode);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Also brings the login fields into the state that fits the default profile.
    set_profile(ClusterProfile());
}

// Overwrites every field, so nothing typed for an earlier profile remains.
void ClusterProfileDialog::set_profile(const ClusterProfile &profile)
{
    m_name->setText(profile.name);
    m_local_login->setChecked(profile.local_login);
    m_login->setText(profile.login);
    m_port->setValue(profile.port);
    m_remote_folder->setText(profile.remote_folder);
    m_partition->setText(profile.partition);
    m_time_limit->setText(profile.time_limit);
    m_cpus->setValue(profile.cpus_per_task);
    m_array_task_limit->setValue(profile.array_task_limit);
    m_memory->setText(profile.memory);
    m_account->setText(profile.account);
    m_extra_options->setText(profile.extra_options);
    m_setup_lines->setPlainText(profile.setup_lines);
    // setChecked emits toggled only when the state changes, so the login fields are brought in
    // step explicitly.
    show_login_mode();
}

ClusterProfile ClusterProfileDialog::profile() const
{
    ClusterProfile profile;
    // Trimming happens on reading, not in the field, so " a " is checked and returned as "a".
    profile.name = m_name->text().trimmed();
    profile.local_login = m_local_login->isChecked();
    profile.login = m_login->text().trimmed();
    profile.port = m_port->value();
    profile.remote_folder = m_remote_folder->text().trimmed();
    profile.partition = m_partition->text().trimmed();
    profile.time_limit = m_time_limit->text().trimmed();
    profile.cpus_per_task = m_cpus->value();
    profile.array_task_limit = m_array_task_limit->value();
    profile.memory = m_memory->text().trimmed();
    profile.account = m_account->text().trimmed();
    // The extra options and setup lines are returned exactly as typed, without trimming.
    profile.extra_options = m_extra_options->text();
    profile.setup_lines = m_setup_lines->toPlainText();
    return profile;
}

void ClusterProfileDialog::accept()
{
    const ClusterProfile chosen = profile();
    QString problem = profile_problem(chosen);
    // Looked up only when the profile has no other problem, so one message is shown at a time. The
    // comparison is case-sensitive: "A" does not clash with "a".
    if (problem.isEmpty() && m_taken_names.contains(chosen.name))
        problem = Tr::tr("已有同名的集群配置。");
    if (!problem.isEmpty()) {
        m_dialogs.show_box(Dialogs::Box::Warning, Tr::tr("集群配置"), problem);
        return;
    }
    // The base method closes the dialog with the Accepted result; returning before it is what
    // keeps the dialog open.
    QDialog::accept();
}

void ClusterProfileDialog::show_login_mode()
{
    // The login node's address means nothing when this machine is the login node.
    const bool remote = !m_local_login->isChecked();
    // Disabling keeps the text and the number, so they return when the box is unticked, and
    // profile still includes them meanwhile.
    m_login->setEnabled(remote);
    m_port->setEnabled(remote);
}
