#include "window/output_pane.h"

#include "tools/tr.h"
#include "window/dialogs.h"
#include "window/form_widgets.h"
#include "window/output_log.h"
#include "window/text_area.h"

#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// xtb writes its output line by line, hundreds of small writes a second. The pane takes them in
// at most this often, laid out and painted once for many of them: more often shows nothing more
// on a screen, while each update lays out and paints the pane and its scroll bar anew.
constexpr int pane_update_ms = 20;
// In a flood each read is as large as the pipe, some 3,500 lines, and reads come faster than
// the pane can take them in: it takes them in two at a time, once this much text is waiting,
// which halves its layouts and paints for a few milliseconds more per update.
constexpr qsizetype pane_update_chars = 384 * 1024;

// Laying out a flood is mostly shaping its text, which xtb's Latin, Greek and Chinese letters do
// not need in a monospace font; the font engine still shapes the scripts that require it.
QTextCharFormat unshaped_text()
{
    QTextCharFormat format;
    format.setFontStyleStrategy(QFont::PreferNoShaping);
    return format;
}

} // namespace

OutputPane::OutputPane(Dialogs &dialogs, QWidget *parent)
    : QWidget(parent)
    , m_dialogs(dialogs)
{
    setObjectName(u"output_frame"_s);
    auto *layout = column(this, {5, 5, 5, 0});
    m_text = new TextArea(50, 40);
    m_text->setObjectName(u"output_text"_s);
    m_text->setAccessibleName(Tr::tr("计算输出"));
    // The pane stays editable, but Tab leaves it: otherwise a keyboard user is caught inside.
    m_text->setTabChangesFocus(true);
    layout->addWidget(m_text, 1);
    auto *save_button = new QPushButton(Tr::tr("保存日志"));
    save_button->setObjectName(u"save_button"_s);
    layout->addSpacing(5);
    layout->addWidget(save_button, 0, Qt::AlignHCenter);
    layout->addSpacing(5);
    connect(save_button, &QPushButton::clicked, this, &OutputPane::save_requested);
}

void OutputPane::show_text(const QString &text)
{
    queue(text);
    flush();
}

void OutputPane::stream(const QString &text)
{
    queue(text);
    qsizetype waiting = 0;
    for (const QString &queued : std::as_const(m_queue))
        waiting += queued.size();
    // A fast stream keeps the event loop too busy for timers to come on time, so a read that
    // finds the last update long enough ago makes the next one itself.
    if (waiting >= pane_update_chars || !m_updated.isValid()
        || m_updated.hasExpired(pane_update_ms)) {
        flush();
        return;
    }
    if (std::exchange(m_update_due, true))
        return;
    QTimer::singleShot(pane_update_ms, this, [this] {
        m_update_due = false;
        flush();
    });
}

void OutputPane::flush()
{
    if (m_queue.isEmpty())
        return;
    // One insertion and one scroll however many texts are pending: per-text insertion is what
    // makes a pane fall behind a fast-writing program.
    QString text = m_queue.join(QString());
    // The document spends microseconds on every paragraph it creates, most of the cost of a
    // flood of short lines, while a long paragraph is costly to lay out. So up to
    // `lines_per_paragraph` lines share a paragraph, broken by line separators, and the last line
    // end of a flush always ends a paragraph. The pane's plain text reads them back as "\n".
    constexpr int lines_per_paragraph = 64;
    const qsizetype last_line_end = text.lastIndexOf(u'\n');
    int lines = 0;
    for (qsizetype i = 0; i < last_line_end; ++i) {
        if (text[i] == u'\n' && ++lines % lines_per_paragraph != 0)
            text[i] = QChar::LineSeparator;
    }
    // The program's output is kept out of the undo history: recording it costs a tenth of the
    // insertion time and memory for every line, and an undo would erase xtb's lines. Turning the
    // history off empties it, so the user's own edits can be undone until the next output.
    QTextDocument *document = m_text->document();
    document->setUndoRedoEnabled(false);
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    end.insertText(text, unshaped_text());
    document->setUndoRedoEnabled(true);
    m_queue.clear();
    m_updated.start();
    QScrollBar *bar = m_text->verticalScrollBar();
    bar->setValue(bar->maximum());
}

void OutputPane::clear()
{
    m_text->clear();
    m_queue.clear();
}

QString OutputPane::text() const
{
    return m_text->toPlainText();
}

void OutputPane::save_log(const QString &task, const QString &md_text)
{
    const std::optional<QString> log = assemble_log(text(), task, md_text, author_info());
    if (!log) {
        m_dialogs.show_box(Dialogs::Box::Warning, Tr::tr("提示"), Tr::tr("不写点什么再保存吗？"));
        return;
    }
    const QString path = m_dialogs.save_file(
        Tr::tr("保存日志"), {u"Log Files (*.log)"_s, Tr::tr("所有文件 (*.*)")}, u".log"_s);
    if (path.isEmpty())
        return;

    // The log reaches the path whole or not at all: an earlier file there stays as it was until
    // every byte of the new one is on disk. Text mode writes the platform's line ends.
    QSaveFile file(path);
    const QByteArray bytes = log->toUtf8();
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Text)
        && file.write(bytes) == bytes.size() && file.commit();
    if (!written) {
        const QString reason = file.errorString();
        m_dialogs.show_box(Dialogs::Box::Error, u"ERROR"_s, Tr::tr("保存日志失败：\n") + reason);
        show_text(Tr::tr("ERROR: 保存日志失败：") + reason + u'\n');
        return;
    }
    m_dialogs.show_box(
        Dialogs::Box::Information, u"Success"_s, Tr::tr("日志已保存到 %1").arg(path));
}
