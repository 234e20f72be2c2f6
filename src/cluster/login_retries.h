#pragma once

#include <QList>
#include <chrono>
#include <optional>

// The pauses before each new try to reach a login node that could not be reached: growing, so
// that a node restarting is found soon and one down for long is not hammered, and limited, since
// the job runs on unwatched and can be taken up again from the followed list.
class LoginRetries
{
public:
    using Pauses = QList<std::chrono::seconds>;

    // 10 s, 20 s, 30 s, then a minute at a time: five minutes in all.
    static Pauses standard_pauses()
    {
        using namespace std::chrono_literals;
        return {10s, 20s, 30s, 60s, 60s, 60s, 60s};
    }

    explicit LoginRetries(Pauses pauses = standard_pauses())
        : m_pauses(std::move(pauses))
    { }

    // The pause before the next try; none once all have been waited.
    std::optional<std::chrono::seconds> next()
    {
        if (m_used >= m_pauses.size())
            return std::nullopt;
        return m_pauses[m_used++];
    }
    // True after a failed try, until the node answers again.
    bool waiting() const { return m_used > 0; }
    // The node answered: the next outage begins with the shortest pause again.
    void answered() { m_used = 0; }

private:
    Pauses m_pauses;
    qsizetype m_used = 0;
};
