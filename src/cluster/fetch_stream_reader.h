#pragma once

#include "cluster/staged_files.h"

#include <QByteArray>
#include <QList>

// Reads the fetch script's answer piece by piece as it arrives, and writes each file into the
// staging folder as its bytes come: memory stays bounded by the pieces, never by a file. The
// answer is a line "token size name" for each file, a line "token data", and then the files'
// bytes one after another; whatever the user's start-up files print before the first token is
// skipped.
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
    struct Listed
    {
        QString name;
        qint64 size = 0;
    };

    bool read_header(const QByteArray &line);
    // Begins the next listed file, and ends those of no bytes at once.
    bool next_file();
    bool fail(const QString &why);

    QByteArray m_header; // the token and a blank: each header line begins with it
    StagedFiles &m_files;
    Expect m_expect = Expect::Start;
    QByteArray m_line; // a header line, or the tail of the noise before the first one
    QList<Listed> m_listed;
    qsizetype m_current = -1; // in m_listed, while its bytes come
    qint64 m_left = 0; // of the current file's bytes
    QString m_error;
};
