/*
 * Translates between the calculation's types and those the history keeps: a verdict's outcome into
 * a RunOutcome, and an XtbResult into flat RunFigures and back. The flat form spreads the
 * optimisation state, the MD setup and the last MD step over separate optionals, and the way back
 * rebuilds them from the optionals that are present. A figure added to one direction has to be
 * added to the other, or it is lost on the round trip.
 */
#include "history/run_record.h"

RunOutcome recorded_outcome(RunVerdict::Outcome outcome)
{
    switch (outcome) {
    case RunVerdict::Outcome::Completed:
        return RunOutcome::Completed;
    case RunVerdict::Outcome::NotConverged:
        return RunOutcome::NotConverged;
    case RunVerdict::Outcome::Failed:
        return RunOutcome::Failed;
    case RunVerdict::Outcome::Stopped:
        return RunOutcome::Stopped;
    case RunVerdict::Outcome::OutOfReach:
        return RunOutcome::OutOfReach;
    }
    // Reached only by a value outside the listed cases. The switch has no default, so a compiler
    // can warn when a new outcome is left out.
    return RunOutcome::Failed;
}

RunFigures run_figures(const XtbResult &result)
{
    RunFigures figures;
    figures.total_energy = result.total_energy;
    figures.gradient_norm = result.gradient_norm;
    figures.homo_lumo_gap = result.homo_lumo_gap;
    // Without an optimisation both fields stay absent, which is how xtb_result() tells None from
    // NotConverged.
    if (result.optimisation != XtbResult::Optimisation::None) {
        figures.optimisation_converged = result.optimisation == XtbResult::Optimisation::Converged;
        figures.optimisation_cycles = result.optimisation_cycles;
    }
    figures.zero_point_energy = result.zero_point_energy;
    figures.enthalpy = result.total_enthalpy;
    figures.free_energy = result.total_free_energy;
    figures.imaginary_count = result.imaginary_count;
    figures.lowest_wavenumber = result.lowest_frequency;
    figures.md_mean_temperature = result.md_mean_temperature;
    if (result.md_setup) {
        figures.md_target_temperature = result.md_setup->temperature;
        figures.md_planned_ps = result.md_setup->total_ps;
    }
    if (result.last_md_step)
        figures.md_simulated_ps = result.last_md_step->time_ps;
    figures.wall_seconds = result.wall_seconds;
    return figures;
}

XtbResult xtb_result(const RunFigures &figures)
{
    XtbResult result;
    result.total_energy = figures.total_energy;
    result.gradient_norm = figures.gradient_norm;
    result.homo_lumo_gap = figures.homo_lumo_gap;
    // Tests whether the figure is present, not whether it is true: a stored false still means that
    // an optimisation took place, and gives NotConverged.
    if (figures.optimisation_converged) {
        result.optimisation = *figures.optimisation_converged
            ? XtbResult::Optimisation::Converged
            : XtbResult::Optimisation::NotConverged;
        result.optimisation_cycles = figures.optimisation_cycles.value_or(0);
    }
    result.zero_point_energy = figures.zero_point_energy;
    result.total_enthalpy = figures.enthalpy;
    result.total_free_energy = figures.free_energy;
    result.imaginary_count = figures.imaginary_count;
    result.lowest_frequency = figures.lowest_wavenumber;
    result.md_mean_temperature = figures.md_mean_temperature;
    // Either figure alone is enough to rebuild the setup, and the absent one becomes 0: a planned
    // 50 ps without a temperature gives total_ps 50 and temperature 0.
    if (figures.md_planned_ps || figures.md_target_temperature) {
        MdSetup setup;
        setup.total_ps = figures.md_planned_ps.value_or(0);
        setup.temperature = figures.md_target_temperature.value_or(0);
        result.md_setup = setup;
    }
    if (figures.md_simulated_ps) {
        MdStep step;
        step.time_ps = *figures.md_simulated_ps;
        result.last_md_step = step;
    }
    result.wall_seconds = figures.wall_seconds;
    return result;
}
