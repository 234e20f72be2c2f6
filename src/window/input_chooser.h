#pragma once

#include <QGroupBox>
#include <QStringList>

class Dialogs;
class FileAreaEvents;
class QFrame;
class QLabel;

// The area "选择文件": the structure to compute, chosen by a click, Enter or Space on the
// focused area or Ctrl+O (the file dialog), a drop, the command line, an offer of the results
// (xtbhess.xyz) or a drawing. Every way ends in one `chosen`; several files chosen together in
// the dialog, dropped or named together are a batch, and end in `several_chosen`.
class InputChooser final : public QGroupBox
{
    Q_OBJECT

public:
    explicit InputChooser(Dialogs &dialogs, QWidget *parent = nullptr);

    // The chosen file; empty before the first choice and while several are chosen.
    QString path() const { return m_paths.size() == 1 ? m_paths.constFirst() : QString(); }
    // Every chosen file: one, or the several of a batch.
    const QStringList &paths() const { return m_paths; }

    void open_dialog();
    // A drop of one file chooses it; of several, chooses them as a batch.
    void take_drop(const QStringList &paths);
    // The files named on the command line, as the desktop's "open with" passes them: taken as a
    // drop is, made absolute first.
    void take_arguments(const QStringList &paths);
    // A file that is not there or cannot be read is refused with a box and a pane line; the
    // earlier choice stays.
    void take(const QString &path);
    // Several files as a batch; those not there or unreadable are refused as take() refuses.
    void take_several(const QStringList &paths);
    // A molecule exported by the drawing page; false when its file is gone.
    bool take_drawn(const QString &xyz_path);
    // Places a button under the area; clicks on it are not the area's.
    void add_button(QWidget *button);

protected:
    void paintEvent(QPaintEvent *event) override;

signals:
    void chosen(const QString &path);
    void several_chosen(const QStringList &paths);
    // What the pane says of a choice.
    void message(const QString &text);

private:
    Dialogs &m_dialogs;
    QStringList m_paths;
    QFrame *m_content = nullptr;
    QLabel *m_file_label = nullptr;
    FileAreaEvents *m_events = nullptr;
};
