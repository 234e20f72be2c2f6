/*
 * Centres a window on a screen, each axis on its own.
 */
#include "window/placement.h"

#include <cmath>

QPoint centred_origin(QSize screen, QSize window)
{
    // 1920 and 801 give 559.5, so 559; 600 and 801 give -100.5, so -100.
    const auto offset = [](int screen_extent, int window_extent) {
        return static_cast<int>(std::trunc(screen_extent / 2.0 - window_extent / 2.0));
    };
    return {offset(screen.width(), window.width()), offset(screen.height(), window.height())};
}
