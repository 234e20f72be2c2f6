#pragma once

#include "paired_ratio.h"

#include <QString>
#include <optional>

struct FetchBench
{
    PairedRatio ratio;
    int files = 0;
    qint64 bytes = 0;
    double longest_stall_ms = 0; // the worst of the fetches
};

// A job folder of `small_files` small files and one large trajectory, `bytes` in all, fetched
// through the test cluster's sshd by the login node's host as a cluster run fetches it, with the
// event loop watched for stalls, against ssh running `cat` of the same files into one file here.
// Empty, with `failure` set, when there is no test cluster or a side did not work.
std::optional<FetchBench> bench_fetch(
    const QString &cluster_run, int small_files, qint64 bytes, int pairs, QString &failure);
