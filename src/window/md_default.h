#pragma once

#include <QString>

// The $md group offered when the task becomes md: eleven lines, each ending in a line break.
QString default_md_input();
