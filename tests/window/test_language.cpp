/*
 * Checks which language the program takes from the system or the menu, and that its window and
 * dialogs read and fit in that language. LanguageTranslators goes in first, then the widgets and
 * sentences are made, so their words come in the row's language. The helpers collect texts from a
 * widget tree, from models and charts, and from the functions that word notes, verdicts and
 * exports. They return lists of findings, so that a failure prints all the offending texts or
 * widgets together. A recorded calculation fills the results, and xtb is not run for it.
 */
#include "calc/xtb_output_reader.h"
#include "calc/xtb_output_text.h"
#include "cluster/program_settings.h"
#include "support/recorded_results.h"
#include "support/registered_test.h"
#include "support/window_fixture.h"
#include "window/batch_words.h"
#include "window/cluster_profile_dialog.h"
#include "window/conformer_dialog.h"
#include "window/history_words.h"
#include "window/language.h"
#include "window/results_panel.h"
#include "window/session_words.h"
#include "window/verdict_words.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QChartView>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QValueAxis>
#include <csignal>

using namespace Qt::StringLiterals;

namespace {

// A Chinese character or a full-width punctuation mark.
bool has_chinese(const QString &text)
{
    // The regular expression, not the compiler, reads the \x{...} ranges. The full-width colon
    // U+FF1A falls in the last one, while the middle dot U+00B7 is in none and passes as English.
    static const QRegularExpression chinese(
        u"[\\x{3000}-\\x{303f}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"_s);
    return chinese.match(text).hasMatch();
}

// Reads headers and cells, each with its tooltip, and the cells' screen reader texts as well. The
// indexes have no parent, so only top-level rows are read.
QStringList model_texts(const QAbstractItemModel *model)
{
    QStringList texts;
    // A view that has not been given a model returns null from model().
    if (!model)
        return texts;
    for (int column = 0; column < model->columnCount(); ++column)
        texts << model->headerData(column, Qt::Horizontal).toString()
              << model->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            texts << index.data().toString() << index.data(Qt::ToolTipRole).toString()
                  << index.data(Qt::AccessibleTextRole).toString();
        }
    }
    return texts;
}

// Every text that `widget` shows or gives a screen reader, one widget's worth.
QStringList texts_of(QWidget *widget)
{
    QStringList texts{widget->toolTip(), widget->accessibleName(), widget->accessibleDescription(),
        widget->whatsThis(), widget->statusTip()};
    // A child widget's window title is not shown anywhere as such, so only real windows add
    // theirs.
    if (widget->isWindow())
        texts << widget->windowTitle();
    if (auto *label = qobject_cast<QLabel *>(widget))
        texts << label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        texts << button->text();
    if (auto *group = qobject_cast<QGroupBox *>(widget))
        texts << group->title();
    if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
        for (int tab = 0; tab < tabs->count(); ++tab)
            texts << tabs->tabText(tab) << tabs->tabToolTip(tab);
    }
    // Takes the unchosen items too, which the widget shows only once its list is open.
    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        for (int item = 0; item < combo->count(); ++item)
            texts << combo->itemText(item);
    }
    if (auto *entry = qobject_cast<QLineEdit *>(widget))
        texts << entry->text() << entry->placeholderText();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget))
        texts << spin->specialValueText();
    // Prefix and suffix are not in QAbstractSpinBox; the two number classes declare them
    // separately, hence the two casts.
    if (auto *spin = qobject_cast<QSpinBox *>(widget))
        texts << spin->prefix() << spin->suffix();
    if (auto *spin = qobject_cast<QDoubleSpinBox *>(widget))
        texts << spin->prefix() << spin->suffix();
    if (auto *text = qobject_cast<QPlainTextEdit *>(widget))
        texts << text->toPlainText() << text->placeholderText();
    if (auto *view = qobject_cast<QAbstractItemView *>(widget))
        texts << model_texts(view->model());
    // A chart's title, axes and series are drawn in a graphics scene and are not child widgets, so
    // findChildren would not reach their texts.
    if (auto *chart = qobject_cast<QChartView *>(widget)) {
        texts << chart->chart()->title();
        for (const QAbstractAxis *axis : chart->chart()->axes())
            texts << axis->titleText();
        for (const QAbstractSeries *series : chart->chart()->series())
            texts << series->name();
    }
    // Menu entries are actions, not widgets, and are read through the menu that holds them.
    for (const QAction *action : widget->actions())
        texts << action->text() << action->toolTip();
    return texts;
}

