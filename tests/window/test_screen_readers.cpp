// What a screen reader learns of the results tab through Qt's accessibility interfaces: a name
// for every control, and buttons told apart by what they act on.
#include "support/recorded_results.h"
#include "support/registered_test.h"
#include "support/window_fixture.h"
#include "window/results_panel.h"

#include <QAccessible>
#include <QComboBox>
#include <QTabWidget>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// Every accessible element under `root`, the root included.
QList<QAccessibleInterface *> accessible_tree(QAccessibleInterface *root)
{
    // The root comes first, then each child followed by its own subtree. The root must not be
    // null, but a child may be, and is skipped.
    QList<QAccessibleInterface *> found{root};
    for (int index = 0; index < root->childCount(); ++index) {
        if (QAccessibleInterface *child = root->child(index))
            found << accessible_tree(child);
    }
    return found;
}

// Qt creates the interface on the first request and keeps it, so the callers never delete what
// they get.
QList<QAccessibleInterface *> accessible_tree(QWidget *widget)
{
    return accessible_tree(QAccessible::queryAccessibleInterface(widget));
}

// What a failure names an element by: its role, its name and the widget it stands for.
QString element_described(QAccessibleInterface *element)
{
    const QObject *object = element->object();
    // The role appears as its number. Name and object go in with a single arg call, so a percent
    // sign inside a name is not taken for a placeholder.
    return u"role %1 \"%2\" %3"_s.arg(element->role())
        .arg(element->text(QAccessible::Name),
            object ? QString::fromLatin1(object->metaObject()->className()) + u' '
                    + object->objectName()
                   : u"(an item of a view)"_s);
}

// A wrong tab text aborts the whole test program, so callers need no null check.
QWidget *tab_page_named(QTabWidget *tabs, const QString &text)
{
    for (int index = 0; index < tabs->count(); ++index) {
        if (tabs->tabText(index) == text)
            return tabs->widget(index);
    }
    qFatal("no page %s", qPrintable(text));
}

// A window whose results tab shows an ohess of water: every page has its controls filled. Its
// history holds two runs.
struct ReadResultsWindow : WindowFixture
{
    // Fills the history before the window is shown, then loads the recorded result and brings its
    // tab to the front. A test can therefore start reading at once.
    ReadResultsWindow()
    {
        {
            // The inner braces close this store before the window is shown and the results are
            // loaded.
            HistoryStore store(history());
            for (const auto &[file, formula] :
                {std::pair{u"water.xyz"_s, u"H2O"_s}, std::pair{u"ethanol.xyz"_s, u"C2H6O"_s}}) {
                RunRecord run;
                run.request.input_file = u"/runs/"_s + file;
                run.formula = formula;
                run.outcome = RunOutcome::Completed;
                run.started = QDateTime(QDate(2025, 3, 14), QTime(9, 26));
                run.ended = run.started.addSecs(10);
                store.record_start(run);
            }
        }
        // Elements of a window that is not shown all read as invisible, so the checks on
        // visibility need this.
        root.show();
        results()->show_result(
            {u"计算完成"_s, {}, {}, u"计算完成"_s, {}}, {}, results_of(u"water_ohess"_s));
        widget<QTabWidget>("result_tabs")->setCurrentWidget(results());
    }

    ResultsPanel *results() { return widget<ResultsPanel>("results"); }
    // Both tab widgets are reached this way: result_tabs holds the results and the history,
    // result_pages the pages inside the results.
    void show_page(const char *tabs, const QString &text)
    {
        auto *tab_widget = widget<QTabWidget>(tabs);
        tab_widget->setCurrentWidget(tab_page_named(tab_widget, text));
    }
    // The table interface belongs to Qt and is valid only as long as the table's accessible
    // object.
    QAccessibleTableInterface *modes_reader()
    {
        return QAccessible::queryAccessibleInterface(widget<QTableView>("modes_table"))
            ->tableInterface();
    }
};

} // namespace

