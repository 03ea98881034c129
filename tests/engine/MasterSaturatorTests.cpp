/*
 * Renders a mono signal through a freshly prepared MasterSaturator at 48 kHz and checks its two
 * stages: the saturation curve chosen by style and scaled by saturate, and the glue compressor.
 * Every render goes through renderMaster, so each check starts from a new instance with no
 * envelope state carried over. Parameters are built as { saturate, glue, style }. The saturation
 * cases set glue to 0, and the glue cases use the clean style with saturate 0, so each stage is
 * measured on its own.
 */
#include "support/AudioTestHelpers.h"
#include "support/ModuleRender.h"

#include "engine/MasterSaturator.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;

// Builds and prepares a new saturator on every call, so no glue envelope leaks from one render
// into the next. The single input feeds both channels, which the left/right equality checks rely
// on.
ModuleRender::Stereo renderMaster (const MasterParams& params, const std::vector<float>& input)
{
    MasterSaturator master;
    master.prepare (ModuleRender::spec (rate));
    return ModuleRender::stereo (master, params, input);
}

// 48 samples per cycle: sample 12 of every cycle sits exactly on the crest.
std::vector<float> fullScaleSine() { return TestSignals::sine (1000.0, rate, 4800, 1.0f); }
} // namespace

// One row of the curve table: a style, its saturate amount, and the peak a full-scale sine should
// reach.
struct SaturationCase
{
    int style;
    float saturate;
    double expectedPeak;
};

class MasterSaturation : public testing::TestWithParam<SaturationCase>
{
};

// The peak of a unit sine is the curve's largest value on [0, 1]. For the tanh rows that is
// tanh(d)/d, and the softTube rows fit d = 1 + 3·saturate (d = 4 at 1.0, d = 2.5 at 0.5).
TEST_P (MasterSaturation, FullScaleSinePeaksWhereTheCurveFlattens)
{
    const auto& c = GetParam();
    const auto out = renderMaster ({ c.saturate, 0.0f, c.style }, fullScaleSine());

    EXPECT_NEAR (TestMeasures::peak (out.first), c.expectedPeak, 1.0e-4);
    EXPECT_EQ (out.first, out.second);
}

// Style 7 lies past the named styles and, like a saturate of 0.001, is expected to leave the crest
// at 1.0. The tape row peaks at 2/3, the top of x − x³/3 at x = 1.
INSTANTIATE_TEST_SUITE_P (Master,
                          MasterSaturation,
                          testing::Values (SaturationCase { MasterSaturator::clean, 1.0f, 1.0 },
                                           SaturationCase { MasterSaturator::softTube, 1.0f, std::tanh (4.0) / 4.0 },
                                           SaturationCase { MasterSaturator::softTube, 0.5f, std::tanh (2.5) / 2.5 },
                                           SaturationCase { MasterSaturator::tape, 1.0f, 2.0 / 3.0 },
                                           SaturationCase { MasterSaturator::wideCinema, 1.0f, std::tanh (2.5) / 2.5 },
                                           SaturationCase { MasterSaturator::vintagePedal, 1.0f, std::tanh (3.0) / 3.0 },
                                           SaturationCase { MasterSaturator::softTube, 0.001f, 1.0 },
                                           SaturationCase { 7, 1.0f, 1.0 }));

TEST (Master, TapeFoldsLoudPeaksBack)
{
    const auto out = renderMaster ({ 1.0f, 0.0f, MasterSaturator::tape }, fullScaleSine());

    // The crest of 1.0 is driven to 2.0, past the cubic's turn at sqrt(3): it comes out negative.
    EXPECT_NEAR (out.first[12], 2.0 - 8.0 / 3.0, 1.0e-5);
    // Sample 36 is the trough, half a cycle after the crest: −1 is driven to −2 and comes out at
    // +2/3, mirroring the crest.
    EXPECT_NEAR (out.first[36], -(2.0 - 8.0 / 3.0), 1.0e-5);
}

TEST (Master, TapeHoldsItsCeilingFarBeyondFullScale)
{
    // A slow ramp out to ±40 (input gain, makeup and a resonant filter can take a hot
    // signal there): the bare cubic would reach thousands; the curve stays within ±2/3
    // and moves smoothly from sample to sample.
    std::vector<float> ramp (48000);
    // The ramp rises 80 units over 48000 samples, so each sample climbs by 1/600, from −40 to just
    // under +40.
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = -40.0f + 80.0f * static_cast<float> (i) / static_cast<float> (ramp.size());

    // A mid and a full saturate give tape drives of 1.45 and 2.
    for (const float saturate : { 0.45f, 1.0f })
    {
        const auto out = renderMaster ({ saturate, 0.0f, MasterSaturator::tape }, ramp);

        EXPECT_LE (TestMeasures::peak (out.first), 2.0 / 3.0 + 1.0e-5) << saturate;

        // Any jump in the curve shows up as a step far above the bound. At saturate 1 that bound
        // is 3 · 80 · 2 / 48000 = 0.01.
        double largestStep = 0.0;
        for (size_t i = 1; i < out.first.size(); ++i)
            largestStep = std::max (largestStep, static_cast<double> (std::abs (out.first[i] - out.first[i - 1])));

        // The steepest slope of the curve is 3 per unit of drive.
        EXPECT_LT (largestStep, 3.0 * 80.0 * (1.0 + saturate) / 48000.0 + 1.0e-4) << saturate;
    }
}

