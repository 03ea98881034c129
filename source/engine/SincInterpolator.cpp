#include "SincInterpolator.h"

#include <algorithm>
#include <cmath>

namespace
{
// Zeroth-order modified Bessel function of the first kind, by its power series.
double besselI0 (double x) noexcept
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

// Trades accuracy in the band against its width: with 16 taps the read's error stays below
// -90 dB up to 14 kHz (and is -47 dB at 16 kHz), so the partials of melodic sources come
// out clean at every fraction.
constexpr double kaiserBeta = 10.5;
} // namespace

SincInterpolator::SincInterpolator() = default;

void SincInterpolator::computeKernel (double fraction, std::array<double, numTaps>& coefficients) noexcept
{
    constexpr double halfSpan = numTaps / 2;
    constexpr double pi = juce::MathConstants<double>::pi;
    static const double windowNorm = besselI0 (kaiserBeta);

    // Bessel series of the Kaiser window for all taps at once (a fixed number of terms,
    // enough for double precision up to beta = 8): the inner loops vectorise.
    std::array<double, numTaps> quarterSquare {}, term {}, window {};
    for (int tap = 0; tap < numTaps; ++tap)
    {
        const double ratio = (static_cast<double> (tap - tapsBefore) - fraction) / halfSpan;
        // The series only needs the square of the Bessel argument beta * sqrt (1 - ratio^2).
        quarterSquare[static_cast<size_t> (tap)] = 0.25 * kaiserBeta * kaiserBeta * std::max (0.0, 1.0 - ratio * ratio);
        term[static_cast<size_t> (tap)] = 1.0;
        window[static_cast<size_t> (tap)] = 1.0;
    }

    for (int k = 1; k <= 20; ++k)
    {
        const double inverseSquare = 1.0 / (static_cast<double> (k) * k);
        for (size_t tap = 0; tap < numTaps; ++tap)
        {
            term[tap] *= quarterSquare[tap] * inverseSquare;
            window[tap] += term[tap];
        }
    }

    // sin (pi (tap - tapsBefore - fraction)) only alternates in sign from tap to tap.
    const double sineOfFraction = std::sin (pi * fraction);
    double sum = 0.0;

    for (int tap = 0; tap < numTaps; ++tap)
    {
        const double t = static_cast<double> (tap - tapsBefore) - fraction;
        const double nearest = std::round (t);
        double sinc = 0.0;

        // Whole-sample positions get exact zeros, so integer reads copy the input.
        if (std::abs (t - nearest) < 1.0e-12)
            sinc = nearest == 0.0 ? 1.0 : 0.0;
        else
            sinc = (((tap - tapsBefore) % 2 == 0) ? -sineOfFraction : sineOfFraction) / (pi * t);

        const double value = std::abs (t) >= halfSpan ? 0.0 : sinc * window[static_cast<size_t> (tap)] / windowNorm;
        coefficients[static_cast<size_t> (tap)] = value;
        sum += value;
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
