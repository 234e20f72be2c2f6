#pragma once

#include <QString>

struct MdInputWrite
{
    QString path; // the folder joined with "md.inp" by the platform's separator
    QString error; // empty on success, else a description for the user
};

// Writes the MD text, trimmed of white space at both ends, encoded in GBK with the platform's
// line ends, to "md.inp" in `folder`. A text that GBK cannot hold is refused before the file is
// touched, and the file is replaced whole, so a failed write leaves an earlier md.inp intact.
MdInputWrite write_md_input(const QString &folder, const QString &md_text);
