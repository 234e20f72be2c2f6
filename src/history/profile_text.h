#pragma once

#include "cluster/cluster_profile.h"

#include <QString>

// A cluster profile as one text (JSON) in the store, and back. A field missing from the text,
// as in a profile an older program wrote, keeps the value a new profile has.
QString profile_text(const ClusterProfile &profile);
ClusterProfile profile_of(const QString &text);
