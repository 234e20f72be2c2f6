#include "batch/smiles_lines.h"

#include "chem/text_lines.h"

QList<SmilesLine> read_smiles_lines(const QByteArray &bytes)
{
    // Notepad on Windows may begin the file with a byte-order mark, which belongs to no SMILES.
    QByteArrayView text_bytes(bytes);
    if (text_bytes.startsWith("\xEF\xBB\xBF"))
        text_bytes = text_bytes.sliced(3);
    QList<SmilesLine> molecules;
    for (const QByteArrayView line : split_lines(text_bytes)) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.isEmpty())
            continue;
        // As obabel reads it: the SMILES ends at the first blank or tab, the rest is the title.
        qsizetype end = 0;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        molecules.append({text.left(end), text.mid(end).trimmed()});
    }
    return molecules;
}
