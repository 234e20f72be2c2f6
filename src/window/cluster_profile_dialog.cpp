#include "window/cluster_profile_dialog.h"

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
    setWindowTitle(u"集群配置"_s);
    m_name = line("name_edit");
    m_local_login
        = named(new QCheckBox(u"本机就是登录节点（直接运行 sbatch）"_s), "local_login_check");
    m_login = line("login_edit", u"user@host"_s);
    m_port = named(new QSpinBox, "port_spin");
    m_port->setRange(0, 65535);
    m_port->setSpecialValueText(u"按 ssh 配置"_s);
    m_remote_folder = line("remote_folder_edit", u"相对于主目录，或绝对路径"_s);
    m_partition = line("partition_edit", u"Slurm 默认"_s);
    m_time_limit = line("time_limit_edit", u"例如 2:00:00"_s);
    m_cpus = named(new QSpinBox, "cpus_spin");
    m_cpus->setRange(0, 4096);
    m_cpus->setSpecialValueText(u"Slurm 默认"_s);
    m_array_task_limit = named(new QSpinBox, "array_task_limit_spin");
    m_array_task_limit->setRange(0, 100000);
    m_array_task_limit->setSpecialValueText(u"不限"_s);
    m_array_task_limit->setToolTip(
        u"一批分子作为一个作业数组提交时，最多同时运行的任务数（sbatch --array 的 %K）"_s);
    m_memory = line("memory_edit", u"例如 8G"_s);
    m_account = line("account_edit");
    m_extra_options = line("extra_options_edit", u"例如 --qos=normal"_s);
    m_setup_lines = named(new QPlainTextEdit, "setup_lines_text");
    m_setup_lines->setPlaceholderText(u"module load xtb"_s);
    m_setup_lines->setTabChangesFocus(true);

    auto *form = new QFormLayout;
    form->addRow(u"名称"_s, m_name);
    form->addRow(m_local_login);
    form->addRow(u"登录节点"_s, m_login);
    form->addRow(u"端口"_s, m_port);
    form->addRow(u"远程文件夹"_s, m_remote_folder);
    form->addRow(u"分区 (partition)"_s, m_partition);
    form->addRow(u"时间限制"_s, m_time_limit);
    form->addRow(u"每个任务的 CPU 数"_s, m_cpus);
    form->addRow(u"内存"_s, m_memory);
    form->addRow(u"数组任务同时运行上限"_s, m_array_task_limit);
    form->addRow(u"账户 (account)"_s, m_account);
    form->addRow(u"其他 sbatch 选项"_s, m_extra_options);
    form->addRow(u"运行 xtb 之前的命令"_s, m_setup_lines);

    auto *buttons
        = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel), "buttons");
    connect(buttons, &QDialogButtonBox::accepted, this, &ClusterProfileDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ClusterProfileDialog::reject);
    connect(m_local_login, &QCheckBox::toggled, this, &ClusterProfileDialog::show_login_mode);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    set_profile(ClusterProfile());
}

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
    show_login_mode();
}

ClusterProfile ClusterProfileDialog::profile() const
{
    ClusterProfile profile;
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
    profile.extra_options = m_extra_options->text();
    profile.setup_lines = m_setup_lines->toPlainText();
    return profile;
}

void ClusterProfileDialog::accept()
{
    const ClusterProfile chosen = profile();
    QString problem = profile_problem(chosen);
    if (problem.isEmpty() && m_taken_names.contains(chosen.name))
        problem = u"已有同名的集群配置。"_s;
    if (!problem.isEmpty()) {
        m_dialogs.show_box(Dialogs::Box::Warning, u"集群配置"_s, problem);
        return;
    }
    QDialog::accept();
}

void ClusterProfileDialog::show_login_mode()
{
    // The login node's address means nothing when this machine is the login node.
    const bool remote = !m_local_login->isChecked();
    m_login->setEnabled(remote);
    m_port->setEnabled(remote);
}
