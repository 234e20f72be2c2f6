/*
 * Tests cluster profiles and followed jobs as the user meets them: first the profile dialog and
 * the run location box alone, then whole windows. Scripted dialogs answer in the user's place and
 * record what they were asked, so the answers must be queued before the action that asks. Results
 * are read from the widgets and also from the history on disk. Tests about a later session or a
 * second window give the same settings and data folders to two fixtures. Old settings are written
 * after the settings folder is chosen and before the window opens.
 */
#include "cluster/program_settings.h"
#include "support/registered_test.h"
#include "support/scripted_dialogs.h"
#include "support/stored_jobs.h"
#include "support/window_fixture.h"
#include "window/cluster_profile_dialog.h"
#include "window/run_location_box.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace Qt::StringLiterals;

namespace {

// Finds a child by object name and type, at any depth. A wrong name ends the program at once, so
// callers use the pointer without checking it; the widget still belongs to its parent.
template <typename Widget> Widget *find(QWidget &parent, const char *name)
{
    auto *widget = parent.findChild<Widget *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

void fill(QWidget &parent, const char *name, const QString &text)
{
    find<QLineEdit>(parent, name)->setText(text);
}

// Clicks the real button instead of calling accept(), so that the dialog's own checks run and may
// refuse.
void press_ok(QDialog &dialog)
{
    find<QDialogButtonBox>(dialog, "buttons")->button(QDialogButtonBox::Ok)->click();
}

// Sets the name and the login and leaves the rest at its defaults. Two calls with one name give
// equal profiles, which the comparisons below rely on.
ClusterProfile profile_named(const QString &name)
{
    ClusterProfile profile;
    profile.name = name;
    profile.login = u"me@login.example.org"_s;
    return profile;
}

// The entries in the order shown; the tests expect the one for this machine first, then the
// profiles.
QStringList locations(WindowFixture &window)
{
    QStringList texts;
    auto *box = window.widget<RunLocationBox>("run_location_box");
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Opens the history anew at each call, so it gives what has been written to disk, not what the
// window holds in memory.
QList<ClusterProfile> stored_profiles(const WindowFixture &window)
{
    return HistoryStore(window.history()).profiles().value;
}

} // namespace

class TestClusterWindow : public QObject
{
    Q_OBJECT

private slots:
    // The text fields get values that differ from each other, as do the numbers, so two fields
    // mixed up on the way would show in the comparison.
    void profile_typed_into_the_dialog()
    {
        ScriptedDialogs dialogs;
        ClusterProfileDialog dialog(dialogs, {u"other"_s});
        // Shown without exec(), so the test goes on at once, fills the fields itself and reads the
        // result after OK.
        dialog.show();
        fill(dialog, "name_edit", u"课题组"_s);
        fill(dialog, "login_edit", u"me@login.example.org"_s);
        find<QSpinBox>(dialog, "port_spin")->setValue(2222);
        fill(dialog, "remote_folder_edit", u"velquin jobs"_s);
        fill(dialog, "partition_edit", u"short"_s);
        fill(dialog, "time_limit_edit", u"1:00:00"_s);
        find<QSpinBox>(dialog, "cpus_spin")->setValue(4);
        find<QSpinBox>(dialog, "array_task_limit_spin")->setValue(10);
        fill(dialog, "memory_edit", u"4G"_s);
        fill(dialog, "account_edit", u"chem"_s);
        fill(dialog, "extra_options_edit", u"--qos=low"_s);
        find<QPlainTextEdit>(dialog, "setup_lines_text")->setPlainText(u"module load xtb"_s);
        press_ok(dialog);

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialogs.boxes.isEmpty());
        ClusterProfile expected;
        expected.name = u"课题组"_s;
        expected.login = u"me@login.example.org"_s;
        expected.port = 2222;
        expected.remote_folder = u"velquin jobs"_s;
        expected.partition = u"short"_s;
        expected.time_limit = u"1:00:00"_s;
        expected.cpus_per_task = 4;
        expected.array_task_limit = 10;
        expected.memory = u"4G"_s;
        expected.account = u"chem"_s;
        expected.extra_options = u"--qos=low"_s;
        expected.setup_lines = u"module load xtb"_s;
        // Compares the whole profile, so a field that the dialog forgot to pass on fails here too.
        QCOMPARE(dialog.profile(), expected);
    }

    void a_profile_shown_comes_back_unchanged()
    {
        ScriptedDialogs dialogs;
        ClusterProfileDialog dialog(dialogs, {});
        ClusterProfile profile;
        profile.name = u"here"_s;
        profile.local_login = true;
        profile.remote_folder = u"/scratch/me"_s;
        // Two lines with a line break at the end: the text must come back neither joined nor
        // trimmed.
        profile.setup_lines = u"module load xtb\nexport OMP_STACKSIZE=4G\n"_s;
        dialog.set_profile(profile);
        // Read without pressing OK, so this is about the fields alone and not about the checks on
        // them.
        QCOMPARE(dialog.profile(), profile);
        // No address to give when this machine is the login node.
        QVERIFY(!find<QLineEdit>(dialog, "login_edit")->isEnabled());
        QVERIFY(!find<QSpinBox>(dialog, "port_spin")->isEnabled());
        // The profile had ticked the box, so this click unticks it and the address can be typed
        // again.
        find<QCheckBox>(dialog, "local_login_check")->click();
        QVERIFY(find<QLineEdit>(dialog, "login_edit")->isEnabled());
    }

    // Each row breaks a single rule and keeps the others, so the message shows which check
    // refused. The row "name taken" relies on the test giving "other" to the dialog as a name in
    // use.
    void ok_refused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("problem");
        QTest::newRow("no name") << QString() << u"me@h"_s << QString() << u"请填写配置名称。"_s;
        QTest::newRow("name taken")
            << u"other"_s << u"me@h"_s << QString() << u"已有同名的集群配置。"_s;
        QTest::newRow("no login") << u"a"_s << QString() << QString()
                                  << u"请填写登录节点（user@host）。"_s;
        // The quote before x is opened and never closed, so the text cannot be split into
        // arguments.
        QTest::newRow("unsplittable options")
            << u"a"_s << u"me@h"_s << u"--comment=\"x"_s
            << u"其他 sbatch 选项无法拆分（引号没有配对，或以反斜杠结尾）。"_s;
    }

