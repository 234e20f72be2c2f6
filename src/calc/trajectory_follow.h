#pragma once

#include "chem/xyz.h"

#include <QObject>
#include <QTimer>

// Follows xtb.trj while an MD run writes it: a few times a second it reads what has been
// appended and reports the frames that have become whole. A file that shrinks was begun anew.
class TrajectoryFollow final : public QObject
{
    Q_OBJECT

public:
    explicit TrajectoryFollow(QObject *parent = nullptr);

    // Follows `path` from its start.
    void start(const QString &path);
    // Reads what is left, the last frame included, then stops following.
    void finish();

signals:
    // Whole frames of the file at `path` in file order, each with its place in the file;
    // `first_index` is the first one's index in the file from 0.
    void frames(const QList<XyzFrame> &frames, int first_index, const QString &path);

private:
    void read_appended();
    void report(const QList<XyzFrame> &whole);

    QString m_path;
    qint64 m_offset = 0;
    int m_reported = 0;
    TrajectoryStream m_stream;
    QTimer m_poll;
};
