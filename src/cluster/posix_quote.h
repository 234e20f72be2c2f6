#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// One word for a POSIX sh command line that the shell reads back as exactly these bytes, with
// nothing expanded: the bytes go inside single quotes and each single quote becomes '\''.
// The empty text becomes ''. Every value Velquin places in a script run by a shell on a login
// node or in a job passes through here.
QByteArray posix_quote(QByteArrayView bytes);
// The text encoded as UTF-8, then quoted.
QByteArray posix_quote(const QString &text);
