#pragma once

#include <QIODevice>
#include <QString>
#include <optional>

// Checks that `file` holds exactly one whole XYZ record: a positive atom count, a title line, as
// many atom lines (element symbol and three coordinates) as counted, the last of them ended by a
// line end, and nothing after them but blank lines. Returns the first problem found, for the
// user; nothing for a whole record. A file cut short (a full disk) or holding several molecules
// fails here.
std::optional<QString> xyz_record_problem(QIODevice &file);
