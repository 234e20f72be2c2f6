#pragma once

#include "batch/conversion_queue.h"
#include "chem/xyz.h"

#include <QList>
#include <QString>

// The molecules obabel wrote as XYZ on its standard output, or why there are none.
struct ObabelXyz
{
    QList<XyzFrame> frames; // each with the molecule's title as its comment
    QString reason; // empty when frames were read: obabel's own words, or the reader's
    bool started = true; // false: obabel could not be started at all, as `reason` says
};
ObabelXyz obabel_xyz(const ConversionEnd &end);

// The name a title line gives a molecule: none for a blank one or for "*****", which MOL2
// writes for a molecule without a name.
QString title_name(const QString &title);
