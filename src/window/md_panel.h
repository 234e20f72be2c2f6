#pragma once

#include <QGroupBox>

class QPlainTextEdit;

// The panel "MD 输入参数": shown with the default $md group whenever the task is written as md,
// hidden otherwise. Its text becomes md.inp.
class MdPanel final : public QGroupBox
{
    Q_OBJECT

public:
    explicit MdPanel(QWidget *parent = nullptr);

    QString text() const;
    // Follows a write of the task by the user.
    void follow_task(const QString &task);
    // Shows `md_text` for a task given whole (an earlier run's settings): shown for md, with
    // that text, hidden otherwise.
    void show_task(const QString &task, const QString &md_text);

signals:
    // What the pane says of the change.
    void message(const QString &text);

private:
    QPlainTextEdit *m_text = nullptr;
    const QString m_default;
};
