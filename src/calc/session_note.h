#pragma once

#include "calc/input_file.h"
#include "calc/structure_check.h"

#include <QString>
#include <optional>

// What the session tells of a calculation's course besides xtb's own lines, as values; the
// window turns them into the user's words.
struct SessionNote
{
    enum class Kind {
        NoInput, // nothing has been chosen to compute
        InputUnusable, // `text`: the chosen file; `input_problem`: why it cannot be read
        Converting, // the input is being converted to XYZ
        Converted, // `text`: the XYZ file written
        ConversionFailed, // `text`: why
        Preparing, // xtb's command is about to be built; a new run's pane begins here
        UnknownMethod,
        MdInputWritten, // `text`: the path of md.inp
        MdInputFailed, // `text`: why
        SpinNotWhole,
        ExtraArgumentsNotSplittable,
        StructureRefused, // `refusal`: what is wrong with the structure
        TopologyRemoved, // an earlier molecule's GFN-FF topology was deleted
        Command, // `text`: xtb's argument vector joined by blanks
        Submitting, // `text`: the cluster profile's name
        TakingUp, // `text`: the followed job's title
        OptimisedStructureMissing, // the run wrote no xtbopt.xyz to export
        Stopped,
        NothingToStop,
    };

    Kind kind;
    QString text;
    // For a refusal: the input had been converted, so the status still says a conversion runs.
    bool after_conversion = false;
    std::optional<StructureRefusal> refusal;
    std::optional<InputProblem> input_problem;

    bool operator==(const SessionNote &) const = default;
};
