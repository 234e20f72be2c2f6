#pragma once

#include "chem/molecule.h"
#include "conformers/conformer_search.h"
#include "tools/captured_run.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcessEnvironment>
#include <QString>

// What a conformer search produced.
struct GeneratedConformers
{
    QList<Molecule> conformers; // in the order obabel wrote them
    QString sdf_file; // where obabel wrote them, with their bonds; empty when it did not
    QString failure; // obabel's or the reader's words when there are none; empty otherwise
    bool stopped = false; // ended by stop(), with no conformers
};

// Searches the conformers of one molecule with obabel, run as programs of their own one after
// the other (no shell, never blocking): the first molecule of the input file is read, built in
// 3D where it has no 3D coordinates, searched, and the conformers written to an SD file are read
// back as XYZ.
class ConformerGenerator final : public QObject
{
    Q_OBJECT

public:
    explicit ConformerGenerator(QObject *parent = nullptr);

    // Starts a search of the first molecule of `input_file`. obabel writes its files into the
    // existing `work_folder`, a folder of the search's own, where files of these names are
    // replaced: input.xyz, built.sdf, conformers.sdf, conformers.xyz. Answers once through
    // `finished`, through the event loop, never inside the call. False, and no answer, while a
    // search is under way.
    bool start(
        const QString &input_file, const QString &work_folder, const ConformerSearch &search);

    // Ends the search under way at once; `finished` then reports it stopped.
    void stop();

    bool running() const { return m_step != Step::idle; }

signals:
    void finished(const GeneratedConformers &result);

private:
    enum class Step { idle, reading, building, searching, listing, stopping };

    void run_obabel(Step step, const QStringList &arguments);
    void step_done(const CapturedRun &run);
    void finish(const GeneratedConformers &result);
    QString file(const QString &name) const;
    QString output(Step step) const; // the file obabel writes in `step`

    Step m_step = Step::idle;
    QPointer<QObject> m_run; // owns the obabel under way: deleting it ends the program silently
    QString m_input;
    QString m_folder;
    ConformerSearch m_search;
    QProcessEnvironment m_environment;
};