    void ok_refused()
    {
        QFETCH(QString, name);
        QFETCH(QString, login);
        QFETCH(QString, extra);
        QFETCH(QString, problem);
        ScriptedDialogs dialogs;
        ClusterProfileDialog dialog(dialogs, {u"other"_s});
        dialog.show();
        fill(dialog, "name_edit", name);
        fill(dialog, "login_edit", login);
        fill(dialog, "extra_options_edit", extra);
        press_ok(dialog);

        // The refused dialog stays open with what was typed, so the user can correct it.
        QVERIFY(dialog.isVisible());
        // Exactly one warning, for the first and only rule broken.
        QCOMPARE(dialogs.boxes.size(), 1);
        QCOMPARE(dialogs.boxes.first().kind, Dialogs::Box::Warning);
        QCOMPARE(dialogs.boxes.first().text, problem);
    }

    // The box alone, without a window. An empty profile name stands for this machine, and a name
    // for the profile to run with.
    void run_location_follows_the_profiles()
    {
        RunLocationBox box;
        QCOMPARE(box.currentText(), u"本机"_s);
        QCOMPARE(box.profile_name(), std::nullopt);

        box.set_profiles({u"a"_s, u"本机"_s});
        // This machine's entry at index 0 and the two profiles at 1 and 2.
        QCOMPARE(box.count(), 3);
        QCOMPARE(box.profile_name(), std::nullopt);
        // A profile may bear the name of this machine's entry and still be told apart.
        box.choose(u"本机"_s);
        // Two entries now read the same, at 0 and at 2. Choosing a profile must land on 2; a
        // search by text from the top would stop at 0 and the run would stay on this machine.
        QCOMPARE(box.currentIndex(), 2);
        QCOMPARE(box.profile_name(), std::optional<QString>(u"本机"_s));

        // The list is replaced, but the chosen profile is still in it, so the choice stays.
        box.set_profiles({u"b"_s, u"本机"_s});
        QCOMPARE(box.profile_name(), std::optional<QString>(u"本机"_s));
        // Now the chosen profile is gone. The box falls back to this machine and does not slip to
        // b, which would send the run to a cluster nobody chose.
        box.set_profiles({u"b"_s});
        QCOMPARE(box.currentIndex(), 0);
        QCOMPARE(box.profile_name(), std::nullopt);
        // A name that is not in the list leaves this machine chosen.
        box.choose(u"gone"_s);
        QCOMPARE(box.currentIndex(), 0);
    }

