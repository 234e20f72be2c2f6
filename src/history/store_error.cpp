/*
 * Turns failures into StoreError values. A database error is sorted by its SQLite result code into
 * a kind, and for kinds that come from file access the system's reason is added. Failures the
 * store finds by itself, such as a missing row, take the second overload, which carries no system
 * error.
 */
#include "history/store_error.h"

#include <QSqlError>
#include <cerrno>
#include <system_error>

namespace {

// SQLite's primary result codes; the driver reports extended ones, whose low byte is the primary.
enum SqliteCode {
    sqlite_perm = 3,
    sqlite_busy = 5,
    sqlite_locked = 6,
    sqlite_readonly = 8,
    sqlite_ioerr = 10,
    sqlite_corrupt = 11,
    sqlite_full = 13,
    sqlite_cantopen = 14,
    sqlite_notadb = 26,
};

StoreError::Kind kind_of(int primary_code)
{
    switch (primary_code) {
    case sqlite_full:
        return StoreError::Kind::DiskFull;
    case sqlite_ioerr:
        return StoreError::Kind::WriteFailed;
    case sqlite_perm:
    case sqlite_readonly:
        return StoreError::Kind::ReadOnly;
    case sqlite_busy:
    case sqlite_locked:
        return StoreError::Kind::Busy;
    case sqlite_corrupt:
    case sqlite_notadb:
        return StoreError::Kind::Damaged;
    case sqlite_cantopen:
        return StoreError::Kind::Unavailable;
    default:
        return StoreError::Kind::Failed;
    }
}

} // namespace

StoreError store_error(const QSqlError &error, int system_error)
{
    StoreError result;
    // The mask drops the extended part: 778 is 3 * 256 + 10, so it becomes 10 and WriteFailed. A
    // code that is no number reads as 0 and ends as Failed.
    result.kind = kind_of(error.nativeErrorCode().toInt() & 0xff);
    result.detail = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    // For other kinds errno may be left over from an unrelated call, so it is dropped.
    const bool from_files = result.kind == StoreError::Kind::DiskFull
        || result.kind == StoreError::Kind::WriteFailed
        || result.kind == StoreError::Kind::Unavailable;
    // The database knows a full disk even when the system said nothing (a short write).
    if (result.kind == StoreError::Kind::DiskFull && system_error == 0)
        system_error = ENOSPC;
    if (from_files && system_error != 0) {
        result.system_error = system_error;
        result.system_reason
            = QString::fromStdString(std::generic_category().message(system_error));
    }
    return result;
}

StoreError store_error(StoreError::Kind kind, const QString &detail)
{
    StoreError result;
    result.kind = kind;
    result.detail = detail;
    return result;
}
