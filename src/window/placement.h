#pragma once

#include <QPoint>
#include <QSize>

// Where the window's frame goes so that a window of `window` pixels sits in the middle of
// `screen`: half the difference, computed in floating point and truncated toward zero.
// Negative on a screen smaller than the window.
QPoint centred_origin(QSize screen, QSize window);
