#pragma once

#include <QElapsedTimer>
#include <QStringList>
#include <QWidget>

class Dialogs;
class QPlainTextEdit;

// The tab "计算输出": the pane that shows xtb's output and Velquin's own lines, and the button
// that saves them as a log. xtb's stream is taken in batches, so a flood does not stall the
// window.
class OutputPane final : public QWidget
{
    Q_OBJECT

public:
    explicit OutputPane(Dialogs &dialogs, QWidget *parent = nullptr);

    // Adds a text to the pane's queue; it shows at the next flush.
    void queue(const QString &text) { m_queue.append(text); }
    // Shows every queued text.
    void flush();
    // Queues a text and shows it at once.
    void show_text(const QString &text);
    // Queues xtb's lines; the pane shows them within a few hundredths of a second.
    void stream(const QString &text);
    // Empties the pane and its queue.
    void clear();
    QString text() const;
    // Saves the pane as a log through the save dialog, with the MD input of an md task.
    void save_log(const QString &task, const QString &md_text);

signals:
    void save_requested();

private:
    Dialogs &m_dialogs;
    QPlainTextEdit *m_text = nullptr;
    QStringList m_queue;
    QElapsedTimer m_updated; // since the pane's last update
    bool m_update_due = false; // stream() has asked for an update that has not come
};
