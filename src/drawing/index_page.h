#pragma once

#include <QByteArray>
#include <QString>

// An answer of the page route.
struct PageAnswer
{
    int status = 200;
    QByteArray content_type;
    QByteArray body;
};

// The page route: logs the template folder and its entries, then answers the template
// "chemdoodle.html" from `template_dir`, read as UTF-8, as HTML. A failure is logged with its trace
// and answered with status 500 and "Error: " + its description.
PageAnswer index(const QString &template_dir);
