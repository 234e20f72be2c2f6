#pragma once

#include <QString>

// XYZ files that Debian's obabel wrote with --gen3d; the test target defines
// VELQUIN_DRAWING_FIXTURES as their folder.
inline const QString drawing_fixtures = QStringLiteral(VELQUIN_DRAWING_FIXTURES);
