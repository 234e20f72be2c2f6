#pragma once

#include "calc/calculation_run.h"
#include "calc/output_lines.h"

#include <QProcess>
#include <QStringList>

// One calculation: enters the input's folder, runs xtb there with its output and error merged,
// and hands over each complete line as soon as a read delivers it. xtb gets the largest stack the
// system allows: its default is too small for molecules of a few hundred atoms. Driven by the event
// loop, so the window stays responsive without a thread of its own.
class XtbRun final : public CalculationRun
{
    Q_OBJECT

public:
    XtbRun(QStringList command, QString xyz_file,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
        QObject *parent = nullptr);
    // A run dropped while xtb still runs ends xtb at once and reports nothing.
    ~XtbRun() override;

    // Emits `ended` with a failure, after returning, when the folder or the program fails.
    void start() override;

    // True while xtb has started and not yet exited.
    bool child_running() const override;

    // Asks xtb to end and kills it if it has not ended after a grace period.
    void stop() override;

private:
    void read_output();
    void fail(const QString &description);

    QStringList m_command;
    QString m_xyz_file;
    QProcess m_process;
    OutputLineDecoder m_decoder;
    bool m_stop_requested = false;
    bool m_ended = false;
};
