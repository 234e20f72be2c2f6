/*
 * Checks the cluster code that can be tested without a cluster: profiles and followed jobs kept in
 * an INI file, the message for an unusable profile, the translation of a ClusterProfile into
 * sbatch options, a remote path and ssh arguments, and the reading of ssh's failures. Apart from
 * the restart test, each test is a pair: the _data function fills a table, and Qt Test calls the
 * function of the same name once per row, where QFETCH reads the columns by name. Most rows start
 * from full_profile() and alter only the fields they are about.
 */
#include "cluster/cluster_profile.h"
#include "cluster/followed_jobs.h"
#include "cluster/ssh_job_host.h"
#include "support/files.h"
#include "support/full_profile.h"
#include "support/registered_test.h"

#include <QSettings>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

class TestClusterProfile : public QObject
{
    Q_OBJECT

private slots:
    void profiles_and_followed_jobs_survive_a_restart()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(u"velquin.ini"_s);
        ClusterProfile here;
        here.name = u"here"_s;
        here.local_login = true;
        const FollowedJob job{full_profile(), u"42"_s, u"velquin/velquin-x"_s, u"/data/水"_s,
            {u"water.xyz"_s, u"md.inp"_s}};
        {
            // The QSettings destructor writes pending changes out, so the end of this block stands
            // for closing the program and the object made after it for the next start.
            QSettings settings(file, QSettings::IniFormat);
            save_cluster_profiles(settings, {full_profile(), here});
            add_followed_job(settings, job);
            // The second job has no uploaded files, so an empty list has to survive the round trip
            // too.
            add_followed_job(
                settings, FollowedJob{here, u"43"_s, u"/tmp/velquin-y"_s, u"/d"_s, {}});
        }
        QSettings settings(file, QSettings::IniFormat);
        QCOMPARE(load_cluster_profiles(settings), (QList<ClusterProfile>{full_profile(), here}));
        QList<FollowedJob> jobs = load_followed_jobs(settings);
        QCOMPARE(jobs.size(), 2);
        QCOMPARE(jobs.first(), job);
        // A followed job is identified by its job folder, not by its Slurm id, which a job may not
        // have yet.
        remove_followed_job(settings, u"/tmp/velquin-y"_s);
        QCOMPARE(load_followed_jobs(settings), QList<FollowedJob>{job});
        // Saving fewer profiles leaves none of the old ones behind.
        save_cluster_profiles(settings, {here});
        QCOMPARE(load_cluster_profiles(settings), QList<ClusterProfile>{here});
    }

    void problems_data()
    {
        QTest::addColumn<ClusterProfile>("profile");
        QTest::addColumn<QString>("problem");
        ClusterProfile p = full_profile();
        // An empty problem text means that the profile can be used.
        QTest::newRow("usable") << p << QString();
        // A name of blanks only counts as missing.
        p.name = u"  "_s;
        QTest::newRow("no name") << p << u"请填写配置名称。"_s;
        p = full_profile();
        p.login.clear();
        QTest::newRow("no login") << p << u"请填写登录节点（user@host）。"_s;
        // Builds on the emptied login of the row above: with local_login set there is no node to
        // log in to, so the same profile has no problem.
        p.local_login = true;
        QTest::newRow("no login needed here") << p << QString();
        p = full_profile();
        // ssh would read a login that begins with - as an option, and ProxyCommand names a command
        // to run on this machine. The value also holds a space, so it breaks both rules that the
        // message names.
        p.login = u"-oProxyCommand=touch x"_s;
        QTest::newRow("login like an option") << p << u"登录节点不能以 - 开头，也不能含空白。"_s;
        p = full_profile();
        p.extra_options = u"--comment='open"_s;
        QTest::newRow("unsplittable options")
            << p << u"其他 sbatch 选项无法拆分（引号没有配对，或以反斜杠结尾）。"_s;
    }

    void problems()
    {
        QFETCH(ClusterProfile, profile);
        QFETCH(QString, problem);
        QCOMPARE(profile_problem(profile), problem);
    }

    void sbatch_options_data()
    {
        QTest::addColumn<ClusterProfile>("profile");
        QTest::addColumn<QStringList>("options");
        // The lists are compared element by element, so the order counts. The last option holds a
        // space and still has to be a single element.
        QTest::newRow("everything")
            << full_profile()
            << QStringList{u"--partition=short"_s, u"--time=2:00:00"_s, u"--cpus-per-task=4"_s,
                   u"--mem=8G"_s, u"--account=chem"_s, u"--qos=low"_s, u"--comment=a b"_s};
        // A field that is not set adds no option at all, rather than an empty one such as
        // --partition=, which leaves the choice to Slurm.
        QTest::newRow("Slurm's defaults") << ClusterProfile() << QStringList();
    }

    void sbatch_options()
    {
        QFETCH(ClusterProfile, profile);
        QFETCH(QStringList, options);
        // Inside the class the plain name means this slot, which takes no argument; the leading ::
        // reaches the function under test.
        QCOMPARE(::sbatch_options(profile), options);
    }

    void remote_folder_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("path");
        QTest::newRow("below home") << u"velquin"_s << u"velquin"_s;
        // Both the ~/ prefix and the trailing slash go: ~/jobs/ becomes jobs, a path relative to
        // the home folder.
        QTest::newRow("tilde") << u"~/jobs/"_s << u"jobs"_s;
        QTest::newRow("home") << u"~"_s << QString();
        QTest::newRow("absolute") << u"/scratch/me/"_s << u"/scratch/me"_s;
    }

    void remote_folder()
    {
        QFETCH(QString, given);
        QFETCH(QString, path);
        ClusterProfile profile;
        profile.remote_folder = given;
        QCOMPARE(remote_folder_path(profile), path);
    }

    void ssh_arguments_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<QStringList>("tail");
        // The -- ends ssh's options, so that nothing after it is taken for one, and sh -s makes
        // the remote shell read its script from standard input.
        QTest::newRow("port given") << 2222
                                    << QStringList{u"-p"_s, u"2222"_s, u"--"_s,
                                           u"me@login.example.org"_s, u"sh"_s, u"-s"_s};
        // Port 0 stands for no port given: -p is left out, and ssh falls back on its own
        // configuration.
        QTest::newRow("port from ssh's configuration")
            << 0 << QStringList{u"--"_s, u"me@login.example.org"_s, u"sh"_s, u"-s"_s};
    }

    void ssh_arguments()
    {
        QFETCH(int, port);
        QFETCH(QStringList, tail);
        ClusterProfile profile = full_profile();
        profile.port = port;
        const QStringList arguments = ::ssh_arguments(profile, u"/run/user/1/velquin-ssh"_s);
        // With BatchMode ssh fails instead of asking for a password or passphrase that nobody
        // could type in.
        QCOMPARE(arguments.mid(0, 2), (QStringList{u"-o"_s, u"BatchMode=yes"_s}));
        QCOMPARE(arguments.mid(arguments.size() - tail.size()), tail);
#ifndef Q_OS_WIN
        // The %C has to arrive unexpanded: ssh itself replaces it with a hash that differs per
        // connection.
        QVERIFY(arguments.contains(u"ControlPath=/run/user/1/velquin-ssh/%C"_s));
#endif
    }

    void ssh_failures_data()
    {
        QTest::addColumn<int>("exit_code");
        QTest::addColumn<QByteArray>("error_output");
        QTest::addColumn<QString>("failure");
        // Only a node that did not answer is worth trying again; a refused key stays refused.
        QTest::addColumn<bool>("unreachable");
        // ssh's own words, recorded from OpenSSH 9.2.
        const QByteArray refused
            = read_all(QStringLiteral(VELQUIN_FIXTURES "/slurm/ssh_key_refused.txt"));
        const QByteArray unreachable
            = read_all(QStringLiteral(VELQUIN_FIXTURES "/slurm/ssh_connection_refused.txt"));
        const QByteArray unknown_host
            = read_all(QStringLiteral(VELQUIN_FIXTURES "/slurm/ssh_host_key_unknown.txt"));
        // ssh exits with 255 for errors of its own, whatever they are, so the rows with 255 can be
        // told apart only by the error output.
        QTest::newRow("key refused") << 255 << refused
                                     << u"登录节点 me@h 拒绝了登录（密钥未被接受）：\n"_s
                + QString::fromUtf8(refused).trimmed()
                                     << false;
        QTest::newRow("unreachable")
            << 255 << unreachable
            << u"无法连接登录节点 me@h：\n"_s + QString::fromUtf8(unreachable).trimmed() << true;
        QTest::newRow("unknown host key") << 255 << unknown_host
                                          << u"登录节点 me@h 的主机密钥未通过检查：\n"_s
                + QString::fromUtf8(unknown_host).trimmed()
                                          << false;
        // ssh ends its lines with CR LF: shown as lines, not with a blank line between each.
        const QByteArray changed
            = read_all(QStringLiteral(VELQUIN_FIXTURES "/slurm/ssh_host_key_changed.txt"));
        QTest::newRow("changed host key, many lines") << 255 << changed
                                                      << u"登录节点 me@h 的主机密钥未通过检查：\n"_s
                + QString::fromUtf8(changed).replace(u"\r\n"_s, u"\n"_s).trimmed()
                                                      << false;
        // ssh passes the remote command's status through, so 4 is the script's result. There is
        // error output, yet no ssh failure to report.
        QTest::newRow("the remote script's own status")
            << 4 << QByteArray("sbatch: error") << QString() << false;
    }

    void ssh_failures()
    {
        QFETCH(int, exit_code);
        QFETCH(QByteArray, error_output);
        QFETCH(QString, failure);
        CapturedRun run;
        run.exit_code = exit_code;
        run.error_output = error_output;
        const SshFailure said = ssh_failure(u"me@h"_s, run);
        QCOMPARE(said.text, failure);
        // QTEST compares with the named column of the current row, which is why this one is not
        // fetched above.
        QTEST(said.unreachable, "unreachable");
        QVERIFY(!said.text.contains(u'\r'));
    }
};

VELQUIN_TEST(TestClusterProfile)
#include "test_cluster_profile.moc"
