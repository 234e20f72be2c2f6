#pragma once

#include <QCoreApplication>

// Velquin's sentences share one translation context. The Chinese text in the source is what
// shows without a translation; translations/velquin_en.ts gives each its English form.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(Velquin)
};