    void profiles_set_up_from_the_window_are_kept()
    {
        // The folders are declared outside the block, so they outlive the first window and the
        // second finds what it stored.
        QTemporaryDir settings;
        QTemporaryDir data;
        {
            WindowFixture window(settings.path(), data.path());
            auto *box = window.widget<RunLocationBox>("run_location_box");
            auto *edit = window.widget<QAction>("edit_profile_action");
            auto *remove = window.widget<QAction>("delete_profile_action");
            QCOMPARE(locations(window), QStringList{u"本机"_s});
            // This machine is chosen, and it has no profile to edit or delete.
            QVERIFY(!edit->isEnabled() && !remove->isEnabled());

            // One answer for each dialog in turn: a profile, a cancel, another profile.
            window.dialogs.profile_answers << profile_named(u"课题组"_s) << std::nullopt
                                           << profile_named(u"other"_s);
            window.widget<QAction>("new_profile_action")->trigger();
            // A cancelled dialog changes nothing.
            window.widget<QAction>("new_profile_action")->trigger();
            window.widget<QAction>("new_profile_action")->trigger();
            QCOMPARE(window.dialogs.profile_requests.size(), 3);
            // A new profile starts from the defaults, not from the profile chosen at the time.
            QCOMPARE(window.dialogs.profile_requests[0].shown, ClusterProfile());
            // The third dialog knows of one name in use, since the cancelled second one stored
            // nothing.
            QCOMPARE(window.dialogs.profile_requests[2].taken_names, QStringList{u"课题组"_s});
            QCOMPARE(locations(window), (QStringList{u"本机"_s, u"课题组"_s, u"other"_s}));
            // The new profile is where the next run goes.
            QCOMPARE(box->profile_name(), std::optional<QString>(u"other"_s));
            QVERIFY(edit->isEnabled() && remove->isEnabled());

            box->choose(u"课题组"_s);
            ClusterProfile renamed = profile_named(u"课题组 GPU"_s);
            renamed.partition = u"gpu"_s;
            window.dialogs.profile_answers << renamed;
            edit->trigger();
            // Requests 0 to 2 came from the new profiles, so 3 is the edit; it must open with the
            // chosen profile's values.
            QCOMPARE(window.dialogs.profile_requests[3].shown, profile_named(u"课题组"_s));
            // Its own name is no other profile's.
            QCOMPARE(window.dialogs.profile_requests[3].taken_names, QStringList{u"other"_s});
            // The choice follows the profile to its new name instead of falling back to this
            // machine.
            QCOMPARE(box->profile_name(), std::optional<QString>(u"课题组 GPU"_s));

            box->choose(u"other"_s);
            remove->trigger();
            QCOMPARE(locations(window), (QStringList{u"本机"_s, u"课题组 GPU"_s}));
            // The deleted profile was the chosen one, so the next run is back on this machine.
            QCOMPARE(box->profile_name(), std::nullopt);
            // One profile is left: the renamed one took the place of the old and was not added
            // beside it.
            QCOMPARE(stored_profiles(window), QList<ClusterProfile>{renamed});
            QVERIFY(window.dialogs.boxes.isEmpty());
        }
        // The next session has them, and still starts on this machine.
        WindowFixture again(settings.path(), data.path());
        QCOMPARE(locations(again), (QStringList{u"本机"_s, u"课题组 GPU"_s}));
        QCOMPARE(again.widget<RunLocationBox>("run_location_box")->profile_name(), std::nullopt);
        // With no job followed there is nothing to fetch. isVisibleTo tells whether the button
        // would show if root did, so the check does not need root on the screen.
        QVERIFY(!again.widget<QPushButton>("fetch_button")->isVisibleTo(&again.root));
        QCOMPARE(again.pane(), QString());
    }

