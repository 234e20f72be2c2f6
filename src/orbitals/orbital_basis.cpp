/*
 * Prepares Gaussian shells for evaluation and computes the analytic overlaps between them. A shell
 * gets its cutoff radius from its farthest-reaching primitive and one norm per Cartesian function,
 * taken from the same overlap formula that later fills the matrix. That formula sums over pairs of
 * primitives and splits each integral into three one-dimensional moments. Function indices run on
 * from shell to shell and must match the order of the orbital coefficients.
 */
#include "orbitals/orbital_basis.h"

#include <cmath>
#include <numbers>

namespace {

// A primitive counts where it is at least this share of its own largest value.
constexpr double primitive_cutoff = 1e-8;

// (2k − 1)!! for k = 0, 1, 2, … (the moments of a Gaussian).
double odd_double_factorial(int k)
{
    double product = 1;
    for (int factor = 2 * k - 1; factor > 1; factor -= 2)
        product *= factor;
    return product;
}

// The value after step i is itself a binomial coefficient, so each division is exact: n = 4 and k
// = 2 goes 1, 3, 6.
double binomial(int n, int k)
{
    double value = 1;
    for (int i = 1; i <= k; ++i)
        value = value * (n - k + i) / i;
    return value;
}

// ∫ (x − a)^i (x − b)^j exp(−p (x − centre)²) dx over the real line.
double moment_1d(int i, int j, double a, double b, double centre, double p)
{
    // Each factor is rewritten around the centre, x − a = (x − centre) + (centre − a), and
    // expanded; odd powers of x − centre integrate to zero by symmetry. When a and b coincide the
    // shifts are 0, and std::pow(0, 0) = 1 keeps the one term that remains: i = j = 1 gives 1 /
    // (2p) times √(π / p).
    double sum = 0;
    for (int u = 0; u <= i; ++u) {
        for (int v = 0; v <= j; ++v) {
            const int n = u + v;
            if (n % 2)
                continue;
            sum += binomial(i, u) * binomial(j, v) * std::pow(centre - a, i - u)
                * std::pow(centre - b, j - v) * odd_double_factorial(n / 2)
                / std::pow(2 * p, n / 2);
        }
    }
    return sum * std::sqrt(std::numbers::pi / p);
}

// The overlap of two bare primitives x^… exp(−α r²) on centres a and b.
double primitive_overlap(const CartesianPowers &pa, double alpha, const Vec3 &a,
    const CartesianPowers &pb, double beta, const Vec3 &b)
{
    // The product of two Gaussians is one Gaussian at their weighted centre, damped by their
    // distance. With both exponents 1, p is 2, mu is 0.5 and the centre lies midway.
    const double p = alpha + beta, mu = alpha * beta / p;
    const Vec3 centre{(alpha * a.x + beta * b.x) / p, (alpha * a.y + beta * b.y) / p,
        (alpha * a.z + beta * b.z) / p};
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::exp(-mu * (dx * dx + dy * dy + dz * dz))
        * moment_1d(pa.x, pb.x, a.x, b.x, centre.x, p)
        * moment_1d(pa.y, pb.y, a.y, b.y, centre.y, p)
        * moment_1d(pa.z, pb.z, a.z, b.z, centre.z, p);
}

// The overlap of the contracted functions `fa` of shell a and `fb` of shell b, norms left out.
double contracted_overlap(
    const BasisShell &a, const CartesianPowers &fa, const BasisShell &b, const CartesianPowers &fb)
{
    double sum = 0;
    for (qsizetype i = 0; i < a.exponents.size(); ++i)
        for (qsizetype j = 0; j < b.exponents.size(); ++j)
            sum += a.coefficients[i] * b.coefficients[j]
                * primitive_overlap(
                    fa, a.exponents[i], a.centre_bohr, fb, b.exponents[j], b.centre_bohr);
    return sum;
}

// Where r^l exp(−α r²) has fallen to `primitive_cutoff` of its largest value, outside its peak.
double primitive_radius(int l, double alpha)
{
    // Logarithms keep tiny exponentials from underflowing. For l = 0 the peak lies at r = 0, where
    // 0 · log(0) is not a number, so the peak's logarithm, 0, is put in directly below.
    const auto log_value = [&](double r) { return l * std::log(r) - alpha * r * r; };
    const double peak = std::sqrt(l / (2 * alpha));
    const double floor = (l ? log_value(peak) : 0) + std::log(primitive_cutoff);
    double inside = peak, outside = peak + 1;
    while (log_value(outside) > floor)
        outside *= 2;
    // Halving keeps the crossing between the two bounds, and the outer one is returned so that the
    // radius errs on the large side. For l = 0 and exponent 1 it is √18.42 ≈ 4.29.
    for (int step = 0; step < 60; ++step) {
        const double middle = (inside + outside) / 2;
        (log_value(middle) > floor ? inside : outside) = middle;
    }
    return outside;
}

} // namespace

// GridKernel::add_shell() fills its values in this same order, so the two must change together.
// Any l above 1 gets the d functions; the parser lets none beyond 2 through.
QList<CartesianPowers> cartesian_functions(int l)
{
    switch (l) {
    case 0:
        return {{0, 0, 0}};
    case 1:
        return {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    default:
        return {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}};
    }
}

OrbitalBasis orbital_basis(const MoldenFile &file)
{
    OrbitalBasis basis;
    for (const MoldenShell &read : file.shells) {
        BasisShell shell;
        shell.centre_bohr = file.atoms[read.atom].position_bohr;
        shell.l = read.l;
        for (const MoldenPrimitive &primitive : read.primitives) {
            shell.exponents.append(primitive.exponent);
            shell.coefficients.append(primitive.coefficient);
            shell.radius_bohr
                = std::max(shell.radius_bohr, primitive_radius(read.l, primitive.exponent));
        }
        // Must follow the loop above, as the self-overlap needs the complete contraction. A
        // self-overlap of 0.25 gives a norm of 2.
        for (const CartesianPowers &function : cartesian_functions(read.l))
            shell.norms.append(1 / std::sqrt(contracted_overlap(shell, function, shell, function)));
        // An s, a p and a d shell in turn start at 0, 1 and 4 and bring the count to 10.
        shell.first_function = basis.function_count;
        basis.function_count += int(shell.norms.size());
        basis.shells.append(shell);
    }
    return basis;
}

std::vector<double> basis_overlap(const OrbitalBasis &basis)
{
    const int n = basis.function_count;
    std::vector<double> overlap(std::size_t(n) * n);
    for (const BasisShell &a : basis.shells) {
        const QList<CartesianPowers> fa = cartesian_functions(a.l);
        for (const BasisShell &b : basis.shells) {
            const QList<CartesianPowers> fb = cartesian_functions(b.l);
            for (qsizetype i = 0; i < fa.size(); ++i)
                for (qsizetype j = 0; j < fb.size(); ++j)
                    overlap[std::size_t(a.first_function + i) * n + b.first_function + j]
                        = a.norms[i] * b.norms[j] * contracted_overlap(a, fa[i], b, fb[j]);
        }
    }
    return overlap;
}

// `b` must be as long as `a`, and `overlap` must have that many rows and columns.
double orbital_overlap(
    const std::vector<double> &overlap, const QList<double> &a, const QList<double> &b)
{
    const qsizetype n = a.size();
    double sum = 0;
    for (qsizetype i = 0; i < n; ++i)
        for (qsizetype j = 0; j < n; ++j)
            sum += a[i] * overlap[std::size_t(i * n + j)] * b[j];
    return sum;
}
