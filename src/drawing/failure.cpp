/*
 * Renders a failure as a traceback: where it was caught, then where it was thrown, then its
 * description.
 */
#include "drawing/failure.h"

using namespace Qt::StringLiterals;

namespace {

QString frame(const std::source_location &where)
{
    return u"  File \"%1\", line %2, in %3"_s.arg(QString::fromUtf8(where.file_name()))
        .arg(where.line())
        .arg(QString::fromUtf8(where.function_name()));
}

} // namespace

// what() returns a pointer into m_what, so the UTF-8 copy must live as long as the exception.
Failure::Failure(QString description, std::source_location where)
    : m_description(std::move(description))
    , m_what(m_description.toUtf8())
    , m_where(where)
{ }

QString Failure::trace(std::source_location caught_at) const
{
    return u"Traceback (most recent call last):\n"_s + frame(caught_at) + u'\n' + frame(m_where)
        + u"\nFailure: "_s + m_description;
}
