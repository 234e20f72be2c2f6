#pragma once

#include "paired_ratio.h"

#include <optional>

// Ranking `many` synthetic conformers of a molecule of `atoms` atoms against ranking `few` of
// them: how the ranking's cost grows with the ensemble.
struct ConformerRankingBench
{
    PairedRatio ratio;
    qsizetype kept_many = 0; // unique conformers within the window of each ensemble
    qsizetype kept_few = 0;
};

// Empty when a ranking kept nothing.
std::optional<ConformerRankingBench> bench_conformer_ranking(
    int many, int few, int atoms, int pairs);