class TestScreenReaders : public QObject
{
    Q_OBJECT

private slots:
    void every_control_of_the_results_has_a_name_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("概要") << u"概要"_s;
        QTest::newRow("结构") << u"结构"_s;
        QTest::newRow("频率") << u"频率"_s;
    }
    // Walks the accessible tree of one page and looks only at visible elements with a control's
    // role. Button names must also be unique within the page, since a reader hears the name
    // without seeing what stands beside it.
    void every_control_of_the_results_has_a_name()
    {
        QFETCH(QString, page);
        ReadResultsWindow window;
        auto *pages = window.widget<QTabWidget>("result_pages");
        for (int index = 0; index < pages->count(); ++index) {
            if (pages->tabText(index) == page)
                pages->setCurrentIndex(index);
        }
        // Roles left out here, such as plain text or panes, may go without a name.
        const QList<QAccessible::Role> controls{QAccessible::Button, QAccessible::SpinBox,
            QAccessible::ComboBox, QAccessible::Table, QAccessible::Slider, QAccessible::Chart,
            QAccessible::Graphic, QAccessible::Canvas};
        QStringList buttons;
        for (QAccessibleInterface *element : accessible_tree(pages->currentWidget())) {
            if (element->state().invisible || !controls.contains(element->role()))
                continue;
            const QString name = element->text(QAccessible::Name);
            const QObject *object = element->object();
            // The message gives the class and object name, because an element without a name
            // cannot be found by its name.
            QVERIFY2(!name.isEmpty(),
                qPrintable(u"a control without a name: "_s
                    + (object ? QString::fromLatin1(object->metaObject()->className()) : QString())
                    + u' ' + (object ? object->objectName() : QString())));
            if (element->role() == QAccessible::Button) {
                QVERIFY2(!buttons.contains(name), qPrintable(u"two buttons named "_s + name));
                buttons << name;
            }
        }
    }

    // Pairs a widget's object name, which the code uses, with the name a reader hears.
    void the_views_are_named_by_what_they_show_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("name");
        QTest::newRow("structure") << u"structure_view"_s << u"分子结构"_s;
        QTest::newRow("mode motion") << u"mode_view"_s << u"振动模式结构"_s;
        QTest::newRow("modes table") << u"modes_table"_s << u"振动模式"_s;
        QTest::newRow("trajectory slider") << u"frame_slider"_s << u"轨迹帧"_s;
    }
    void the_views_are_named_by_what_they_show()
    {
        QFETCH(QString, object);
        ReadResultsWindow window;
        auto *widget = window.widget<QWidget>(object.toLatin1().constData());
        QTEST(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name), "name");
    }

    // A page behind another is not on screen, nor is anything on it: the cells, headers and
    // corner button of its tables and the items of its lists included.
    void every_element_of_a_page_behind_reads_as_hidden_data()
    {
        QTest::addColumn<QString>("tabs");
        QTest::addColumn<QString>("behind");
        QTest::addColumn<QString>("front");
        // Roles that must turn up on the hidden page. Without them, a tree with no cells or list
        // items would pass, as nothing in it could read as showing.
        QTest::addColumn<QList<QAccessible::Role>>("items"); // that the page's views hold
        QTest::newRow("频率 behind 概要")
            << u"result_pages"_s << u"频率"_s << u"概要"_s
            << QList{QAccessible::Cell, QAccessible::Pane, QAccessible::ListItem};
        QTest::newRow("历史 behind 结果") << u"result_tabs"_s << u"历史"_s << u"结果"_s
                                          << QList{QAccessible::Cell, QAccessible::Pane};
    }
    void every_element_of_a_page_behind_reads_as_hidden()
    {
        QFETCH(QString, tabs);
        QFETCH(QString, behind);
        QFETCH(QString, front);
        QFETCH(QList<QAccessible::Role>, items);
        ReadResultsWindow window;
        // Kept in a variable because the calls below take a plain C string, which must stay valid
        // while they use it.
        const QByteArray tabs_name = tabs.toLatin1();
        // Shown once first, so that its views have laid out their rows on screen.
        window.show_page(tabs_name, behind);
        window.show_page(tabs_name, front);

        QList<QAccessible::Role> seen;
        QStringList showing;
        for (QAccessibleInterface *element :
            accessible_tree(tab_page_named(window.widget<QTabWidget>(tabs_name), behind))) {
            // Roles are gathered from every element, hidden or not; only those that still read as
            // visible are failures.
            seen << element->role();
            if (!element->state().invisible)
                showing << element_described(element);
        }
        // All offending elements are collected first, so one failure lists them together.
        QVERIFY2(showing.isEmpty(), qPrintable(u"reads as showing: "_s + showing.join(u"; "_s)));
        for (QAccessible::Role role : items)
            QVERIFY2(seen.contains(role), qPrintable(u"no element of role %1"_s.arg(role)));
    }

    // The modes' page in front: the table reads as Qt reads it, its rows in sight shown, and a
    // reader's choices and the keys select the mode that swings.
    void the_modes_in_front_show_and_answer()
    {
        // Each selection is made by a different route, through the reader, the keyboard or a
        // cell's action, and is then checked in the reader's selected rows. The captions show that
        // the moving mode follows.
        ReadResultsWindow window;
        window.show_page("result_pages", u"频率"_s);
        auto *table = window.widget<QTableView>("modes_table");
        QAccessibleTableInterface *reader = window.modes_reader();
        const QLabel *mode_caption = window.widget<QLabel>("mode_caption");
        const auto caption = [mode_caption] { return mode_caption->text(); };
        QVERIFY(!reader->cellAt(0, 0)->state().invisible);

        QVERIFY(reader->selectRow(1));
        QCOMPARE(reader->selectedRows(), QList{1});
        QVERIFY(reader->cellAt(1, 0)->state().selected);
        // Row n is captioned as mode n + 7, so row 1 is mode 8. Water has nine modes, and the
        // first six move or turn the molecule as a whole.
        QVERIFY2(caption().startsWith(u"模式 8："_s), qPrintable(caption()));

        // Puts the selection back to row 0, so that the two Down keys lead to rows 1 and 2.
        table->selectRow(0);
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(reader->selectedRows(), QList{1});
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(reader->selectedRows(), QList{2});
        QVERIFY2(caption().startsWith(u"模式 9："_s), qPrintable(caption()));

        // The action goes to a single cell in column 1, yet the whole of row 0 must end up
        // selected in place of row 2.
        reader->cellAt(0, 1)->actionInterface()->doAction(
            QAccessibleActionInterface::toggleAction());
        QCOMPARE(reader->selectedRows(), QList{0});
        QVERIFY2(caption().startsWith(u"模式 7："_s), qPrintable(caption()));
    }

    // The line shapes are on screen only while their list is open.
    void the_line_shapes_show_while_their_list_is_open()
    {
        ReadResultsWindow window;
        window.show_page("result_pages", u"频率"_s);
        QComboBox *shape = nullptr;
        // The box is found by its accessible name, the one a reader hears; if no box has it, the
        // check after the loop fails.
        for (auto *box : window.root.findChildren<QComboBox *>()) {
            if (box->accessibleName() == u"线型"_s)
                shape = box;
        }
        QVERIFY(shape);
        // The first accessible child of a combo box is its list, which exists even while the popup
        // is closed.
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(shape)->child(0);
        // One flag for each item, true if it is on screen, so a comparison checks the number of
        // items as well.
        const auto shown = [list] {
            QList<bool> items;
            for (int index = 0; index < list->childCount(); ++index)
                items << !list->child(index)->state().invisible;
            return items;
        };
        QCOMPARE(shown(), QList({false, false}));
        shape->showPopup();
        // Opening and closing the popup may take a moment, so both are waited for.
        QTRY_COMPARE(shown(), QList({true, true}));
        shape->hidePopup();
        QTRY_COMPARE(shown(), QList({false, false}));
    }

    // What Qt tells a table's reader when its model changes: the cells a change takes away are
    // given up with their handles, the others kept.
    void a_changed_table_renews_its_cells_data()
    {
        // An empty name leaves the table as it is, and only the event claims a change.
        QTest::addColumn<QString>("results"); // shown before the change, if any
        QTest::addColumn<int>("change"); // QAccessibleTableModelChangeEvent::ModelChangeType
        QTest::addColumn<bool>("kept");
        QTest::newRow("same modes, their data changed")
            << QString() << int(QAccessibleTableModelChangeEvent::DataChanged) << true;
        QTest::newRow("another run's modes")
            << u"ammonia_planar_ohess"_s << int(QAccessibleTableModelChangeEvent::ModelReset)
            << false;
    }
    void a_changed_table_renews_its_cells()
    {
        QFETCH(QString, results);
        QFETCH(int, change);
        QFETCH(bool, kept);
        ReadResultsWindow window;
        window.show_page("result_pages", u"频率"_s);
        auto *table = window.widget<QTableView>("modes_table");
        QAccessibleTableInterface *reader = window.modes_reader();
        // Asking for the id registers the cell with Qt. The id is kept instead of the pointer
        // because a reset deletes the cell, and a pointer to it could no longer be used.
        const QAccessible::Id before = QAccessible::uniqueId(reader->cellAt(0, 0));
        // The new modes are loaded before the event is sent, as a model change is reported after
        // it has happened.
        if (!results.isEmpty())
            window.results()->show_result(
                {u"计算完成"_s, {}, {}, u"计算完成"_s, {}}, {}, results_of(results));

        QAccessibleTableModelChangeEvent event(
            table, QAccessibleTableModelChangeEvent::ModelChangeType(change));
        reader->modelChange(&event);

        // Looking up an id whose cell was given up yields null. For changed data the old cell must
        // still be found.
        QCOMPARE(QAccessible::accessibleInterface(before) != nullptr, kept);
        QAccessibleInterface *cell = reader->cellAt(0, 0);
        // After a reset the same position gets a new cell with another id; otherwise it is the
        // very same one.
        QCOMPARE(QAccessible::uniqueId(cell) == before, kept);
        // Kept or new, the cell must read what the model holds now, not the text of the earlier
        // modes.
        QCOMPARE(cell->text(QAccessible::Name), table->model()->index(0, 0).data().toString());
    }
};

VELQUIN_TEST(TestScreenReaders)
#include "test_screen_readers.moc"
