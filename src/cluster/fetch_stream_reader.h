#pragma once

#include "cluster/staged_files.h"

#include <QByteArray>

// Reads the fetch script's answer piece by piece as it arrives, and writes each file into the
// staging folder as its bytes come: memory stays bounded by the pieces, never by a file. The
// answer is "token files N BYTES" and then, for each file, a line "token size name" and its
// bytes; whatever the user's start-up files print before the first token is skipped.
class FetchStreamReader
{
public:
    FetchStreamReader(QByteArray token, StagedFiles &files);

    // False once the answer is malformed or a file cannot be written; error() says why.
    bool feed(QByteArrayView bytes);
    // After the answer's end: false when it was cut short.
    bool finish();
    const QString &error() const { return m_error; }

private:
    enum class Expect { Start, Header, Body };

    bool read_header(const QByteArray &line);
    bool fail(const QString &why);

    QByteArray m_header; // the token and a blank: each header line begins with it
    StagedFiles &m_files;
    Expect m_expect = Expect::Start;
    QByteArray m_line; // a header line, or the tail of the noise before the first one
    qint64 m_left = 0; // of the current file's bytes
    bool m_listed = false;
    QString m_error;
};
