#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>

// Watches the `molecules` folder for molecules exported by the drawing page. Once started it
// keeps watching for as long as the window lives: the page stays open after an export, and
// each of its exports is a molecule the user wants to compute.
class DrawnMoleculeWatcher final : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    // `molecules` is the folder the server writes to; `clock` gives the current time.
    DrawnMoleculeWatcher(QString molecules, Clock clock, QObject *parent = nullptr);

    // Looks soon, then once a second. A fresh molecule already taken counts as new again, as
    // after the page was opened anew.
    void watch();

signals:
    // A fresh molecule, once each.
    void found(const QString &xyz_path);
    void message(const QString &text);

private:
    void look();

    const QString m_molecules;
    const Clock m_clock;
    QTimer m_polls;
    QString m_found_path;
    QDateTime m_found_created;
};
