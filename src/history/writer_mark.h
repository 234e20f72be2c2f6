#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// Tells whether the program that started a run is still alive, so that a run left "running" by a
// program that was killed can be told from one that another window is still writing. Each open
// store holds a lock file of its own beside the database while it lives; the system's record of
// the lock's process (its id, name and host, which the lock file holds) decides whether a lock is
// still held.
class WriterMark
{
public:
    // Takes a fresh lock in `database`'s folder of marks; the mark's name is empty when none
    // could be taken, and such a mark is never taken for gone.
    explicit WriterMark(const QString &database);
    // Ends the lock: the runs this mark started count as interrupted from then on.
    ~WriterMark();

    // Written with each run this store starts.
    const QString &name() const { return m_name; }

    // True while the store that took the mark `name` lives (also in this process). A mark that
    // cannot be tested counts as alive, so that no live run is ever called interrupted.
    static bool alive(const QString &database, const QString &name);

private:
    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
};
