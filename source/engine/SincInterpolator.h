#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

/** Band-limited fractional-delay reader: a Kaiser-windowed sinc of 16 taps, held as a
    table of kernel phases that is interpolated linearly between neighbouring phases.

    A fraction of exactly 0 gives the sample itself, so an integer read position
    reproduces the input bit for bit. */
class SincInterpolator
{
public:
    static constexpr int numTaps = 16;
    /** Taps before the read position's integer sample (that sample itself is tap 7). */
    static constexpr int tapsBefore = numTaps / 2 - 1;
    static constexpr int numPhases = 256;

    SincInterpolator();

    /** Builds the kernel table; allocates, so call it off the audio thread. */
    void prepare();

    /** Value between samples[tapsBefore] and samples[tapsBefore + 1], at the given
        fraction (0 <= fraction < 1) of the way. Reads samples[0 .. numTaps - 1]. */
    float interpolate (const float* samples, float fraction) const noexcept
    {
        const float phasePosition = fraction * static_cast<float> (numPhases);
        const int phase = juce::jlimit (0, numPhases - 1, static_cast<int> (phasePosition));
        const float blend = phasePosition - static_cast<float> (phase);
        const float* lower = kernels.data() + phase * numTaps;
        const float* upper = lower + numTaps;

        // Four independent partial sums: they map onto one SIMD register and keep the
        // additions from waiting on each other.
        std::array<float, 4> sums {};
        for (int tap = 0; tap < numTaps; tap += 4)
            for (size_t lane = 0; lane < 4; ++lane)
            {
                const int index = tap + static_cast<int> (lane);
                sums[lane] += samples[index] * (lower[index] + blend * (upper[index] - lower[index]));
            }

        return (sums[0] + sums[1]) + (sums[2] + sums[3]);
    }

    /** The kernel for a fraction computed exactly rather than from the table, for
        measures that need more than the table's resolution. */
    static void computeKernel (double fraction, std::array<double, numTaps>& coefficients) noexcept;

private:
    // numPhases + 1 rows of numTaps coefficients; the last row is the first shifted by one tap.
    std::vector<float> kernels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SincInterpolator)
};
