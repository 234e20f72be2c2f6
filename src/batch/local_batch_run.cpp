#include "batch/local_batch_run.h"

#include "calc/calculation_session.h"

#include <QTimer>

namespace {

// What keeps a calculation from starting: the last such note before its end is the reason.
bool is_refusal(SessionNote::Kind kind)
{
    using Kind = SessionNote::Kind;
    return kind == Kind::NoInput || kind == Kind::InputUnusable || kind == Kind::ConversionFailed
        || kind == Kind::UnknownMethod || kind == Kind::MdInputFailed || kind == Kind::SpinNotWhole
        || kind == Kind::ExtraArgumentsNotSplittable || kind == Kind::StructureRefused;
}

} // namespace

LocalBatchRun::LocalBatchRun(
    RunRequest settings, QList<BatchEntry> entries, int parallel, QObject *parent)
    : BatchRun(parent)
    , m_settings(std::move(settings))
    , m_entries(std::move(entries))
    , m_parallel(std::max(parallel, 1))
{ }

// Sessions are children: their xtb end with them.
LocalBatchRun::~LocalBatchRun() = default;

void LocalBatchRun::start()
{
    m_stopping = false;
    m_next = 0;
    for (BatchEntry &entry : m_entries) {
        if (entry.state == BatchEntry::State::Stopped)
            entry.state = BatchEntry::State::Waiting;
    }
    start_next();
    if (m_sessions.isEmpty())
        QTimer::singleShot(0, this, &LocalBatchRun::ended);
}

void LocalBatchRun::stop()
{
    m_stopping = true;
    // Each session goes with its xtb, at once: a session asked to stop an xtb that is still
    // starting would let it run on.
    for (const Slot &slot : std::exchange(m_sessions, {})) {
        RunReport report = slot.session->report();
        delete slot.session;
        BatchEntry &entry = m_entries[slot.index];
        entry.state = BatchEntry::State::Stopped;
        if (report.xtb_started) {
            report.verdict = RunVerdict::stopped();
            report.ended = QDateTime::currentDateTime();
            emit molecule_finished(slot.index, report);
        }
        emit entry_changed(slot.index);
    }
    QTimer::singleShot(0, this, &LocalBatchRun::ended);
}

void LocalBatchRun::start_next()
{
    while (!m_stopping && m_sessions.size() < m_parallel) {
        while (m_next < m_entries.size() && m_entries[m_next].state != BatchEntry::State::Waiting)
            ++m_next;
        if (m_next >= m_entries.size())
            return;
        const int index = int(m_next++);
        auto *session = new CalculationSession(m_runs, this);
        connect(session, &CalculationSession::note, this, [this, index](const SessionNote &note) {
            if (is_refusal(note.kind))
                m_entries[index].refusal = note;
        });
        connect(session, &CalculationSession::run_started, this,
            [this, index](const RunReport &report) { emit molecule_started(index, report); });
        connect(session, &CalculationSession::finished, this,
            [this, session, index](
                const RunReport &report) { take_report(session, index, report); });
        m_sessions.append({session, index});
        m_entries[index].state = BatchEntry::State::Running;
        emit entry_changed(index);
        RunRequest request = m_settings;
        request.input = m_entries[index].molecule.xyz_file;
        request.place.clear();
        session->start(request);
    }
}

void LocalBatchRun::take_report(CalculationSession *session, int index, const RunReport &report)
{
    m_sessions.removeIf([session](const Slot &slot) { return slot.session == session; });
    // The session is still inside its own signal; a stopped xtb ends with it.
    session->deleteLater();
    BatchEntry &entry = m_entries[index];
    if (!report.xtb_started) {
        entry.state = BatchEntry::State::Refused;
    } else {
        entry.state = state_after(report.verdict);
        entry.verdict = report.verdict;
        entry.result = report.result;
        entry.wall_ms = report.started.msecsTo(report.ended);
    }
    // The next xtb starts first: what listens to this one's end (the table, the history) then
    // works while it runs.
    start_next();
    if (report.xtb_started)
        emit molecule_finished(index, report);
    emit entry_changed(index);
    if (m_sessions.isEmpty())
        emit ended();
}
