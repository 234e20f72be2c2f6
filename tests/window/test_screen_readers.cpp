// What a screen reader learns of the results tab through Qt's accessibility interfaces: a name
// for every control, and buttons told apart by what they act on.
#include "support/recorded_results.h"
#include "support/registered_test.h"
#include "support/window_fixture.h"
#include "window/results_panel.h"

#include <QAccessible>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

// Every accessible element under `root`, the root included.
QList<QAccessibleInterface *> accessible_tree(QAccessibleInterface *root)
{
    QList<QAccessibleInterface *> found{root};
    for (int index = 0; index < root->childCount(); ++index) {
        if (QAccessibleInterface *child = root->child(index))
            found << accessible_tree(child);
    }
    return found;
}

QList<QAccessibleInterface *> accessible_tree(QWidget *widget)
{
    return accessible_tree(QAccessible::queryAccessibleInterface(widget));
}

// A window whose results tab shows an ohess of water: every page has its controls filled.
struct ReadResultsWindow : WindowFixture
{
    ReadResultsWindow()
    {
        root.show();
        auto *results = widget<ResultsPanel>("results");
        results->show_result(
            {u"计算完成"_s, {}, {}, u"计算完成"_s, {}}, {}, results_of(u"water_ohess"_s));
        widget<QTabWidget>("result_tabs")->setCurrentWidget(results);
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
    void every_control_of_the_results_has_a_name()
    {
        QFETCH(QString, page);
        ReadResultsWindow window;
        auto *pages = window.widget<QTabWidget>("result_pages");
        for (int index = 0; index < pages->count(); ++index) {
            if (pages->tabText(index) == page)
                pages->setCurrentIndex(index);
        }
        const QList<QAccessible::Role> controls{QAccessible::Button, QAccessible::SpinBox,
            QAccessible::ComboBox, QAccessible::Table, QAccessible::Slider, QAccessible::Chart,
            QAccessible::Graphic, QAccessible::Canvas};
        QStringList buttons;
        for (QAccessibleInterface *element : accessible_tree(pages->currentWidget())) {
            if (element->state().invisible || !controls.contains(element->role()))
                continue;
            const QString name = element->text(QAccessible::Name);
            const QObject *object = element->object();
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
};

VELQUIN_TEST(TestScreenReaders)
#include "test_screen_readers.moc"
