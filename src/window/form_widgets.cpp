#include "window/form_widgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

QComboBox *make_combo(const QStringList &choices, const QString &initial)
{
    auto *combo = new QComboBox;
    combo->setEditable(true);
    // Typed values become the setting as they are: no completion, and nothing is added to the list.
    combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(choices);
    combo->setCurrentText(initial);
    combo->setMinimumContentsLength(20);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return combo;
}

QLineEdit *make_entry(const QString &initial, int width_in_characters)
{
    auto *entry = new QLineEdit(initial);
    // QLineEdit's natural width is 17 "x"; replace that by the wanted number of "0".
    const QFontMetrics metrics(entry->font());
    entry->setFixedWidth(entry->sizeHint().width() - 17 * metrics.horizontalAdvance(u'x')
        + width_in_characters * metrics.horizontalAdvance(u'0'));
    return entry;
}

void label_editor(QWidget *editor, const QString &label)
{
    editor->setAccessibleName(label);
    // Qt reports a combo box's current text as its name, so the description carries the label.
    editor->setAccessibleDescription(label);
}

QVBoxLayout *column(QWidget *parent, const QMargins &margins)
{
    auto *layout = new QVBoxLayout(parent);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    return layout;
}
