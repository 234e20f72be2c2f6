#pragma once

#include <QList>

// The molar gas constant in kcal/(mol K) (CODATA 2018, with the thermochemical calorie).
inline constexpr double gas_constant_kcal = 1.987204259e-3;

// The Boltzmann populations w_i = exp(−ΔE_i/RT) / Σ_j exp(−ΔE_j/RT) of states of the given
// `energies` in kcal/mol at `temperature` in K, ΔE from the lowest so that no exponential
// overflows. They add up to 1; none for no states.
QList<double> boltzmann_weights(const QList<double> &energies, double temperature);

// Σ w_i v_i: the mean of `values` under `weights`, of the same length.
double weighted_mean(const QList<double> &values, const QList<double> &weights);
