/*
 * Supplies the starting text of the MD input as one constant string.
 */
#include "window/md_default.h"

using namespace Qt::StringLiterals;

QString default_md_input()
{
    // By the units in its own remarks, 50 ps at 4 fs a step make 12500 steps, and writing every 50
    // fs gives about 1000 geometries.
    return u"$md\n"
           u"nvt= true # whether to enable hot bath\n"
           u"temp= 298.15 # unit: K\n"
           u"time= 50 # unit: ps\n"
           u"step= 4 # unit: fs\n"
           u"dump= 50 # time(fs) interval for writing geom to xtb.trj\n"
           u"hmass= 4 # hydrogen mass\n"
           u"shake= 2 # whether to constrain the bond length；0-no，1-hydrogen，2-all\n"
           u"velo= false # whether to print atom velocity to xtb.trj\n"
           u"restart= false # whether to read atom velocity from mdrestart\n"
           u"$end\n"_s;
}
