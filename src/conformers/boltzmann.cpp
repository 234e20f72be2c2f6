/*
 * Turns energies into normalised Boltzmann populations and averages values under them.
 */
#include "conformers/boltzmann.h"

#include <algorithm>
#include <cmath>

QList<double> boltzmann_weights(const QList<double> &energies, double temperature)
{
    if (energies.isEmpty())
        return {};
    const double lowest = *std::min_element(energies.begin(), energies.end());
    const double rt = gas_constant_kcal * temperature;
    QList<double> weights;
    weights.reserve(energies.size());
    double sum = 0;
    for (const double energy : energies) {
        // The lowest state adds exp(0) = 1, so the sum is never below 1. At 298.15 K, RT is about
        // 0.592: energies 0 and 1 give 1 and 0.185, hence weights 0.844 and 0.156.
        weights.append(std::exp(-(energy - lowest) / rt));
        sum += weights.back();
    }
    for (double &weight : weights)
        weight /= sum;
    return weights;
}

double weighted_mean(const QList<double> &values, const QList<double> &weights)
{
    double mean = 0;
    for (qsizetype i = 0; i < values.size(); ++i)
        mean += weights[i] * values[i];
    return mean;
}
