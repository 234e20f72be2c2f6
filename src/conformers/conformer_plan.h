#pragma once

#include "conformers/conformer_ranking.h"
#include "conformers/conformer_search.h"

// A conformer search as the chemist sets it up: how Open Babel generates the conformers, whether
// GFN-FF optimises them first, how the optimised ones are ranked, and how many of the lowest get
// a frequency calculation (`ohess`) to be ranked by free energy as well.
struct ConformerPlan
{
    ConformerSearch search;
    bool gfnff_first = false;
    RankingSettings ranking;
    int frequencies_of_lowest = 0; // none when 0
};
