#pragma once

#include "conformers/conformer_results.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The sentences and cells of a ranked ensemble.

// "生成 N 个 → 优化 M 个 → 能量窗口内不重复 K 个", and the weighted mean energy.
QString conformer_summary_words(const ConformerResults &results);

// The table's headings, with the free energy's columns only where one was computed, and its
// cells row by row as shown.
QStringList conformer_headings(const ConformerResults &results);
QList<QStringList> conformer_cells(const ConformerResults &results);

// The table as CSV, with all digits.
QByteArray conformer_csv(const ConformerResults &results);

bool has_free_energies(const ConformerResults &results);