TEST (Master, SmallSignalsKeepUnityGainThroughEveryCurve)
{
    // Walks every integer style from softTube to vintagePedal. A 0.001 sine stays on the straight
    // part of each curve, where tanh(d·x)/d ≈ x.
    for (int style = MasterSaturator::softTube; style <= MasterSaturator::vintagePedal; ++style)
    {
        const auto out = renderMaster ({ 1.0f, 0.0f, style }, TestSignals::sine (1000.0, rate, 4800, 0.001f));
        // Peak over input amplitude. For tape at saturate 1 the expected gain is 2, about 6.02 dB.
        const double gainDb = TestMeasures::toDecibels (TestMeasures::peak (out.first) / 0.001);

        // The tape curve adds its drive of (1 + s).
        EXPECT_NEAR (gainDb, style == MasterSaturator::tape ? TestMeasures::toDecibels (2.0) : 0.0, 0.01) << style;
    }
}

// One steady-level row: glue amount, constant input level, and the gain expected on the last
// sample.
struct GlueCase
{
    float glue;
    float level;
    double expectedGainDb;
};

class MasterGlue : public testing::TestWithParam<GlueCase>
{
};

TEST_P (MasterGlue, SteadyLevelIsPulledDownAboveTheThreshold)
{
    const auto& c = GetParam();
    // The input is 2400 samples of DC (50 ms). Only the final sample of each channel is compared,
    // after the detector has had the whole block to settle.
    const auto out = renderMaster ({ 0.0f, c.glue, MasterSaturator::clean }, std::vector<float> (2400, c.level));

    for (const auto* channel : { &out.first, &out.second })
        EXPECT_NEAR (TestMeasures::toDecibels (channel->back() / c.level), c.expectedGainDb, 0.01);
}

// The rows fit a gain of (8·level)^(−0.4·glue) above a threshold of 1/8. Level 1 gives 8^−0.4 ≈
// −7.2 dB, level 0.5 gives 4^−0.4, and level 0.1 sits below 1/8 and is left at 0 dB.
INSTANTIATE_TEST_SUITE_P (Master,
                          MasterGlue,
                          testing::Values (GlueCase { 1.0f, 1.0f, TestMeasures::toDecibels (std::pow (8.0, -0.4)) },
                                           GlueCase { 0.5f, 1.0f, TestMeasures::toDecibels (std::pow (8.0, -0.2)) },
                                           GlueCase { 1.0f, 0.5f, TestMeasures::toDecibels (std::pow (4.0, -0.4)) },
                                           GlueCase { 1.0f, 0.1f, 0.0 },
                                           GlueCase { 0.001f, 1.0f, 0.0 }));

// Left holds 0.05, below the 1/8 threshold, while right holds 1.0. Right still comes out at
// exactly 1.0, so the detector reads only the left channel.
TEST (Master, GlueFollowsTheFirstChannelOnly)
{
    MasterSaturator master;
    master.prepare (ModuleRender::spec (rate));
    const auto out = ModuleRender::stereo (master, MasterParams { 0.0f, 1.0f, MasterSaturator::clean }, std::vector<float> (2400, 0.05f), std::vector<float> (2400, 1.0f));

    EXPECT_FLOAT_EQ (out.second.back(), 1.0f);
}

TEST (Master, GlueReleasesOverFiftyMilliseconds)
{
    std::vector<float> input (7200, 0.01f);
    // A 10-sample burst at 1.0 charges the envelope, and 0.01 follows for the rest of the 150 ms.
    std::fill (input.begin(), input.begin() + 10, 1.0f);
    const auto out = renderMaster ({ 0.0f, 1.0f, MasterSaturator::clean }, input);

    // 50 ms after the peak the envelope has fallen by e: 1/e is still above the threshold.
    const double envelope = std::exp (-1.0);
    // Sample 9 is the last loud sample, and 2400 samples is 50 ms at 48 kHz. With the envelope at
    // 1/e the rows' rule gives a gain of (8/e)^−0.4 ≈ 0.65.
    EXPECT_NEAR (out.first[9 + 2400] / 0.01, std::pow (8.0 * envelope, -0.4), 1.0e-3);
    // By 150 ms the envelope is near e^−3 ≈ 0.05, under 1/8, so the 0.01 tail passes at unity.
    EXPECT_FLOAT_EQ (out.first.back(), 0.01f);
}
