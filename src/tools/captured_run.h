#pragma once

#include <QByteArray>
#include <QString>

// A program run to its end with its output and error captured apart.
struct CapturedRun
{
    QString start_error; // non-empty when the program could not be started
    int exit_code = -1;
    bool crashed = false;
    QByteArray standard_output;
    QByteArray error_output;
};
