#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <variant>

// What xtb says while it runs and when it ends, as values. Energies in Eh, gradient norms in
// Eh/bohr, times as xtb gives them (ps, fs, minutes, seconds as named).

// The limits of a geometry optimisation, stated by xtb before its first cycle.
struct OptimisationSetup
{
    int max_cycles = 0;
    double energy_threshold = 0;
    double gradient_threshold = 0;

    friend bool operator==(const OptimisationSetup &, const OptimisationSetup &) = default;
};

struct OptimisationCycle
{
    int cycle = 0;
    double energy = 0;
    double gradient_norm = 0;

    friend bool operator==(const OptimisationCycle &, const OptimisationCycle &) = default;
};

// The settings of a molecular dynamics run, stated by xtb before its first step.
struct MdSetup
{
    double total_ps = 0;
    double step_fs = 0;
    double temperature = 0; // K, the thermostat's target
    int max_steps = 0;
    // Steps between two frames of xtb.trj: xtb's "dump" over "step", cut to a whole number, and
    // a frame every step when "dump" is below "step" (xtb then states 0).
    int trajectory_every = 1;

    // Simulated time of a frame of xtb.trj: the first is written at step 0.
    double frame_ps(int frame_index) const
    {
        return frame_index * trajectory_every * step_fs / 1000;
    }

    // The frames of xtb.trj once every step has run: at step 0 and every trajectory_every steps
    // before the last.
    int frames_written() const { return (max_steps + trajectory_every - 1) / trajectory_every; }

    friend bool operator==(const MdSetup &, const MdSetup &) = default;
};

// One of xtb's MD lines (every 200 steps); "mean" values are averages since the start.
struct MdStep
{
    int step = 0;
    double time_ps = 0;
    double mean_potential_energy = 0;
    double kinetic_energy = 0;
    double mean_temperature = 0;
    double temperature = 0;
    double total_energy = 0;

    friend bool operator==(const MdStep &, const MdStep &) = default;
};

// xtb's own estimate before it computes the Hessian.
struct HessianEstimate
{
    double wall_minutes = 0;

    friend bool operator==(const HessianEstimate &, const HessianEstimate &) = default;
};

using XtbEvent
    = std::variant<OptimisationSetup, OptimisationCycle, MdSetup, MdStep, HessianEstimate>;

// Something xtb printed that changes what an otherwise finished result means.
struct XtbWarning
{
    enum class Kind {
        IgnoredInput, // xtb did not take an argument or a value (detail: xtb's words)
        IncompleteOptimisation, // a Hessian on a structure that is no minimum (detail: RMS
                                // gradient)
        RuntimeError, // xtb reported an error and went on (detail: xtb's words)
        MdUnstable, // the MD blew up and xtb ended it early
        ThermostatMissed, // the MD's mean temperature is off the target by more than 2 %
    };
    Kind kind;
    QString detail;

    friend bool operator==(const XtbWarning &, const XtbWarning &) = default;
};

struct XtbResult
{
    enum class Optimisation { None, Converged, NotConverged };

    std::optional<double> total_energy; // xtb's final lines
    std::optional<double> gradient_norm;
    std::optional<double> homo_lumo_gap; // eV
    Optimisation optimisation = Optimisation::None;
    int optimisation_cycles = 0;
    std::optional<OptimisationCycle> last_cycle;
    std::optional<double> wall_seconds;

    std::optional<double> zero_point_energy;
    std::optional<double> total_enthalpy;
    std::optional<double> total_free_energy;
    std::optional<int> imaginary_count; // as xtb's thermochemistry counts them
    std::optional<double> lowest_frequency; // cm⁻¹, negative for an imaginary mode

    std::optional<MdSetup> md_setup;
    std::optional<MdStep> last_md_step;
    std::optional<double> md_mean_temperature; // K, xtb's average over the whole run

    QString fatal_error; // why xtb stopped: its innermost reason, without the routine's name
    QList<XtbWarning> warnings;
};
