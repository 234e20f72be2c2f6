#include "history/writer_mark.h"

#include <QDir>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

QString lock_path(const QString &database, const QString &name)
{
    return database + u".writers/"_s + name + u".lock"_s;
}

// Only a lock whose process has gone is taken over; by default a lock would also count as
// stale after 30 s, while the window that holds it lives for days.
constexpr int never_stale = 0;

} // namespace

WriterMark::WriterMark(const QString &database)
{
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!QDir().mkpath(database + u".writers"_s))
        return;
    auto lock = std::make_unique<QLockFile>(lock_path(database, name));
    lock->setStaleLockTime(never_stale);
    if (!lock->tryLock(0))
        return;
    m_name = name;
    m_lock = std::move(lock);
}

WriterMark::~WriterMark() = default;

bool WriterMark::alive(const QString &database, const QString &name)
{
    if (name.isEmpty())
        return true;
    QLockFile probe(lock_path(database, name));
    probe.setStaleLockTime(never_stale);
    // Taking the lock succeeds only when no live process holds it; letting it go again removes
    // the file, so marks of killed programs do not pile up.
    if (probe.tryLock(0)) {
        probe.unlock();
        return false;
    }
    return true;
}
