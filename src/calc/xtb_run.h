#pragma once

#include "calc/output_lines.h"

#include <QObject>
#include <QProcess>
#include <QStringList>

// How a run of xtb ended. Exactly one of these reaches `ended`, also when xtb never started.
struct RunEnd
{
    enum class Kind { Exited, Failed };
    Kind kind = Kind::Exited;
    int exit_code = 0; // Exited: xtb's status; the negated signal when it was killed
    bool stop_requested = false;
    QString failure; // Failed: the system's description
};

// One calculation: enters the input's folder, runs xtb there with its output and error merged,
// and hands over each complete line as soon as a read delivers it. xtb gets the largest stack the
// system allows: its default is too small for molecules of a few hundred atoms. Driven by the event
// loop, so the window stays responsive without a thread of its own.
class XtbRun final : public QObject
{
    Q_OBJECT

public:
    XtbRun(QStringList command, QString xyz_file,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
        QObject *parent = nullptr);
    // A run dropped while xtb still runs ends xtb at once and reports nothing.
    ~XtbRun() override;

    // Emits `ended` with a failure, after returning, when the folder or the program fails.
    void start();

    // True while xtb has started and not yet exited.
    bool child_running() const;

    // Asks xtb to end and kills it if it has not ended after a grace period.
    void stop();

signals:
    // Complete lines, each ending in "\n" (the last piece of the output may lack it).
    void lines(const QString &text);
    void ended(const RunEnd &end);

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
