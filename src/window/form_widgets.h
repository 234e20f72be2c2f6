#pragma once

#include <QString>
#include <QStringList>

class QBoxLayout;
class QComboBox;
class QLineEdit;
class QMargins;
class QVBoxLayout;
class QWidget;

// An editable choice whose typed text is the setting as it stands, at least 20 characters wide.
QComboBox *make_combo(const QStringList &choices, const QString &initial);
// A one-line entry as wide as `width_in_characters` digits.
QLineEdit *make_entry(const QString &initial, int width_in_characters);
// Screen readers and UI automation find an editor by the text of its label.
void label_editor(QWidget *editor, const QString &label);
// A vertical layout of `parent` without spacing between its items.
QVBoxLayout *column(QWidget *parent, const QMargins &margins);
