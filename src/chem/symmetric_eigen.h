#pragma once

#include <array>
#include <cmath>
#include <cstddef>

template <std::size_t n> using SquareMatrix = std::array<std::array<double, n>, n>;

// Eigenvalues and eigenvectors of a symmetric n×n matrix.
template <std::size_t n> struct SymmetricEigen
{
    std::array<double, n> values{}; // in no particular order
    SquareMatrix<n> vectors{}; // the eigenvector of values[k] is column k
};

// By Jacobi rotations: at the small sizes used here (3 and 4) a handful of sweeps reach machine
// precision, and the method needs nothing beyond the standard library.
template <std::size_t n> SymmetricEigen<n> symmetric_eigen(SquareMatrix<n> a)
{
    SymmetricEigen<n> result;
    for (std::size_t k = 0; k < n; ++k)
        result.vectors[k][k] = 1;
    SquareMatrix<n> &vectors = result.vectors;
    for (int sweep = 0; sweep < 50; ++sweep) {
        double off = 0, diagonal = 0;
        for (std::size_t p = 0; p < n; ++p) {
            diagonal += std::abs(a[p][p]);
            for (std::size_t q = p + 1; q < n; ++q)
                off += std::abs(a[p][q]);
        }
        if (off < 1e-14 * (diagonal + 1e-300))
            break;
        for (std::size_t p = 0; p + 1 < n; ++p) {
            for (std::size_t q = p + 1; q < n; ++q) {
                if (a[p][q] == 0)
                    continue;
                const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
                const double t
                    = (theta >= 0 ? 1 : -1) / (std::abs(theta) + std::sqrt(theta * theta + 1));
                const double c = 1 / std::sqrt(t * t + 1), s = t * c;
                for (std::size_t k = 0; k < n; ++k) {
                    const double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (std::size_t k = 0; k < n; ++k) {
                    const double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                for (std::size_t k = 0; k < n; ++k) {
                    const double vkp = vectors[k][p], vkq = vectors[k][q];
                    vectors[k][p] = c * vkp - s * vkq;
                    vectors[k][q] = s * vkp + c * vkq;
                }
            }
        }
    }
    for (std::size_t k = 0; k < n; ++k)
        result.values[k] = a[k][k];
    return result;
}
