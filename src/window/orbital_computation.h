#pragma once

#include "orbitals/marching_cubes.h"
#include "orbitals/orbital_levels.h"
#include "tools/background_task.h"

#include <QObject>
#include <memory>

// An orbital's two surfaces at +isovalue and −isovalue.
struct OrbitalSurfaces
{
    int orbital = -1; // index into the Molden file's orbitals
    IsoSurface positive;
    IsoSurface negative;
};

// Reads a run's molden.input and computes the orbital the user chooses on a grid around the
// molecule, and its surfaces, each off the window's thread. A new request replaces the one still
// being worked on; the last grid stays for saving it as a cube file.
class OrbitalComputation final : public QObject
{
    Q_OBJECT

public:
    // The isovalue a surface is drawn at unless the user chooses another, in a.u.
    static constexpr double default_isovalue = 0.05;

    explicit OrbitalComputation(QObject *parent = nullptr);
    ~OrbitalComputation() override;

    // Reads the file at `path`: loaded() or failed() follows.
    void load(const QString &path);
    // Forgets the file and whatever was asked of it.
    void clear();
    // Computes orbital `orbital` of the file on its grid: progress() now and then, then
    // surfaces_ready().
    void compute(int orbital);
    // Draws the surfaces of the orbital computed last at ±`isovalue`.
    void set_isovalue(double isovalue);
    double isovalue() const { return m_isovalue; }

    // The grid of the orbital last computed; null before one is.
    const ScalarGrid *grid() const { return m_grid.get(); }
    const MoldenFile *file() const { return m_file.get(); }

signals:
    void loaded(const OrbitalLevels &levels, const Molecule &molecule);
    void failed(const QString &error);
    void progress(double share);
    void surfaces_ready(const OrbitalSurfaces &surfaces);

private:
    struct Loaded
    {
        std::shared_ptr<const MoldenFile> file;
        std::shared_ptr<const OrbitalBasis> basis;
        OrbitalLevels levels;
        QString error;
    };
    struct Computed
    {
        std::shared_ptr<const ScalarGrid> grid;
        OrbitalSurfaces surfaces;
    };
    void start_surfaces();
    // Runs `then` once the task that calls it has returned: a listener may start the next task.
    // The answer of the request numbered `generation`, unless a later request replaced it.
    void later(int generation, std::function<void()> then);

    std::shared_ptr<const MoldenFile> m_file;
    std::shared_ptr<const OrbitalBasis> m_basis;
    std::shared_ptr<const ScalarGrid> m_grid;
    int m_grid_orbital = -1;
    double m_isovalue = default_isovalue;
    int m_generation = 0; // of the requests: an answer to an earlier one is dropped
    std::unique_ptr<BackgroundTask<Loaded>> m_loading;
    std::unique_ptr<BackgroundTask<Computed>> m_computing;
};
