#pragma once

#include <QString>

class QSqlError;

// Why a call on the history store did nothing. A failed change leaves the store as it was.
struct StoreError
{
    enum class Kind {
        None,
        DiskFull, // no room on the disk for the change
        WriteFailed, // the system refused to read or write the file
        ReadOnly, // the store is open for reading only, or its file cannot be written
        Busy, // another program held the store for longer than the wait allows
        Damaged, // the file is no database, or part of it is broken
        NotFound, // no run, profile or job by that key
        Exists, // a profile of that name, or a job of that folder, is there already
        Unavailable, // the store could not be opened
        Failed, // anything else the database reported
    };
    Kind kind = Kind::None;
    int system_error = 0; // the system's error number for DiskFull and WriteFailed, if known
    QString system_reason; // the system's own words for it ("No space left on device")
    QString detail; // the database's own words

    explicit operator bool() const { return kind != Kind::None; }
    friend bool operator==(const StoreError &, const StoreError &) = default;
};

// The error a failed statement reported; `system_error` is errno as the statement left it
// (0 when it set none).
StoreError store_error(const QSqlError &error, int system_error);

StoreError store_error(StoreError::Kind kind, const QString &detail = {});

// Whether a store call succeeded, and what it gave.
template <typename T> struct StoreAnswer
{
    T value{};
    StoreError error;

    bool ok() const { return !error; }
};
