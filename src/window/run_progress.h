#pragma once

#include "calc/calculation_run.h"
#include "calc/xtb_output.h"

#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <variant>

class QLabel;
class QProgressBar;

// How far a running xtb has come: for MD the simulated time against the total with the time
// left at the pace so far, for an optimisation the cycle and the last gradient norm against the
// threshold, for a Hessian xtb's own estimate, and then for a cluster job the files and bytes
// fetched. Shown from begin() until finish(). Cycles can come thousands a second: the label
// shows the latest at once and then at most ten times a second.
class RunProgress final : public QWidget
{
    Q_OBJECT

public:
    // Milliseconds from any fixed start; a steady clock unless a test gives its own.
    using Clock = std::function<qint64()>;

    explicit RunProgress(QWidget *parent = nullptr, Clock clock = {});

    void begin();
    void finish();
    void on_event(const XtbEvent &event);
    void on_fetch(const FetchProgress &progress);
    // The frames of xtb.trj tell the MD's time far more often than its lines do: frame
    // `index` (from 0) has been written.
    void on_md_frame(int index);

    // What the progress tells as it stands; the label shows it within a tenth of a second.
    QString text() const;
    // Per mille of the MD, or of the bytes fetched; -1 when no bar is shown.
    int per_mille() const;

private:
    // The MD's simulated time, and the time left when the pace is known.
    struct MdReached
    {
        double time_ps = 0;
        std::optional<double> seconds_left;
    };

    // What the label tells, kept as values and put into words only when it is shown.
    using Told = std::variant<std::monostate, OptimisationCycle, MdReached, HessianEstimate,
        FetchProgress>;

    void md_reached(double time_ps);
    void tell(const Told &told);
    void show_text();

    Clock m_clock;
    QLabel *m_label;
    QProgressBar *m_bar;
    OptimisationSetup m_optimisation;
    MdSetup m_md;
    double m_reached_ps = -1;
    double m_pace_start_ps = 0;
    qint64 m_pace_start_ms = 0;
    Told m_told;
    QTimer m_label_update; // running from one update of the label until the next may come
    bool m_label_behind = false; // m_told has changed since the label was updated
};

// "2 小时 5 分", "3 分 20 秒", "12 秒": the time left in words.
QString duration_text(double seconds);
