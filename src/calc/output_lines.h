#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Turns the merged output of xtb, read in arbitrary pieces, into complete lines of text.
// Lines end at LF, CR LF or a lone CR, found in the bytes before decoding, so a character split
// between two reads is decoded whole. Bytes that are not UTF-8 become U+FFFD, one for each byte
// of an invalid or truncated sequence (Qt's decoder; a BOM is kept as U+FEFF).
class OutputLineDecoder
{
public:
    // Feeds the bytes of one read; returns every line completed by them, each ending in "\n",
    // joined in one string (empty when none completed). A CR at the very end of a read is held
    // back, as it may be the first half of CR LF.
    QString take_lines(QByteArrayView bytes);
    // The last piece without a line end (unchanged, no "\n" added), or a held-back lone CR
    // delivered as a line end; call once when the pipe has ended.
    QString finish();

private:
    QByteArray m_pending;
};
