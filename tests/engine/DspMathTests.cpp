/*
 * Checks DspMath::tanh against the library tanh computed in double precision, both over a dense
 * sweep and at edge inputs: zero, a tiny value, saturation, infinity, odd symmetry and NaN.
 */
#include "engine/DspMath.h"

#include <gtest/gtest.h>

#include <limits>

TEST (DspMath, TanhMatchesTheLibraryToAFewUlps)
{
    double worstRelativeError = 0.0;

    // A step of 3.1e-4 across [-20, 20] visits about 129,000 points, including the fully saturated
    // ends.
    for (float x = -20.0f; x <= 20.0f; x += 3.1e-4f)
    {
        const double expected = std::tanh (static_cast<double> (x));
        const double error = std::abs (DspMath::tanh (x) - expected);
        // The error is relative to the expected value, and absolute where that value is exactly
        // zero, so zero never divides.
        worstRelativeError = std::max (worstRelativeError, expected != 0.0 ? error / std::abs (expected) : error);
    }

    // Three float epsilons is about 3.6e-7 of relative error.
    EXPECT_LT (worstRelativeError, 3.0 * std::numeric_limits<float>::epsilon());
}

TEST (DspMath, TanhKeepsSignsLimitsAndTinyValues)
{
    EXPECT_EQ (DspMath::tanh (0.0f), 0.0f);
    // A tiny input must come back bit-for-bit unchanged, not merely close to itself.
    EXPECT_EQ (DspMath::tanh (1.0e-30f), 1.0e-30f);
    EXPECT_EQ (DspMath::tanh (100.0f), 1.0f);
    EXPECT_EQ (DspMath::tanh (-100.0f), -1.0f);
    EXPECT_EQ (DspMath::tanh (std::numeric_limits<float>::infinity()), 1.0f);
    EXPECT_FLOAT_EQ (DspMath::tanh (-0.3f), -DspMath::tanh (0.3f));
    EXPECT_TRUE (std::isnan (DspMath::tanh (std::numeric_limits<float>::quiet_NaN())));
}
