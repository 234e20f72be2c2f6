#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

// Makes widgets of the file area open the file dialog on a left click, or on Enter or Space
// while one of them has the keyboard focus, and take dropped files. One click, key or drop
// calls its action once, whichever of the watched widgets receives it.
class FileAreaEvents final : public QObject
{
public:
    FileAreaEvents(std::function<void()> on_click, std::function<void(const QStringList &)> on_drop,
        QObject *parent);

    void watch(QWidget *widget);
    // Clicks and drops on this child of a watched widget are not the file area's.
    void exclude(QWidget *child) { m_excluded = child; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool on_excluded(QObject *watched, QPointF position) const;

    std::function<void()> m_on_click;
    std::function<void(const QStringList &)> m_on_drop;
    QWidget *m_excluded = nullptr;
};
