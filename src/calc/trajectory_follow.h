#pragma once

#include "calc/trajectory_reader.h"

#include <QObject>
#include <QTimer>

// Follows xtb.trj while an MD run writes it: a few times a second it reads what has been
// appended and reports each frame once it is whole. A file that shrinks was begun anew.
class TrajectoryFollow final : public QObject
{
    Q_OBJECT

public:
    explicit TrajectoryFollow(QObject *parent = nullptr);

    // Follows `path` from its start.
    void start(const QString &path);
    // Reads what is left, then stops following.
    void finish();

signals:
    void frame(const TrajectoryFrame &frame);

private:
    void read_appended();

    QString m_path;
    qint64 m_offset = 0;
    TrajectoryReader m_reader;
    QTimer m_poll;
};
