// The task setting and the MD input panel.
#include "window/velquin.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

void Velquin::on_task_change()
{
    if (task() == u"md"_s) {
        md_frame->show();
        md_text->setPlainText(default_md_inp);
        output(u"已加载md.inp\n您可以在下方编辑MD参数。\n"_s);
    } else {
        md_frame->hide();
        output(u"非MD任务已选择。\n"_s);
    }
}

namespace {

// Return in an editable combo box re-selects the matching list entry, which Qt reports as a pick.
// Typing Return is no write of the task, so the key stops at the line edit.
class SwallowReturn final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }
};

} // namespace

void Velquin::install_task_watch()
{
    // Every write of the task reports itself once. A pick from the list (mouse, arrow keys or
    // wheel, also of the entry already shown) arrives as `activated`; an edit of the text arrives
    // as `textEdited`, once per change the line edit reports. Picks set the text without
    // `textEdited`, and edits never emit `activated`, so no write is counted twice. Qt reports
    // typing over a selection as one change, not as a deletion and an insertion.
    QObject::connect(task_combo, &QComboBox::activated, root, [this] { on_task_change(); });
    QObject::connect(
        task_combo->lineEdit(), &QLineEdit::textEdited, root, [this] { on_task_change(); });
    task_combo->lineEdit()->installEventFilter(new SwallowReturn(task_combo));
}
