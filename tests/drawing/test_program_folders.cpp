/*
 * Checks where the program puts its molecules folder and where it finds its drawing page, using
 * real folders on disk. The tree is rebuilt before each test and data row, so a row describes only
 * what it adds: files that block a path, or "templates" folders that mark a drawing page. The
 * tests then pass absolute paths to the free functions and compare the answer, and for the
 * molecules folder also what is on disk afterwards.
 */
#include "drawing/program_folders.h"
#include "support/files.h"
#include "support/registered_test.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

// Folders under one temporary folder: the program's in "program", the user's data folder in
// "data/velquin" (missing until used).
class TestProgramFolders : public QObject
{
    Q_OBJECT

    QTemporaryDir m_top;

    // An empty name gives a null string, not the temporary folder itself, so a row's "" can stand
    // for having no user data folder.
    QString at(const QString &relative) const
    {
        return relative.isEmpty() ? QString() : QDir(m_top.path()).filePath(relative);
    }

    // Puts a plain file at each path, after making its parent folders, so that no folder can be
    // made there. A failing QVERIFY leaves only this helper; the calling test runs on, already
    // marked as failed.
    void block(const QStringList &paths)
    {
        for (const QString &path : paths) {
            QDir(m_top.path()).mkpath(QFileInfo(at(path)).path());
            QVERIFY(write_file(at(path), "a file where a folder should be"));
        }
    }

private slots:
    // Qt Test calls this before each test function and each data row. The temporary folder itself
    // is removed too, and mkpath() makes it again on the way to "program".
    void init()
    {
        QDir(m_top.path()).removeRecursively();
        QDir().mkpath(at(u"program"_s));
    }

    void molecules_folder_data()
    {
        QTest::addColumn<QStringList>("blocked");
        QTest::addColumn<QString>("user_data");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<QStringList>("pages"); // folders that hold the drawing page
        QTest::newRow("beside a writable program") << QStringList{} << "data/velquin"
                                                   << "program/molecules" << true << QStringList{};
        QTest::newRow("program folder blocked")
            << QStringList{"program/molecules"} << "data/velquin"
            << "data/velquin/molecules" << true << QStringList{};
        // With no place left, the path in the user's data folder is still reported, but as not
        // ready.
        QTest::newRow("both blocked")
            << QStringList{"program/molecules", "data/velquin/molecules"} << "data/velquin"
            << "data/velquin/molecules" << false << QStringList{};
        QTest::newRow("no user data folder") << QStringList{"program/molecules"} << ""
                                             << "program/molecules" << false << QStringList{};
        // The installed program, root's included, made /usr/bin/molecules.
        QTest::newRow("installed tree")
            << QStringList{} << "data/velquin"
            << "data/velquin/molecules" << true << QStringList{"share/velquin"};
        // A page beside the program marks a build folder, and the next row shows that it outweighs
        // an installed tree.
        QTest::newRow("build folder") << QStringList{} << "data/velquin"
                                      << "program/molecules" << true << QStringList{"program"};
        QTest::newRow("build folder beside an installed tree")
            << QStringList{} << "data/velquin"
            << "program/molecules" << true << QStringList{"program", "share/velquin"};
    }
    void molecules_folder()
    {
        QFETCH(QStringList, blocked);
        QFETCH(QString, user_data);
        QFETCH(QString, path);
        QFETCH(bool, ready);
        QFETCH(QStringList, pages);
        block(blocked);
        for (const QString &page : pages)
            QDir().mkpath(at(page + u"/templates"_s));
        // The leading :: is needed, since this slot has the same name and hides the free function.
        const MoleculesFolder folder = ::molecules_folder({at(u"program"_s), at(user_data)});
        QCOMPARE(folder.path, at(path));
        QCOMPARE(folder.ready, ready);
        // Ready has to mean that the folder exists; in the blocked rows a plain file stands at
        // that path, so isDir() is false.
        QCOMPARE(QFileInfo(folder.path).isDir(), ready);
        if (!path.startsWith(u"program/"_s)) // and nothing was made beside the program
            QVERIFY(!QFileInfo(at(u"program/molecules"_s)).isDir());
    }

    void an_existing_folder_is_used_as_it_is()
    {
        const QString beside = at(u"program/molecules"_s);
        QDir().mkpath(beside);
        QVERIFY(write_file(beside + u"/molecule_1.xyz"_s, "1\n\nH 0 0 0\n"));
        const MoleculesFolder folder
            = ::molecules_folder({at(u"program"_s), at(u"data/velquin"_s)});
        QCOMPARE(folder.path, beside);
        // The test of writing leaves nothing behind.
        QCOMPARE(QDir(beside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{u"molecule_1.xyz"_s});
    }

    void a_molecules_folder_that_refuses_files_is_passed_over()
    {
        const QString beside = at(u"program/molecules"_s);
        QDir().mkpath(beside);
        // Without the write permission the folder can be listed and entered, but no file can be
        // made in it.
        QFile::setPermissions(beside, QFile::ReadOwner | QFile::ExeOwner);
        if (write_file(beside + u"/probe"_s, "x"))
            QSKIP("folder permissions do not bind this user (root)");
        const MoleculesFolder folder
            = ::molecules_folder({at(u"program"_s), at(u"data/velquin"_s)});
        // Restored before the comparisons, because a failing one returns at once and would leave
        // the folder read-only.
        QFile::setPermissions(beside, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(folder.path, at(u"data/velquin/molecules"_s));
        QVERIFY(folder.ready);
    }

    void resource_folder_data()
    {
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QString>("expected");
        QTest::newRow("beside the program") << QStringList{"usr/bin"} << "usr/bin";
        QTest::newRow("installed tree") << QStringList{"usr/share/velquin"} << "usr/share/velquin";
        QTest::newRow("both: beside first")
            << QStringList{"usr/bin", "usr/share/velquin"} << "usr/bin";
        // With no page at all, the program's own folder is still the answer, not an empty path.
        QTest::newRow("nowhere: beside") << QStringList{} << "usr/bin";
    }
    void resource_folder()
    {
        QFETCH(QStringList, pages);
        QFETCH(QString, expected);
        QDir().mkpath(at(u"usr/bin"_s));
        for (const QString &page : pages)
            QDir().mkpath(at(page + u"/templates"_s));
        QCOMPARE(::resource_folder(at(u"usr/bin"_s)), at(expected));
    }
};

VELQUIN_TEST(TestProgramFolders)
#include "test_program_folders.moc"
