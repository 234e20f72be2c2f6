/*
 * Runs the installed xtb on a water molecule with the arguments of build_xtb_command, and checks
 * its exit code, its decoded text and the files it leaves. The structure is written once before
 * the tests, then each test builds settings, turns them into a command and passes that to run.
 * Output is decoded as it arrives, with the rest flushed after the process ends. The MD test also
 * writes an md.inp into the same folder first.
 */
#include "calc/md_input.h"
#include "calc/output_lines.h"
#include "calc/xtb_command.h"
#include "support/registered_test.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

// The real xtb, given the vectors this program builds, with its merged output streamed through
// the line decoder as the pipe delivers it.
class TestRealXtb : public QObject
{
    Q_OBJECT

private:
    // This is the working directory of each xtb process and is shared by the tests, so files from
    // one run are still there in the next.
    QTemporaryDir m_dir;

    XtbSettings water(const QString &task)
    {
        XtbSettings s;
        s.xyz_file = m_dir.filePath(u"water.xyz"_s);
        s.method = u"gfn2-xtb"_s;
        s.task = task;
        s.convergence = u"normal"_s;
        s.charge = u"0"_s;
        s.spin = u"1"_s;
        s.solvent = u"none"_s;
        return s;
    }

    struct Run
    {
        // Stays -1 after a timeout or a crash, so a comparison with 0 fails in both cases.
        int exit_code = -1;
        QString text;
    };

    Run run(const QStringList &arguments)
    {
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        process.setProcessChannelMode(QProcess::MergedChannels);
        OutputLineDecoder decoder;
        Run result;
        connect(&process, &QProcess::readyReadStandardOutput, this,
            [&] { result.text += decoder.take_lines(process.readAllStandardOutput()); });
        // The spy must exist before start, or an early finished signal could be missed.
        QSignalSpy finished(&process, &QProcess::finished);
        process.start(arguments.first(), arguments.mid(1));
        // The wait runs the event loop, which lets the lambda above collect output meanwhile. The
        // limit is 100 seconds.
        if (!finished.wait(100000))
            return result;
        // Bytes may still be buffered once the process has ended. They must go in before finish,
        // which gives up the last open line.
        result.text += decoder.take_lines(process.readAllStandardOutput());
        result.text += decoder.finish();
        // An exit code means something only after a normal exit, so a crash is mapped to -1.
        result.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return result;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QFile xyz(m_dir.filePath(u"water.xyz"_s));
        QVERIFY(xyz.open(QIODevice::WriteOnly));
        xyz.write("3\nwater\nO 0.000 0.000 0.117\nH 0.000 0.757 -0.467\nH 0.000 -0.757 -0.467\n");
    }

    void xtb_takes_every_group_of_options()
    {
        XtbSettings settings = water(u"opt"_s);
        // Taking one of water's ten electrons leaves an odd number, so spin changes from 1 to 2
        // along with the charge.
        settings.charge = u"1"_s;
        settings.spin = u"2"_s;
        settings.solvent = u"water"_s;
        settings.molden = true;
        settings.custom_params = u"--cycles 50"_s;
        const XtbCommand command = build_xtb_command(settings);
        QCOMPARE(command.end, CommandEnd::Complete);

        const Run result = run(command.arguments);

        QCOMPARE(result.exit_code, 0);
        // QProcess hands xtb its full path as its own name.
        QVERIFY(result.text.contains(u"xtb "_s + command.arguments.mid(1).join(u' ') + u"\n"_s));
        QVERIFY(result.text.contains(u"Solvation model:               ALPB"_s));
        QVERIFY(QFile::exists(m_dir.filePath(u"molden.input"_s)));
        QVERIFY(QFile::exists(m_dir.filePath(u"xtbopt.xyz"_s)));
        // xtb writes its units with Greek letters and its authors with umlauts.
        QVERIFY(result.text.contains(u"Eh/alpha"_s));
        QVERIFY(!result.text.contains(u"\u03B1"_s));
        QVERIFY(result.text.contains(u"Hölzer"_s));
        // A replacement character here would mean that a character cut between two reads was not
        // joined again.
        QVERIFY(!result.text.contains(u"\uFFFD"_s));
        QVERIFY(!result.text.contains(u'\r'));
        QVERIFY(result.text.endsWith(u'\n'));
    }

    void xtb_reads_the_gbk_md_input()
    {
        // The default group with a short time and an unusual temperature to find in the output.
        const QString md_text
            = u"$md\n"
              u"nvt= true # whether to enable hot bath\n"
              u"temp= 310.5 # unit: K\n"
              u"time= 0.1 # unit: ps\n"
              u"step= 4 # unit: fs\n"
              u"shake= 2 # whether to constrain the bond length；0-no，1-hydrogen，2-all\n"
              u"$end\n"_s;
        const XtbCommand command = build_xtb_command(water(u"md"_s));
        QCOMPARE(command.end, CommandEnd::Complete);
        // The file must be in place before xtb starts, in the folder that is its working
        // directory.
        QCOMPARE(write_md_input(m_dir.path(), md_text).error, QString());

        const Run result = run(command.arguments);

        QCOMPARE(result.exit_code, 0);
        // xtb prints 310.5 with two decimals. Finding it shows that the value came from the
        // written file, with its GBK signs after the "#".
        QVERIFY(result.text.contains(u"temperature /K     :  310.50"_s));
        QVERIFY(result.text.contains(u"MD time /ps        :    0.10"_s));
        QVERIFY(QFile::exists(m_dir.filePath(u"xtb.trj"_s)));
    }
};

VELQUIN_TEST(TestRealXtb)
#include "test_real_xtb.moc"
