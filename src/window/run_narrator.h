#pragma once

#include <QObject>

class CalculationSession;
class Dialogs;
class OutputPane;
class RunBar;
struct ExportOutcome;
struct RunReport;
struct SessionNote;

// Tells the user how a calculation goes: the session's notes, verdict and export become pane
// lines, the status text and boxes, in the words of session_words and verdict_words.
class RunNarrator final : public QObject
{
    Q_OBJECT

public:
    RunNarrator(CalculationSession &session, OutputPane &pane, RunBar &bar, Dialogs &dialogs,
        QObject *parent = nullptr);

private:
    void tell(const SessionNote &note);
    void tell_verdict(const RunReport &report);
    void tell_export(const ExportOutcome &outcome);
    void tell_end(const RunReport &report);

    CalculationSession &m_session;
    OutputPane &m_pane;
    RunBar &m_bar;
    Dialogs &m_dialogs;
    const QString m_about;
};
