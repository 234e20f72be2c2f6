#pragma once

#include "calc/xtb_output.h"

#include <QStringView>

// Reads xtb's output one line at a time, as it streams, and keeps what it learns. It takes the
// lines as xtb wrote them or as the output pane shows them (Greek letters and signs spelled out):
// it looks only at words and numbers that the pane leaves alone. Most lines cost a look at their
// first characters.
class XtbOutputReader
{
public:
    // One line, with or without its "\n". Returns the progress it completes, if any.
    std::optional<XtbEvent> feed(QStringView line);
    // Lines as a run delivers them, each ending in "\n" except perhaps the very last.
    QList<XtbEvent> feed_text(QStringView text);

    const XtbResult &result() const { return m_result; }

private:
    enum class Block { None, FatalError, InputWarnings, RuntimeError, RuntimeWarning };

    std::optional<XtbEvent> read_indented(QStringView line, qsizetype indent);
    void read_block_line(QStringView line);
    std::optional<XtbEvent> read_md_step(QStringView line);

    XtbResult m_result;
    OptimisationSetup m_optimisation_setup;
    MdSetup m_md_setup;
    int m_cycle = 0;
    double m_cycle_energy = 0;
    Block m_block = Block::None;
    qsizetype m_block_start = 0; // where the current block's input warnings begin
    bool m_in_md_table = false;
    bool m_after_total = false; // the next wall time is the whole run's
};
