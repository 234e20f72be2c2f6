#pragma once

#include <QGroupBox>
#include <QStringList>

class Dialogs;
class FileAreaEvents;
class QFrame;
class QLabel;

// The area "选择文件": the structure to compute, chosen by a click, Enter or Space on the
// focused area or Ctrl+O (the file dialog), a drop, the command line, an offer of the results
// (xtbhess.xyz) or a drawing. Every way ends in one `chosen`.
class InputChooser final : public QGroupBox
{
    Q_OBJECT

public:
    explicit InputChooser(Dialogs &dialogs, QWidget *parent = nullptr);

    // The chosen file; empty before the first choice.
    const QString &path() const { return m_path; }

    void open_dialog();
    // A drop of one file chooses it; several are refused.
    void take_drop(const QStringList &paths);
    // The files named on the command line, as the desktop's "open with" passes them: taken as a
    // drop is, made absolute first.
    void take_arguments(const QStringList &paths);
    // A file that is not there or cannot be read is refused with a box and a pane line; the
    // earlier choice stays.
    void take(const QString &path);
    // A molecule exported by the drawing page; false when its file is gone.
    bool take_drawn(const QString &xyz_path);
    // Places a button under the area; clicks on it are not the area's.
    void add_button(QWidget *button);

protected:
    void paintEvent(QPaintEvent *event) override;

signals:
    void chosen(const QString &path);
    // What the pane says of a choice.
    void message(const QString &text);

private:
    Dialogs &m_dialogs;
    QString m_path;
    QFrame *m_content = nullptr;
    QLabel *m_file_label = nullptr;
    FileAreaEvents *m_events = nullptr;
};
