#pragma once

#include "calc/session_note.h"
#include "tools/structure_export.h"
#include "window/dialogs.h"

#include <optional>

// What the window says of a note of the session: a pane text, a status text and a box, each
// empty when the note leaves it as it is.
struct NoteWords
{
    QString pane;
    QString status;
    struct Box
    {
        Dialogs::Box kind;
        QString title;
        QString text;
    };
    std::optional<Box> box;
};

NoteWords note_words(const SessionNote &note);

// The pane line that refuses a structure, ending in "计算未开始。\n".
QString refusal_words(const StructureRefusal &refusal);

// The pane's report of a finished export.
QString export_words(const ExportOutcome &outcome);
