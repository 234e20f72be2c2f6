/*
 * Checks the environment that xtb_environment prepares for a run, given the user's variables and
 * the path of the program. The test builds a small install tree in a temporary directory,
 * optionally reaches the program through a link, and looks at the result. XTBPATH and
 * OMP_STACKSIZE are filled in where the user has not set them, and PATH must come through
 * unchanged.
 */
#include "calc/xtb_environment.h"
#include "support/files.h"
#include "support/registered_test.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

class TestXtbEnvironment : public QObject
{
    Q_OBJECT

private slots:
    void environment_data()
    {
        QTest::addColumn<QString>("user_xtbpath"); // empty: not set
        QTest::addColumn<QString>("user_stack");
        QTest::addColumn<bool>("parameters_shipped");
        QTest::addColumn<bool>("through_a_link");
        QTest::addColumn<QString>("xtbpath"); // "<share>" stands for the install's share/xtb
        QTest::addColumn<QString>("stack");

        QTest::newRow("stock install") << ""
                                       << "" << true << false << "<share>"
                                       << "4G";
        // The share directory lies beside the real program, not beside the link, so the link has
        // to be resolved first.
        QTest::newRow("xtb on the search path is a link") << ""
                                                          << "" << true << true << "<share>"
                                                          << "4G";
        // The share/xtb directory exists in this row too; without the parameter file in it,
        // XTBPATH must stay unset.
        QTest::newRow("no parameters beside the program") << ""
                                                          << "" << false << false << ""
                                                          << "4G";
        // Parameters are shipped here as well, so the row shows that the user's value wins over a
        // usable default.
        QTest::newRow("the user's own values stay") << "/opt/params"
                                                    << "512M" << true << false << "/opt/params"
                                                    << "512M";
    }
    void environment()
    {
        QFETCH(QString, user_xtbpath);
        QFETCH(QString, user_stack);
        QFETCH(bool, parameters_shipped);
        QFETCH(bool, through_a_link);
        QFETCH(QString, xtbpath);
        QFETCH(QString, stack);

        // <prefix>/bin/xtb and <prefix>/share/xtb; the search path may name a link elsewhere.
        QTemporaryDir root;
        const QDir prefix(root.filePath(u"prefix"_s));
        QVERIFY(QDir().mkpath(prefix.filePath(u"bin"_s)));
        QVERIFY(QDir().mkpath(prefix.filePath(u"share/xtb"_s)));
        QVERIFY(write_file(prefix.filePath(u"bin/xtb"_s), "program"));
        if (parameters_shipped)
            QVERIFY(write_file(prefix.filePath(u"share/xtb/param_gfn0-xtb.txt"_s), "parameters"));
        QString program = prefix.filePath(u"bin/xtb"_s);
        if (through_a_link) {
            QVERIFY(QDir().mkpath(root.filePath(u"links"_s)));
            // From here on the program is known by its link, and links/ has no share directory
            // near it.
            QVERIFY(QFile::link(program, root.filePath(u"links/xtb"_s)));
            program = root.filePath(u"links/xtb"_s);
        }

        QProcessEnvironment user;
        user.insert(u"PATH"_s, u"/usr/bin"_s);
        // An empty column means the variable is absent, which differs from inserting it with an
        // empty value.
        if (!user_xtbpath.isEmpty())
            user.insert(u"XTBPATH"_s, user_xtbpath);
        if (!user_stack.isEmpty())
            user.insert(u"OMP_STACKSIZE"_s, user_stack);

        const QProcessEnvironment result = xtb_environment(user, program);

        // The temporary directory may itself be reached through a link, so the expected path is
        // made canonical before it is compared with a resolved one.
        const QString share = QDir::toNativeSeparators(
            QFileInfo(prefix.filePath(u"share/xtb"_s)).canonicalFilePath());
        QCOMPARE(result.value(u"XTBPATH"_s), QString(xtbpath).replace(u"<share>"_s, share));
        // value returns an empty string for a missing variable too, so contains is needed to tell
        // unset from empty.
        QCOMPARE(result.contains(u"XTBPATH"_s), !xtbpath.isEmpty());
        QCOMPARE(result.value(u"OMP_STACKSIZE"_s), stack);
        QCOMPARE(result.value(u"PATH"_s), u"/usr/bin"_s);
    }
};

VELQUIN_TEST(TestXtbEnvironment)
#include "test_xtb_environment.moc"
