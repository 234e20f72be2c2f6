#pragma once

#include "calc/xtb_output.h"
#include "window/verdict_words.h"

#include <QWidget>

class QFormLayout;
class QLabel;
class QPushButton;

// The run summed up once it has ended: the verdict with its warnings, then the numbers xtb
// reported (energies, gradient, gap, optimisation, thermochemistry, imaginary modes, MD, wall
// time), each only when xtb gave it. Every value label carries its field's name for a screen
// reader, and one button copies the summary as plain text.
class ResultSummary final : public QWidget
{
    Q_OBJECT

public:
    explicit ResultSummary(QWidget *parent = nullptr);

    void show_result(const VerdictWords &verdict, const XtbResult &result);
    void clear();
    // "Field：value" lines, the verdict and its notes first.
    QString plain_text() const;
    void copy_to_clipboard() const;

private:
    void add_row(const QString &field, const QString &value);

    QLabel *m_headline;
    QLabel *m_notes;
    QFormLayout *m_numbers;
    QPushButton *m_copy;
    QStringList m_lines;
};
