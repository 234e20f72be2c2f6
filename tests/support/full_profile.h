/*
 * Builds a cluster profile whose texts also hold what storing or quoting can garble: Chinese
 * characters and a space in the name, a space in the folder, quotes in the options, a line break
 * in the setup lines.
 */
#pragma once

#include "cluster/cluster_profile.h"

// A cluster profile with every field set to something other than its default.
inline ClusterProfile full_profile()
{
    using namespace Qt::StringLiterals;
    ClusterProfile profile;
    profile.name = u"课题组 cluster"_s;
    profile.login = u"me@login.example.org"_s;
    profile.port = 2222;
    profile.remote_folder = u"~/velquin jobs"_s;
    profile.partition = u"short"_s;
    profile.time_limit = u"2:00:00"_s;
    profile.cpus_per_task = 4;
    profile.array_task_limit = 3;
    profile.memory = u"8G"_s;
    profile.account = u"chem"_s;
    profile.extra_options = u"--qos=low --comment='a b'"_s;
    profile.setup_lines = u"module load xtb\nexport OMP_STACKSIZE=4G"_s;
    return profile;
}
