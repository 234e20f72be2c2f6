#pragma once

#include "paired_ratio.h"

#include <QString>
#include <QTemporaryDir>
#include <optional>

// What the history adds to a run: recording a real run's start and its end (an ethanol
// optimisation with its pane text and structures) in a store on disk that holds `earlier` runs
// already, against the bare start of `xtb --version`, which every run pays at least. Empty, with
// `failure` set, when a side did not work.
std::optional<PairedRatio> bench_history_record(int earlier, int pairs, QString &failure);

// Stores of recorded runs for the history's list: `runs` copies of a real run, each with its pane
// text and structures, in a user data folder of their own.
class RecordedHistory
{
public:
    explicit RecordedHistory(int runs);

    bool ready() const { return m_ready; }
    // The user data folder that holds the history.
    QString data_folder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    bool m_ready = false;
};

// The tab "历史" brought to front in a window whose history holds `many` runs, against one whose
// history holds `few`; each side in a fresh window, the time from the press on the tab until it
// has been painted.
std::optional<PairedRatio> bench_history_open(
    const RecordedHistory &many, const RecordedHistory &few, int pairs);

// The peak memory of a program showing the window with the tab "历史" in front and its list
// scrolled to the end, with `many` runs against `few`: each side a fresh run of this program as
// `program` with the arguments `history-memory-child FOLDER`, which answers with its peak.
std::optional<PairedRatio> bench_history_memory(const QString &program, const RecordedHistory &many,
    const RecordedHistory &few, int pairs, QString &failure);

// What the child of bench_history_memory does: prints the peak in bytes; false when the window
// did not start.
bool history_memory_child(const QString &data_folder);