// The texts with a Chinese character in them under `root`, each with the widget's class and
// name. The language menu names both languages on purpose.
QStringList chinese_texts(QWidget *root)
{
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    // findChildren leaves out the widget it is called on, and a dialog's own title would go unread
    // without this.
    widgets.prepend(root);
    QStringList found;
    for (QWidget *widget : std::as_const(widgets)) {
        // The language menu's title is an action of the menu bar as well, so skipping the menu
        // alone would still report it.
        if (qobject_cast<QMenuBar *>(widget) || widget->objectName() == u"language_menu"_s)
            continue;
        for (const QString &text : texts_of(widget)) {
            if (has_chinese(text)) {
                // The three values go in with one arg call, so a text that itself holds a mark
                // such as %1 is not filled in again.
                found << u"%1 %2: %3"_s.arg(QString::fromLatin1(widget->metaObject()->className()),
                    widget->objectName(), text);
            }
        }
    }
    return found;
}

// Shown widgets that stick out of the window, and buttons and one-line labels narrower than
// their text.
QStringList cut_off_widgets(QWidget *root)
{
    QStringList found;
    const QRect window = root->rect();
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        // Widgets on a tab that is not current count as hidden, so the caller has to turn to each
        // tab and call again. Child windows have a place of their own on the screen and are not
        // measured against this one.
        if (!widget->isVisibleTo(root) || widget->isWindow())
            continue;
        const QString name = u"%1 %2"_s.arg(
            QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
        // Brings the widget's place into the root's coordinates, since pos() counts from the
        // direct parent. QRect::right() is left + width - 1: in a root 900 wide the edge is 899,
        // and a widget at 100 that is 800 wide just fits.
        const QRect place(widget->mapTo(root, QPoint()), widget->size());
        // Scrolled contents may be larger than what shows of them.
        const bool scrolled = widget->parentWidget()
            && widget->parentWidget()->objectName() == u"qt_scrollarea_viewport"_s;
        if (!scrolled && place.right() > window.right())
            found << name + u" sticks out of the window"_s;
        auto *label = qobject_cast<QLabel *>(widget);
        // A wrapped label may rightly be narrower than its size hint, and an empty or picture
        // label has no text to lose.
        const bool one_line_label
            = label && !label->wordWrap() && !label->text().isEmpty() && label->pixmap().isNull();
        if ((qobject_cast<QPushButton *>(widget) || qobject_cast<QCheckBox *>(widget)
                || one_line_label)
            && widget->width() < widget->sizeHint().width()) {
            // The two widths tell how many pixels are lacking, as in "80 < 95".
            found << name
                    + u" is cut off: %1 < %2"_s.arg(widget->width())
                          .arg(widget->sizeHint().width());
        }
    }
    return found;
}

// Every sentence the pane, the status and the boxes get from the session's notes, the verdicts,
// the export and the history, for each kind of each; the run bar's status texts also apart.
struct Sentences
{
    // Holds the statuses too, so a check of these alone covers both lists.
    QStringList texts;
    QStringList statuses;
};