    // A job left by an earlier session whose folder has gone: listed, offered, tried, and kept,
    // since only the user can tell whether the folder comes back; the user can drop it.
    void a_followed_job_whose_folder_is_gone()
    {
        QTemporaryDir settings;
        QTemporaryDir input;
        // Must come before ProgramSettings is used below, or the job would be written to the
        // user's own settings.
        use_settings_folder(settings);
        FollowedJob job;
        job.profile.name = u"here"_s;
        // With this machine as the login node the job folder is looked for on the local disk, so
        // the test needs no cluster. The folder named below is never created.
        job.profile.local_login = true;
        job.job_id = u"41"_s;
        job.job_folder = input.filePath(u"velquin-20250304-050607-0000abcd"_s);
        job.input_folder = input.path();
        job.uploaded = QStringList{u"water.xyz"_s};
        {
            ProgramSettings stored;
            add_followed_job(stored, job);
        }
        // Taken over from the settings file by the window's history.
        WindowFixture window(settings.path());
        // The input file's path is shown with the system's separators, while the job folder
        // appears just as it was stored.
        const QString listed
            = u"仍在跟踪的集群作业（结果尚未取回）：\n  作业 41（here，%1）：无法查询："
              u"作业文件夹不存在：%2\n"_s.arg(
                  QDir::toNativeSeparators(input.filePath(u"water.xyz"_s)), job.job_folder);
        // Waited for, because the line holds the answer to a query about the job and not only the
        // stored job itself.
        QTRY_VERIFY2(window.pane().startsWith(listed), qPrintable(window.pane()));
        QTRY_VERIFY(window.pane().endsWith(u"按“取回集群作业结果”可跟踪这些作业到结束，并把结果"
                                           u"取回到输入文件的文件夹。\n按“不再跟踪…”可把一个作业从"
                                           u"列表中去掉，集群上的文件不会被删除。\n"_s));
        auto *fetch = window.widget<QPushButton>("fetch_button");
        QVERIFY(fetch->isVisibleTo(&window.root) && fetch->isEnabled());

        fetch->click();
        // The fetch goes on after the click returns; its outcome can be read once the session is
        // idle again.
        QTRY_VERIFY(window.velquin->session().state() == RunState::Idle);
        QCOMPARE(window.dialogs.boxes.size(), 1);
        QCOMPARE(
            window.dialogs.boxes[0].text, u"计算失败：\n作业文件夹不存在："_s + job.job_folder);
        QCOMPARE(window.status(), u"计算失败"_s);
        // A failed fetch must not cost the user the job: it stays in the history, and the button
        // stays for another try.
        QCOMPARE(followed_jobs_in(window.history()), QList<FollowedJob>{job});
        QVERIFY(fetch->isVisibleTo(&window.root));

        // Dropped only once the user confirms; one job needs no choosing.
        auto *unfollow = window.widget<QPushButton>("unfollow_button");
        QVERIFY(unfollow->isVisibleTo(&window.root) && unfollow->isEnabled());
        const QString title = u"作业 41（here，%1）"_s.arg(
            QDir::toNativeSeparators(input.filePath(u"water.xyz"_s)));
        // The first click is answered with no and the second with yes, so the same button is seen
        // both to keep the job and to drop it.
        window.dialogs.confirm_answers = {false, true};
        unfollow->click();
        QCOMPARE(followed_jobs_in(window.history()), QList<FollowedJob>{job});
        unfollow->click();
        // With a single job no list is shown; both clicks went straight to the question.
        QVERIFY(window.dialogs.choices.isEmpty());
        QCOMPARE(window.dialogs.confirmations.size(), 2);
        QCOMPARE(window.dialogs.confirmations[1].text,
            u"不再跟踪%1？\n集群上的作业和文件夹 here：%2 不会被删除，作业若仍在运行会照常运行到"
            u"结束；只是 Velquin 不再取回它的结果。"_s.arg(title, job.job_folder));
        // The list in the history is empty now, so a later session would not offer the job again.
        QCOMPARE(followed_jobs_in(window.history()), QList<FollowedJob>());
        QVERIFY(window.pane().endsWith(
            u"已不再跟踪%1；集群上的文件夹 here：%2 未作改动。\n"_s.arg(title, job.job_folder)));
        // Both buttons go with the last followed job, as there is nothing left to fetch or drop.
        QTRY_VERIFY(!fetch->isVisibleTo(&window.root) && !unfollow->isVisibleTo(&window.root));
    }

