#pragma once

#include "support/window_fixture.h"

#include <QDir>
#include <QPushButton>
#include <QRegularExpression>

// A window for runs of the real xtb in a folder "run" of its own, with what their outcome tests
// need: choosing a file, running it to its end, and the energy xtb printed.
struct OutcomeWindow : WindowFixture
{
    OutcomeWindow()
    {
        if (!velquin->ready())
            qFatal("the window did not start: xtb or obabel missing from the search path");
        QDir(folder.path()).mkdir(QStringLiteral("run"));
    }

    QString in_run(const QString &name) const
    {
        return folder.filePath(QStringLiteral("run/") + name);
    }

    void select(const QString &path)
    {
        dialogs.file_answers << path;
        velquin->input().open_dialog();
    }

    void run_to_end()
    {
        widget<QPushButton>("run_button")->click();
        QTRY_VERIFY_WITH_TIMEOUT(velquin->session().state() == RunState::Idle, xtb_timeout_ms);
    }

    // The energy of xtb's final box, "| TOTAL ENERGY  -1.209232312857 Eh |".
    double total_energy()
    {
        static const QRegularExpression box(
            QStringLiteral("\\| TOTAL ENERGY\\s+(-?\\d+\\.\\d+) Eh"));
        const auto match = box.match(pane());
        return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
    }
};

// A straight-chain alkane CnH2n+2 in a rough zigzag: enough for a single point.
inline QByteArray alkane(int carbons)
{
    QByteArray atoms;
    int count = 0;
    const auto add = [&](const char *element, double x, double y, double z) {
        atoms += QByteArray(element) + ' ' + QByteArray::number(x, 'f', 4) + ' '
            + QByteArray::number(y, 'f', 4) + ' ' + QByteArray::number(z, 'f', 4) + '\n';
        ++count;
    };
    for (int i = 0; i < carbons; ++i) {
        const double x = i * 1.255, y = i % 2 ? 0.89 : 0.0, side = i % 2 ? 1.0 : -1.0;
        add("C", x, y, 0);
        add("H", x, y + side * 0.63, 0.89);
        add("H", x, y + side * 0.63, -0.89);
    }
    add("H", -1.0, 0.4, 0);
    add("H", (carbons - 1) * 1.255 + 1.0, (carbons - 1) % 2 ? 1.29 : 0.4, 0);
    return QByteArray::number(count) + "\n\n" + atoms;
}
