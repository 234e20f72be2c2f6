// Where a calculation runs: the cluster profiles, and the jobs that earlier sessions left on a
// cluster.
#include "cluster/followed_job_states.h"
#include "cluster/program_settings.h"
#include "tools/structure_export.h"
#include "window/dialogs.h"
#include "window/run_location_box.h"
#include "window/run_location_row.h"
#include "window/velquin.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Keeps the cluster profiles alike in m_profiles, the run location box and the program settings,
// and finds followed jobs whose results are still to be fetched. A profile is known by its name:
// the box gives back a name, which is then looked up in m_profiles. Changes go into m_profiles
// first and then through save_profiles, which refills the box and writes the settings. Fetching
// fills m_jobs_to_take_up and hands its jobs to m_runs one by one; finish_run starts the next once
// m_runs is idle.
QStringList names_of(const QList<ClusterProfile> &profiles)
{
    QStringList names;
    for (const ClusterProfile &profile : profiles)
        names << profile.name;
    return names;
}

} // namespace

void Velquin::connect_cluster()
{
    ProgramSettings settings;
    m_profiles = load_cluster_profiles(settings);
    show_profiles();
    QObject::connect(run_location, &RunLocationRow::new_profile_requested, root,
        [this] { new_cluster_profile(); });
    QObject::connect(run_location, &RunLocationRow::edit_profile_requested, root,
        [this] { edit_cluster_profile(); });
    QObject::connect(run_location, &RunLocationRow::delete_profile_requested, root,
        [this] { delete_cluster_profile(); });
    QObject::connect(&m_runs, &RunControl::notice, &m_runs, [this](const QString &text) {
        queue_output(text);
        update_output_once();
    });
    QObject::connect(fetch_button, &QPushButton::clicked, root, [this] { fetch_cluster_jobs(); });
    list_followed_jobs();
    update_fetch_button();
}

void Velquin::new_cluster_profile()
{
    const std::optional<ClusterProfile> made
        = m_dialogs.edit_cluster_profile(ClusterProfile(), names_of(m_profiles));
    if (!made)
        return;
    m_profiles << *made;
    save_profiles();
    // save_profiles has refilled the box by now, so the new name is in its list when it is chosen.
    run_location->box()->choose(made->name);
}

void Velquin::edit_cluster_profile()
{
    const std::optional<QString> name = run_location->box()->profile_name();
    // names_of keeps the order of m_profiles, so a position in one is valid in the other. -1
    // covers both a box without a profile name and a name that is not in the list.
    const qsizetype index = name ? names_of(m_profiles).indexOf(*name) : -1;
    if (index < 0)
        return;
    QStringList others = names_of(m_profiles);
    // The profile's own name is taken out, so keeping it does not look like a clash with another
    // profile.
    others.removeAt(index);
    const std::optional<ClusterProfile> edited
        = m_dialogs.edit_cluster_profile(m_profiles[index], others);
    if (!edited)
        return;
    m_profiles[index] = *edited;
    save_profiles();
    run_location->box()->choose(edited->name);
}

void Velquin::delete_cluster_profile()
{
    const std::optional<QString> name = run_location->box()->profile_name();
    if (!name)
        return;
    // A job submitted with the profile keeps its own copy in the followed list.
    m_profiles.removeIf([&](const ClusterProfile &profile) { return profile.name == *name; });
    save_profiles();
}

void Velquin::show_profiles()
{
    run_location->box()->set_profiles(names_of(m_profiles));
}

void Velquin::save_profiles()
{
    // The box follows m_profiles even if the write below fails: the change then holds for this
    // session, and the error box names the file that could not be written.
    show_profiles();
    ProgramSettings settings;
    save_cluster_profiles(settings, m_profiles);
    // QSettings otherwise writes at a later time; syncing here makes the status below tell how
    // this write went.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        m_dialogs.show_box(Dialogs::Box::Error, u"ERROR"_s,
            u"无法保存集群配置到 "_s + QDir::toNativeSeparators(settings.fileName())
                + u"。请确认可以写入这个文件。"_s);
    }
}

// Returns a copy, so later edits of m_profiles do not reach a run that has started. Without a name
// or a match the result is empty, and run_xtb_on then starts xtb locally.
std::optional<ClusterProfile> Velquin::chosen_profile() const
{
    const std::optional<QString> name = run_location->box()->profile_name();
    for (const ClusterProfile &profile : m_profiles) {
        if (name && profile.name == *name)
            return profile;
    }
    return std::nullopt;
}

void Velquin::list_followed_jobs()
{
    const QList<FollowedJob> jobs = jobs_to_fetch();
    if (jobs.isEmpty())
        return;
    output(u"仍在跟踪的集群作业（结果尚未取回）：\n"_s);
    // Held as a member so that a run or a fetch can reset it: destroying the sender ends its
    // connections, and late answers no longer land in the pane.
    m_job_states = std::make_unique<FollowedJobStates>(jobs);
    FollowedJobStates *states = m_job_states.get();
    QObject::connect(states, &FollowedJobStates::answered, states,
        [this](const FollowedJob &job, const QString &state) {
            output(u"  "_s + followed_job_title(job) + u"："_s + state + u'\n');
        });
    QObject::connect(states, &FollowedJobStates::all_answered, states, [this] {
        output(u"按“取回集群作业结果”可跟踪这些作业到结束，并把结果取回到输入文件的文件夹。\n"_s);
    });
    // Asked only after both signals are connected, so that no answer can be missed.
    states->ask();
}

QList<FollowedJob> Velquin::jobs_to_fetch() const
{
    ProgramSettings settings;
    QList<FollowedJob> jobs = load_followed_jobs(settings);
    const QStringList followed_here = m_runs.jobs_followed_here();
    // Jobs that m_runs already follows in this session are left out, matched by job folder;
    // otherwise they would be taken up twice.
    jobs.removeIf([&](const FollowedJob &job) { return followed_here.contains(job.job_folder); });
    return jobs;
}

void Velquin::fetch_cluster_jobs()
{
    const RunState state = m_runs.state();
    if (state != RunState::Idle && state != RunState::Stopping)
        return;
    m_job_states.reset();
    m_jobs_to_take_up = jobs_to_fetch();
    take_up_next_job();
}

void Velquin::take_up_next_job()
{
    if (m_jobs_to_take_up.isEmpty())
        return;
    // Taken off the list before it starts, so finish_run sees only what remains: with three jobs,
    // two are listed while the first is being fetched.
    const FollowedJob job = m_jobs_to_take_up.takeFirst();
    output(u"\n取回"_s + followed_job_title(job) + u"的结果\n"_s);
    status_label->setText(u"计算进行中..."_s);
    m_run_files = RunFiles(job.input_folder, {QString::fromLatin1(optimised_structure)});
    m_runs.take_up(job);
    update_run_button();
}

void Velquin::update_fetch_button()
{
    const RunState state = m_runs.state();
    fetch_button->setVisible(!jobs_to_fetch().isEmpty());
    // These are the same states that fetch_cluster_jobs accepts. update_run_button calls this
    // method, so both buttons follow the run state together.
    fetch_button->setEnabled(state == RunState::Idle || state == RunState::Stopping);
}
