#pragma once

#include <QPlainTextEdit>

// A word-wrapping plain-text area whose natural size is a number of characters by lines of
// its own font, in the monospace font the window uses for text areas.
class TextArea final : public QPlainTextEdit
{
public:
    TextArea(int columns, int lines, QWidget *parent = nullptr);

    QSize sizeHint() const override;

private:
    int m_columns;
    int m_lines;
};
