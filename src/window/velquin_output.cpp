// The output pane, its queue, and saving the log.
#include "window/dialogs.h"
#include "window/output_log.h"
#include "window/velquin.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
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

void Velquin::output(const QString &message)
{
    queue_output(message);
    update_output_once();
}

void Velquin::show_run_lines(const QString &text)
{
    queue_output(text);
    qsizetype waiting = 0;
    for (const QString &queued : std::as_const(output_queue))
        waiting += queued.size();
    // A fast stream keeps the event loop too busy for timers to come on time, so a read that
    // finds the last update long enough ago makes the next one itself.
    if (waiting >= pane_update_chars || !m_pane_updated.isValid()
        || m_pane_updated.hasExpired(pane_update_ms)) {
        update_output_once();
        return;
    }
    if (std::exchange(m_pane_update_due, true))
        return;
    QTimer::singleShot(pane_update_ms, &m_runs, [this] {
        m_pane_update_due = false;
        update_output_once();
    });
}

void Velquin::update_output_once()
{
    if (output_queue.isEmpty())
        return;
    // One insertion and one scroll however many texts are pending: per-text insertion is what
    // makes a pane fall behind a fast-writing program.
    QString text = output_queue.join(QString());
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
    QTextDocument *document = output_text->document();
    document->setUndoRedoEnabled(false);
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    end.insertText(text, unshaped_text());
    document->setUndoRedoEnabled(true);
    output_queue.clear();
    m_pane_updated.start();
    QScrollBar *bar = output_text->verticalScrollBar();
    bar->setValue(bar->maximum());
}

QString Velquin::task() const
{
    return task_combo->currentText();
}

void Velquin::save_log()
{
    const std::optional<QString> log
        = assemble_log(output_text->toPlainText(), task(), md_text->toPlainText(), author_info);
    if (!log) {
        m_dialogs.show_box(
            Dialogs::Box::Warning, QStringLiteral("提示"), QStringLiteral("不写点什么再保存吗？"));
        return;
    }
    const QString path = m_dialogs.save_file(QStringLiteral("保存日志"),
        {QStringLiteral("Log Files (*.log)"), QStringLiteral("所有文件 (*.*)")},
        QStringLiteral(".log"));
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
        m_dialogs.show_box(
            Dialogs::Box::Error, QStringLiteral("ERROR"), u"保存日志失败：\n"_s + reason);
        output(u"ERROR: 保存日志失败："_s + reason + u'\n');
        return;
    }
    m_dialogs.show_box(
        Dialogs::Box::Information, QStringLiteral("Success"), u"日志已保存到 "_s + path);
}
