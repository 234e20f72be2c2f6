#pragma once

#include <QString>
#include <exception>
#include <source_location>

// A failure inside the drawing server: its description and the place where it arose, so the
// record of it can carry a trace.
class Failure : public std::exception
{
public:
    explicit Failure(
        QString description, std::source_location where = std::source_location::current());

    const QString &description() const { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }

    // The trace from `caught_at` (the handler that reports the failure) down to where it arose.
    QString trace(std::source_location caught_at = std::source_location::current()) const;

private:
    QString m_description;
    QByteArray m_what;
    std::source_location m_where;
};
