/*
 * Sets up a wrapping monospace text area and works out its preferred size from the columns and
 * lines it was given.
 */
#include "window/text_area.h"

#include <QScrollBar>

TextArea::TextArea(int columns, int lines, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_columns(columns)
    , m_lines(lines)
{
    // Consolas where it exists (Windows); elsewhere the closest monospace font installed.
    QFont font(QStringList{QStringLiteral("Consolas"), QStringLiteral("DejaVu Sans Mono"),
                   QStringLiteral("WenQuanYi Micro Hei Mono")},
        10);
    font.setStyleHint(QFont::TypeWriter);
    setFont(font);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// The scroll bar is always shown, so its width counts too: 80 columns of 7-pixel digits ask for
// 560 pixels plus frame, margins and bar.
QSize TextArea::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int frame = 2 * frameWidth() + 2 * static_cast<int>(document()->documentMargin());
    return {metrics.horizontalAdvance(QString(m_columns, u'0')) + frame
            + verticalScrollBar()->sizeHint().width(),
        metrics.lineSpacing() * m_lines + frame};
}
