/*
 * Turns left clicks, opening keys and dropped files on the watched widgets into two callbacks.
 * watch() installs the object as event filter, and eventFilter() then sees a widget's events
 * before the widget does: true ends an event here, false lets the widget have it. Drags and drops
 * pass two tests, files only and not over the excluded child.
 */
#include "window/file_area.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>
#include <algorithm>

namespace {

// Only files: a drag of text or of a web address is refused.
bool carries_files_only(const QMimeData *data)
{
    const QList<QUrl> urls = data->urls();
    // all_of holds for an empty list, so hasUrls() is what refuses a drag without URLs.
    return data->hasUrls() && std::all_of(urls.cbegin(), urls.cend(), [](const QUrl &url) {
        return url.isLocalFile();
    });
}

} // namespace

FileAreaEvents::FileAreaEvents(std::function<void()> on_click,
    std::function<void(const QStringList &)> on_drop, QObject *parent)
    : QObject(parent)
    , m_on_click(std::move(on_click))
    , m_on_drop(std::move(on_drop))
{ }

void FileAreaEvents::watch(QWidget *widget)
{
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

bool FileAreaEvents::on_excluded(QObject *watched, QPointF position) const
{
    // The position is in the watched widget's coordinates and geometry() in the child's parent's,
    // so they compare only when the watched widget is that parent. A hidden child excludes
    // nothing.
    auto *widget = qobject_cast<QWidget *>(watched);
    return m_excluded && widget && m_excluded->parentWidget() == widget && m_excluded->isVisible()
        && m_excluded->geometry().contains(position.toPoint());
}

bool FileAreaEvents::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() != Qt::LeftButton)
            return false;
        m_on_click();
        return true;
    }
    case QEvent::KeyPress: {
        // A key the focused child (the draw button) left unused reaches the area as well.
        auto *key = static_cast<QKeyEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        const bool opens = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
            || key->key() == Qt::Key_Space;
        if (!opens || !widget || !widget->hasFocus() || key->modifiers() != Qt::NoModifier)
            return false;
        m_on_click();
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        // Answered on each move too, since the pointer may enter or leave the excluded child.
        if (carries_files_only(drag->mimeData()) && !on_excluded(watched, drag->position()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!carries_files_only(drop->mimeData()) || on_excluded(watched, drop->position())) {
            drop->ignore();
            return true;
        }
        // Accepted before the callback runs, whatever it does with the paths.
        drop->acceptProposedAction();
        QStringList paths;
        for (const QUrl &url : drop->mimeData()->urls())
            paths << url.toLocalFile();
        m_on_drop(paths);
        return true;
    }
    default:
        return false;
    }
}
