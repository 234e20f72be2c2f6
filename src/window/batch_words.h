#pragma once

#include "batch/batch_entry.h"

#include <QByteArray>
#include <QString>
#include <optional>

// A molecule's state in the batch's table: 等待, 运行中, 完成, 未收敛, 失败, 已拒绝, 已停止.
QString batch_state_words(BatchEntry::State state);

// Why a molecule failed or was refused, in the user's words; empty for the others.
QString batch_reason_words(const BatchEntry &entry);

// How far the batch has come: "已完成 12/40（失败 1）· 约剩 3 分 20 秒"; the failures and the time
// left only when there are any and it is known.
QString batch_progress_words(const QList<BatchEntry> &entries, std::optional<double> seconds_left);

// The batch's table as CSV (UTF-8 with a byte-order mark, so that spreadsheets read the
// Chinese headings): the columns of the table, numbers with all the digits xtb printed.
QByteArray batch_csv(const QList<BatchEntry> &entries);
