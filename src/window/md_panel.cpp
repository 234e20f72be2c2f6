/*
 * Shows an editor for the MD parameters while the task is md. The two ways in differ:
 * follow_task() loads the default and reports the change, show_task() loads a given text silently.
 */
#include "window/md_panel.h"

#include "tools/tr.h"
#include "window/form_widgets.h"
#include "window/md_default.h"
#include "window/text_area.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

MdPanel::MdPanel(QWidget *parent)
    : QGroupBox(Tr::tr("MD 输入参数"), parent)
    , m_default(default_md_input())
{
    setObjectName(u"md_frame"_s);
    hide();
    auto *layout = column(this, {5, 5, 5, 5});
    m_text = new TextArea(40, 15);
    m_text->setObjectName(u"md_text"_s);
    label_editor(m_text, Tr::tr("MD 输入参数"));
    layout->addWidget(m_text);
}

QString MdPanel::text() const
{
    return m_text->toPlainText();
}

void MdPanel::follow_task(const QString &task)
{
    if (task == u"md"_s) {
        show();
        // Writing md again also comes here, and replaces what was typed with the default.
        m_text->setPlainText(m_default);
        emit message(Tr::tr("已加载md.inp\n您可以在下方编辑MD参数。\n"));
    } else {
        hide();
        emit message(Tr::tr("非MD任务已选择。\n"));
    }
}

void MdPanel::show_task(const QString &task, const QString &md_text)
{
    setVisible(task == u"md"_s);
    // An empty text stands for none given and brings the default. For another task the hidden
    // editor keeps its text.
    if (task == u"md"_s)
        m_text->setPlainText(md_text.isEmpty() ? m_default : md_text);
}