    // Of several followed jobs, the one chosen is dropped and no other; a cancelled choice
    // drops none.
    void drops_the_chosen_job_only()
    {
        QTemporaryDir settings;
        QTemporaryDir input;
        use_settings_folder(settings);
        QList<FollowedJob> jobs;
        // The jobs differ in id and folder only, and they are stored in this order, so 51 has
        // index 0 and 52 index 1 in the list the user chooses from.
        for (const QString &id : {u"51"_s, u"52"_s}) {
            FollowedJob job;
            job.profile.name = u"here"_s;
            job.profile.local_login = true;
            job.job_id = id;
            job.job_folder = input.filePath(u"velquin-job-"_s + id);
            job.input_folder = input.path();
            job.uploaded = QStringList{u"water.xyz"_s};
            jobs << job;
            ProgramSettings stored;
            add_followed_job(stored, job);
        }
        WindowFixture window(settings.path());
        auto *unfollow = window.widget<QPushButton>("unfollow_button");
        QTRY_VERIFY(unfollow->isVisibleTo(&window.root));

        // The first choice is cancelled, the second takes index 1, which is job 52.
        window.dialogs.choice_answers = {std::nullopt, 1};
        // One answer is enough for two clicks, as a cancelled choice does not get as far as the
        // question.
        window.dialogs.confirm_answers = {true};
        unfollow->click();
        QCOMPARE(followed_jobs_in(window.history()), jobs);
        unfollow->click();
        QCOMPARE(window.dialogs.choices.size(), 2);
        QCOMPARE(window.dialogs.choices[1].entries.size(), 2);
        QVERIFY(window.dialogs.choices[1].entries[1].startsWith(u"作业 52（here，"_s));
        // Job 51 stays as it was, which shows that the index chosen and the job dropped belong
        // together.
        QCOMPARE(followed_jobs_in(window.history()), QList<FollowedJob>{jobs[0]});
        QVERIFY(unfollow->isVisibleTo(&window.root));
    }

    // The settings file's profiles become the history's once; a profile removed afterwards
    // stays removed, though the settings file still holds it.
    void profiles_of_the_settings_file_are_taken_over_once()
    {
        QTemporaryDir settings;
        QTemporaryDir data;
        use_settings_folder(settings);
        {
            // Writes the profile the way an earlier session left it, in a block of its own so that
            // the object is gone before the window reads the settings.
            ProgramSettings stored;
            save_cluster_profiles(stored, {profile_named(u"旧配置"_s)});
        }
        {
            // Data folder shared with the second window below: the removal is kept in the history
            // there, and with a fresh history the second start would prove nothing.
            WindowFixture window(settings.path(), data.path());
            QCOMPARE(locations(window), (QStringList{u"本机"_s, u"旧配置"_s}));
            window.widget<RunLocationBox>("run_location_box")->choose(u"旧配置"_s);
            window.widget<QAction>("delete_profile_action")->trigger();
        }
        WindowFixture again(settings.path(), data.path());
        QCOMPARE(locations(again), QStringList{u"本机"_s});
        QVERIFY(again.dialogs.boxes.isEmpty());
    }

    // Two windows change profiles at once: each change is its own, and each window sees the
    // other's.
    void two_windows_keep_each_others_profiles()
    {
        QTemporaryDir settings;
        QTemporaryDir data;
        WindowFixture first(settings.path(), data.path());
        // Both windows are open before the first change, so each has to learn of the other's
        // changes while it runs.
        WindowFixture second(settings.path(), data.path());
        first.dialogs.profile_answers << profile_named(u"A"_s);
        first.widget<QAction>("new_profile_action")->trigger();
        second.dialogs.profile_answers << profile_named(u"B"_s);
        second.widget<QAction>("new_profile_action")->trigger();
        ClusterProfile edited = profile_named(u"A"_s);
        edited.partition = u"short"_s;
        // Works only if the second window has already seen A, which the first one made. Otherwise
        // the box would stay on this machine and there would be no profile to edit.
        second.widget<RunLocationBox>("run_location_box")->choose(u"A"_s);
        second.dialogs.profile_answers << edited;
        second.widget<QAction>("edit_profile_action")->trigger();

        // A carries the second window's edit and B is still there: saving one profile must not
        // write back an older copy of the whole list.
        QCOMPARE(stored_profiles(first), (QList<ClusterProfile>{edited, profile_named(u"B"_s)}));
        // The first window did not make the last changes and may show them a little later, so this
        // is waited for; the second made them itself and is compared at once.
        QTRY_COMPARE(locations(first), (QStringList{u"本机"_s, u"A"_s, u"B"_s}));
        QCOMPARE(locations(second), (QStringList{u"本机"_s, u"A"_s, u"B"_s}));
        QVERIFY(first.dialogs.boxes.isEmpty() && second.dialogs.boxes.isEmpty());
    }
};

VELQUIN_TEST(TestClusterWindow)
#include "test_cluster_window.moc"
