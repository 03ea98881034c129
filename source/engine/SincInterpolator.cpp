#include "SincInterpolator.h"

#include <cmath>

namespace
{
    // Zeroth-order modified Bessel function of the first kind, by its power series.
    double besselI0 (double x)
    {
        double sum = 1.0, term = 1.0;
        const double quarterSquare = 0.25 * x * x;

        for (int k = 1; k < 64 && term > 1.0e-17 * sum; ++k)
        {
            term *= quarterSquare / (static_cast<double> (k) * k);
            sum += term;
        }

        return sum;
    }

    // Trades the pass band's flatness against the kernel's leakage; tuned on shifted tones.
    constexpr double kaiserBeta = 8.0;
} // namespace

SincInterpolator::SincInterpolator() = default;

void SincInterpolator::computeKernel (double fraction, std::array<double, numTaps>& coefficients) noexcept
{
    constexpr double halfSpan = numTaps / 2;
    const double windowNorm = besselI0 (kaiserBeta);
    double sum = 0.0;

    for (int tap = 0; tap < numTaps; ++tap)
    {
        const double t = static_cast<double> (tap - tapsBefore) - fraction;
        // Whole-sample positions get exact zeros, so integer reads copy the input.
        const double nearest = std::round (t);
        const double sinc = std::abs (t - nearest) < 1.0e-12 ? (nearest == 0.0 ? 1.0 : 0.0)
                                                              : std::sin (juce::MathConstants<double>::pi * t) / (juce::MathConstants<double>::pi * t);
        const double ratio = t / halfSpan;
        const double window = std::abs (ratio) >= 1.0 ? 0.0 : besselI0 (kaiserBeta * std::sqrt (1.0 - ratio * ratio)) / windowNorm;
        coefficients[static_cast<size_t> (tap)] = sinc * window;
        sum += sinc * window;
    }

    // Unit gain at DC for every fraction keeps low tones free of a ripple at the read rate.
    for (auto& c : coefficients)
        c /= sum;
}

void SincInterpolator::prepare()
{
    if (! kernels.empty())
        return;

    kernels.assign (static_cast<size_t> ((numPhases + 1) * numTaps), 0.0f);
    std::array<double, numTaps> row {};

    for (int phase = 0; phase <= numPhases; ++phase)
    {
        computeKernel (static_cast<double> (phase) / numPhases, row);

        for (int tap = 0; tap < numTaps; ++tap)
            kernels[static_cast<size_t> (phase * numTaps + tap)] = static_cast<float> (row[static_cast<size_t> (tap)]);
    }
}