// Words are made at the time of the call, so the translators of the wanted language must already
// be in place. The loops cast numbers from 0 up to a named last kind: a kind added after that one
// is left out until the bound is moved.
Sentences sentences()
{
    QStringList texts;
    QStringList statuses;
    // Not all notes open a box, so its title and text are added only when there is one.
    const auto add_note = [&](const NoteWords &words) {
        texts << words.pane;
        statuses << words.status;
        if (words.box)
            texts << words.box->title << words.box->text;
    };
    using Kind = SessionNote::Kind;
    for (int kind = 0; kind <= int(Kind::NothingToStop); ++kind) {
        SessionNote note{Kind(kind), u"x"_s};
        note.input_problem = InputProblem::Missing;
        // This kind is worded from a refusal, which the note here lacks; the next loop makes one
        // for each kind of refusal.
        if (Kind(kind) != Kind::StructureRefused)
            add_note(note_words(note));
    }
    for (int kind = 0; kind <= int(StructureRefusal::Kind::MultiplicityParity); ++kind) {
        SessionNote note{Kind::StructureRefused, u"x"_s, true};
        note.refusal = StructureRefusal{StructureRefusal::Kind(kind), u"x.xyz"_s, u"x"_s, 2};
        add_note(note_words(note));
    }
    for (const InputProblem problem :
        {InputProblem::Missing, InputProblem::NotAFile, InputProblem::NotReadable})
        texts << input_problem_words(problem, u"x.xyz"_s);
    // One result with all the troubles at once, so that the verdicts below have notes to word.
    // add_verdict holds it by reference, so it is filled before the first call.
    XtbResult result;
    result.optimisation = XtbResult::Optimisation::NotConverged;
    result.imaginary_count = 2;
    result.fatal_error = u"x"_s;
    for (int kind = 0; kind <= int(XtbWarning::Kind::ThermostatMissed); ++kind)
        result.warnings << XtbWarning{XtbWarning::Kind(kind), u"x"_s};
    const auto add_verdict = [&](const RunVerdict &verdict) {
        const VerdictWords words = verdict_words(verdict, result);
        texts << words.headline << words.notes << words.pane << words.export_note;
        statuses << words.status;
    };
    for (int outcome = 0; outcome <= int(RunVerdict::Outcome::OutOfReach); ++outcome)
        add_verdict({RunVerdict::Outcome(outcome), {RunEnd::Kind::Exited, 1}});
    // The negative codes are signal numbers negated, so SIGSEGV, 11 on Linux, comes as -11. The
    // last, -99, matches no signal there and asks for the words of an unknown one.
    for (const int exit_code : {127, -SIGSEGV, -SIGABRT, -SIGFPE, -SIGILL, -SIGTERM, -SIGINT, -99})
        add_verdict({RunVerdict::Outcome::Failed, {RunEnd::Kind::Exited, exit_code}});
    // The first three are job states as Slurm names them; X stands for one that has no words of
    // its own.
    for (const QString &state : {u"TIMEOUT"_s, u"CANCELLED"_s, u"OUT_OF_MEMORY"_s, u"X"_s}) {
        add_verdict({RunVerdict::Outcome::Failed, {RunEnd::Kind::Failed, 0, false, u"x"_s, state}});
    }
    for (int kind = 0; kind <= int(ExportOutcome::Kind::NotText); ++kind)
        texts << export_words({ExportOutcome::Kind(kind), u"mol"_s, {}, true});
    for (int outcome = 0; outcome <= int(RunOutcome::OutOfReach); ++outcome)
        texts << outcome_words(RunOutcome(outcome));
    for (int state = 0; state <= int(BatchEntry::State::Stopped); ++state)
        texts << batch_state_words(BatchEntry::State(state));
    // A note or verdict may leave the status empty, and several share one. Dropping these spares
    // the window test a wait for the same text twice.
    statuses.removeAll(QString());
    statuses.removeDuplicates();
    return {texts + statuses, statuses};
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the rows first, and its namesake then runs once for each row.
class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    void system_language_data()
    {
        QTest::addColumn<QString>("ui_language");
        QTest::addColumn<Language>("language");
        // The language and country may be joined by an underscore or a hyphen, and the country may
        // be absent.
        QTest::newRow("en_US") << u"en_US"_s << Language::English;
        QTest::newRow("en-GB") << u"en-GB"_s << Language::English;
        QTest::newRow("en") << u"en"_s << Language::English;
        QTest::newRow("zh_CN") << u"zh_CN"_s << Language::Chinese;
        QTest::newRow("zh-Hans-CN") << u"zh-Hans-CN"_s << Language::Chinese;
        // From here on, a language that is neither English nor Chinese, a bare locale such as C,
        // or no name at all gives Chinese.
        QTest::newRow("de_DE") << u"de_DE"_s << Language::Chinese;
        QTest::newRow("C") << u"C"_s << Language::Chinese;
        QTest::newRow("POSIX") << u"POSIX"_s << Language::Chinese;
        QTest::newRow("none") << QString() << Language::Chinese;
        QTest::newRow("Greek, not English") << u"el_GR"_s << Language::Chinese;
    }
    void system_language()
    {
        QFETCH(QString, ui_language);
        QFETCH(Language, language);
        // The slot has the same name as the function under test and hides it inside the class, so
        // the leading :: is needed.
        QCOMPARE(::system_language(ui_language), language);
    }

    // The menu keeps the choice for the next start, which then prefers it to the system's.
    void the_menu_keeps_the_choice()
    {
        WindowFixture window;
        QVERIFY(window.velquin->ready());
        auto *menu = window.widget<QMenu>("language_menu");
        QCOMPARE(menu->title(), u"语言 / Language"_s);
        const QList<QAction *> actions = menu->actions();
        // The loop below picks the actions by these places: 0 is Chinese, 1 is English.
        QCOMPARE(actions.value(0)->text(), u"中文"_s);
        QCOMPARE(actions.value(1)->text(), u"English"_s);
        QCOMPARE(actions.last()->text(), u"重新启动 Velquin 后生效"_s);

        // The two rounds expect different answers, so a choice that is not written down fails one
        // of them, whatever was stored before.
        for (const Language language : {Language::English, Language::Chinese}) {
            actions.value(language == Language::English ? 1 : 0)->trigger();
            // Newly made settings show that the choice reached the store and is not merely held by
            // the menu.
            QCOMPARE(stored_language(ProgramSettings()), language);
            QCOMPARE(chosen_language(), language);
        }
    }

    // The run bar's and the tabs' texts, which guides and scripts name, and a window that keeps
    // its size with every text whole.
    void the_window_in_each_language_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QStringList>("texts"); // run, stop, then the three tabs
        QTest::addColumn<QString>("qt_cancel"); // Qt's own button text
        QTest::newRow("Chinese") << Language::Chinese
                                 << QStringList{u"运行计算"_s, u"停止计算"_s, u"计算输出"_s,
                                        u"结果"_s, u"历史"_s}
                                 << u"取消"_s;
        QTest::newRow("English") << Language::English
                                 << QStringList{u"Run calculation"_s, u"Stop calculation"_s,
                                        u"Output"_s, u"Results"_s, u"History"_s}
                                 << u"Cancel"_s;
    }
    void the_window_in_each_language()
    {
        QFETCH(Language, language);
        QFETCH(QStringList, texts);
        QFETCH(QString, qt_cancel);
        // Comes before the window, which sets its texts while it is built, and outlives it.
        const LanguageTranslators translators(language);
        QVERIFY(translators.complete());
        // This text is from Qt's own catalogue, so it shows that Qt's translation is loaded
        // besides the program's.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), qt_cancel);
        WindowFixture window;
        QVERIFY(window.velquin->ready());
        auto *run = window.widget<QPushButton>("run_button");
        QCOMPARE(run->text(), texts[0]);
        auto *tabs = window.widget<QTabWidget>("result_tabs");
        // mid(2) skips the two button texts and leaves the three tab titles.
        QCOMPARE((QStringList{tabs->tabText(0), tabs->tabText(1), tabs->tabText(2)}), texts.mid(2));
        window.root.resize(900, 700);
        window.root.show();
        // Layouts settle once the window is really shown; before that the widths measured below
        // would mean nothing.
        QVERIFY(QTest::qWaitForWindowExposed(&window.root));
        show_finished_run(window);

        // A greater minimum would push the window beyond the 900 pixels it is tested at.
        QVERIFY(window.root.minimumSizeHint().width() <= 900);
        auto *pages = window.widget<QTabWidget>("result_pages");
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            // Only tab 1 holds the result pages, so the others get one look each: three tabs with,
            // say, four pages make 1 + 4 + 1 = 6 looks.
            for (int page = 0; page < (tab == 1 ? pages->count() : 1); ++page) {
                pages->setCurrentIndex(page);
                // Lets the event loop lay out the page just turned to before it is measured.
                QTest::qWait(20);
                // A page too wide may stretch the window instead of being cut off, which the check
                // for cut widgets alone would miss.
                QCOMPARE(window.root.size(), QSize(900, 700));
                const QStringList cut = cut_off_widgets(&window.root);
                QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
            }
        }
        auto *bar = window.widget<RunBar>("run_bar");
        // Puts the bar in its running state without starting a run. The same button then reads as
        // the stop button.
        bar->show_state(RunState::Running);
        QCOMPARE(run->text(), texts[1]);
        // The run bar's status never widens the window or loses its end.
        for (const QString &status : sentences().statuses) {
            bar->set_status(status);
            QTest::qWait(10);
            QVERIFY2(window.root.size() == QSize(900, 700), qPrintable(status));
            const QStringList cut = cut_off_widgets(&window.root);
            QVERIFY2(cut.isEmpty(), qPrintable(status + u": "_s + cut.join(u'\n')));
        }
    }

    // Every window and dialog, and the results of a run, without a Chinese character in
    // English.
    void english_everywhere()
    {
        const LanguageTranslators translators(Language::English);
        QVERIFY(translators.complete());
        WindowFixture window;
        QVERIFY(window.velquin->ready());
        // Filled before the search, so that the result tables and charts have texts to read. The
        // search takes hidden widgets too, and no tab needs turning.
        show_finished_run(window);
        QStringList found = chinese_texts(&window.root);
        // The dialogs are made here and are not under the window's root, so each is searched on
        // its own.
        ClusterProfileDialog profile(window.dialogs, {});
        found << chinese_texts(&profile);
        ConformerDialog conformers;
        found << chinese_texts(&conformers);
        // The list's type is spelled out because the two pointers differ in type and a plain
        // braced list could not be deduced.
        for (QDialog *dialog : std::initializer_list<QDialog *>{&profile, &conformers}) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            found << cut_off_widgets(dialog);
        }
        // Covers sentences that this one finished run does not bring up. The range is a member of
        // the returned value, which keeps that value alive through the loop.
        for (const QString &text : sentences().texts) {
            if (has_chinese(text))
                found << text;
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

private:
    // The results of a recorded optimisation with frequencies, as the window shows them.
    static void show_finished_run(WindowFixture &window)
    {
        // Words the verdict as it shows it, so the translators must be in place before the call.
        // The text output and the result files are recordings of the same kind of run.
        XtbOutputReader reader;
        reader.feed_text(xtb_output_text::pane_text(u"ohess_ammonia_planar.out"_s));
        const XtbResult result = reader.result();
        window.widget<ResultsPanel>("results")->show_result(
            verdict_words(RunVerdict{}, result), result, results_of(u"ammonia_planar_ohess"_s));
    }
};

// Since the Q_OBJECT class is defined in a .cpp file, the code moc makes for it has to be included
// after the class.
VELQUIN_TEST(TestLanguage)
#include "test_language.moc"
