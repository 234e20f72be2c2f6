#include "calc/run_results.h"
#include "calc/xtb_output_reader.h"
#include "calc/xtb_output_text.h"
#include "support/metatypes.h"
#include "support/recorded.h"
#include "support/registered_test.h"
#include "support/window_fixture.h"
#include "window/placement.h"
#include "window/results_panel.h"
#include "window/run_progress.h"
#include "window/verdict_words.h"

#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

// The files of the recorded runs in `fixture_folders`, as one run that wrote them all leaves
// them in `folder`.
RunResults results_in(const QString &folder, const QStringList &fixture_folders)
{
    const RunFiles snapshot(folder, run_result_files());
    for (const QString &fixture : fixture_folders) {
        for (const QString &name : QDir(recorded_path(fixture)).entryList(QDir::Files))
            write_file(folder + u'/' + name, recorded(fixture + u'/' + name));
    }
    return read_run_results(folder, snapshot);
}

} // namespace

class TestLayout : public QObject
{
    Q_OBJECT

private slots:
    void window_is_centred_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QPoint>("origin");
        QTest::newRow("exact fit") << QSize(900, 700) << QPoint(0, 0);
        QTest::newRow("odd sizes") << QSize(999, 799) << QPoint(49, 49);
        QTest::newRow("smaller screen") << QSize(800, 600) << QPoint(-50, -50);
        QTest::newRow("truncated toward zero") << QSize(799, 599) << QPoint(-50, -50);
        QTest::newRow("full hd") << QSize(1920, 1080) << QPoint(510, 190);
    }
    void window_is_centred()
    {
        QFETCH(QSize, screen);
        QFETCH(QPoint, origin);
        QCOMPARE(centred_origin(screen, QSize(900, 700)), origin);
    }

    void only_the_output_area_takes_extra_space()
    {
        WindowFixture window;
        window.root.resize(900, 700);
        window.root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.root));
        auto *left = window.widget<QWidget>("left_frame");
        auto *pane = window.widget<QWidget>("output_text");
        const QRect left_before = left->geometry();
        const QSize pane_before = pane->size();
        auto *run_button = window.widget<QWidget>("run_button");
        const int run_button_y = run_button->mapTo(&window.root, QPoint()).y();

        window.root.resize(1000, 800);
        QTRY_COMPARE(pane->width(), pane_before.width() + 100);
        QCOMPARE(left->width(), left_before.width());
        QCOMPARE(left->x(), left_before.x());
        QCOMPARE(pane->height(), pane_before.height() + 100);
        // The left column's editors stay at the top; the extra height is empty space below.
        QCOMPARE(run_button->mapTo(&window.root, QPoint()).y(), run_button_y);
    }

    void the_progress_of_a_run_keeps_the_window_as_it_is_data()
    {
        QTest::addColumn<XtbEvent>("event");
        QTest::newRow("optimisation") << XtbEvent(OptimisationCycle{123, -42.15, 0.000123456});
        QTest::newRow("hessian") << XtbEvent(HessianEstimate{1234.5});
    }

    void the_progress_of_a_run_keeps_the_window_as_it_is()
    {
        QFETCH(XtbEvent, event);
        WindowFixture window;
        window.root.resize(900, 700);
        window.root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.root));
        auto *left = window.widget<QWidget>("left_frame");
        const int left_width = left->width();
        auto *progress = window.widget<RunProgress>("run_progress");

        progress->begin();
        progress->on_event(OptimisationSetup{10000, 0.5e-5, 0.1e-2});
        progress->on_event(event);
        QTest::qWait(50);

        QCOMPARE(window.root.size(), QSize(900, 700));
        QCOMPARE(left->width(), left_width);
        // The whole text shows, on as many lines as it needs.
        auto *label = progress->findChild<QLabel *>();
        QVERIFY(label->text().size() > 20);
        QVERIFY(label->height() >= label->heightForWidth(label->width()));
    }

    // In a window as small as 700 × 500 every page of the results keeps its controls usable,
    // scrolls where there is no room, and never makes the window grow.
    void the_result_pages_fit_a_small_window()
    {
        WindowFixture window;
        window.root.resize(700, 500);
        window.root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.root));
        const QSize size = window.root.size();
        XtbOutputReader reader;
        reader.feed_text(xtb_output_text::pane_text(u"ohess_ammonia_planar.out"_s));
        const VerdictWords finished{u"计算完成"_s, {}, {}, u"计算完成"_s, {}};
        window.widget<ResultsPanel>("results")->show_result(finished, reader.result(),
            results_in(window.folder.path(), {u"ammonia_planar_ohess"_s, u"ethanol_opt"_s}));
        window.widget<QTabWidget>("result_tabs")->setCurrentIndex(1);
        auto *pages = window.widget<QTabWidget>("result_pages");

        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            QTest::qWait(50);
            QCOMPARE(window.root.size(), size);
        }
        // The whole summary's width shows; its rows wrap.
        QCOMPARE(window.widget<QScrollArea>("summary_area")->horizontalScrollBar()->maximum(), 0);
        // A slider to aim with, and the counter's whole text on as many lines as it needs.
        pages->setCurrentIndex(1);
        QTest::qWait(50);
        QVERIFY(window.widget<QSlider>("frame_slider")->width() >= 100);
        auto *counter = window.widget<QLabel>("frame_counter");
        QVERIFY(counter->text().endsWith(u" Eh"_s));
        QVERIFY(counter->height() >= counter->heightForWidth(counter->width()));
        QVERIFY(counter->geometry().right() <= counter->parentWidget()->width());
        // The modes, their motion and the spectrum scroll up and down, never sideways.
        pages->setCurrentIndex(2);
        QTest::qWait(50);
        auto *frequencies = window.root.findChild<QScrollArea *>(u"frequency_scroll"_s);
        QVERIFY(frequencies);
        QCOMPARE(frequencies->horizontalScrollBar()->maximum(), 0);
        QVERIFY(window.widget<QWidget>("mode_view")->width() >= 200);
    }

    // The settings column is as wide as its combo boxes; the run location row must fit in it.
    void the_run_location_row_keeps_the_settings_width()
    {
        WindowFixture window;
        QVERIFY(window.widget<QWidget>("run_location")->sizeHint().width()
            <= window.widget<QWidget>("method_combo")->sizeHint().width());
    }
};

VELQUIN_TEST(TestLayout)
#include "test_layout.moc"
