/*
 * Runs the whole processor through ProcessorHarness with the input sent only through the wet bus,
 * then switches on one stage at a time and checks the result. The checks cover synced and free
 * echo times in samples, EQ band gains at their own and at distant frequencies, a flat EQ changing
 * nothing, the reverb adding no direct signal, bright settings at low rates staying finite, the
 * tape curve staying below its ceiling, and shimmer playing without clicks. Expected levels
 * account for the wet bus gain of 1.4.
 */
#include "support/AudioTestHelpers.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
/** The input goes only through the wet bus (dry send at full level), then
        straight out: delay, space, EQ and master switched on one at a time. */
void routeInputThroughWetBus (ProcessorHarness& harness)
{
    harness.makeDryRig();
    // With the dry mix at zero and the wet mix at one, only what leaves the wet bus reaches the
    // output.
    harness.set ("vellspace.dry.z", 0.0f);
    harness.set ("mix.dry", 0.0f);
    harness.set ("mix.wet", 1.0f);
    harness.set ("vellspace.core.x", 1.0f / 3.0f); // stereo width exactly 1
}

// Switches the delay on with zero feedback, so an impulse comes back once, timeMs later.
void makePlainEcho (ProcessorHarness& harness, float timeMs)
{
    harness.set ("delay.enabled", 1.0f);
    harness.set ("delay.time", timeMs);
    harness.set ("delay.feedback", 0.0f);
    harness.set ("vellspace.delay.z", 0.5f);
}

// The wet bus scales its input by 1.4 before the effects.
constexpr float wetBusGain = 1.4f;
} // namespace

// An empty bpm means the host reports no tempo. division is the value given to delay.division, and
// expectedOnset is the echo's sample at 48 kHz; for example, 250 ms gives 12000.
struct SyncedEchoCase
{
    std::optional<double> bpm;
    int division;
    int expectedOnset;
};

class ChainDelayTime : public testing::TestWithParam<SyncedEchoCase>
{
};

TEST_P (ChainDelayTime, EchoFollowsTheHostTempoWhenSynced)
{
    const auto& c = GetParam();
    ProcessorHarness harness (48000.0, 512);
    harness.setHostTempo (c.bpm);

    routeInputThroughWetBus (harness);
    makePlainEcho (harness, 250.0f);
    harness.set ("delay.sync", 1.0f);
    harness.set ("delay.division", static_cast<float> (c.division));

    // The render runs 2000 samples past the expected echo, so the onset lies inside it.
    const auto out = harness.run (TestSignals::impulse (c.expectedOnset + 2000, 0, 0.5f));

    // Sample 0 carries the impulse straight through, 0.5 × 1.4 = 0.7, alongside the later echo.
    EXPECT_NEAR (out.first[0], 0.5f * wetBusGain, 1.0e-6f);
    // Sample 0 is already 0.7, well above 1e-4, so the search must start after it for the echo to
    // be the onset found.
    EXPECT_EQ (TestMeasures::firstOnset (out.first, 1.0e-4f, 1), c.expectedOnset);
}

// A missing tempo and a tempo of 0 bpm both keep the 250 ms free time. The 90 bpm case truncates
// 10666.7 samples to 10666.
INSTANTIATE_TEST_SUITE_P (Chain,
                          ChainDelayTime,
                          testing::Values (SyncedEchoCase { 120.0, 2, 12000 },        // 1/8 at 120 bpm: 250 ms
                                           SyncedEchoCase { 100.0, 5, 28800 },        // 1/4 at 100 bpm: 600 ms
                                           SyncedEchoCase { 90.0, 3, 10666 },         // 1/8T at 90 bpm: 222.2 ms
                                           SyncedEchoCase { 30.0, 9, 96000 },         // 1/1 at 30 bpm: held at 2000 ms
                                           SyncedEchoCase { 400.0, 0, 960 },          // 1/32 at 400 bpm: raised to 20 ms
                                           SyncedEchoCase { std::nullopt, 2, 12000 }, // no tempo: the free time
                                           SyncedEchoCase { 0.0, 2, 12000 }));

TEST (Chain, FreeDelayTimeSetsTheEchoOnset)
{
    ProcessorHarness harness (44100.0, 256);
    routeInputThroughWetBus (harness);
    makePlainEcho (harness, 100.0f);

    const auto out = harness.run (TestSignals::impulse (6000, 0, 0.5f));
    // 100 ms at 44.1 kHz is 4410 samples, and both channels must echo at that same sample.
    EXPECT_EQ (TestMeasures::firstOnset (out.first, 1.0e-4f, 1), 4410);
    EXPECT_EQ (TestMeasures::firstOnset (out.second, 1.0e-4f, 1), 4410);
}

// gainId names the band parameter that is set to gainDb. expectedDb is the level change at
// frequencyHz with the EQ on against off, allowed within toleranceDb.
struct EqCase
{
    const char* gainId;
    float gainDb;
    double frequencyHz;
    double expectedDb;
    double toleranceDb;
};

class ChainEq : public testing::TestWithParam<EqCase>
{
};

TEST_P (ChainEq, BandGainIsHeardAtItsFrequency)
{
    const auto& c = GetParam();

    // Each call builds a fresh harness, and the band gain is set in both calls, so eq.enabled is
    // the only difference.
    auto levelAt = [&] (bool eqOn)
    {
        ProcessorHarness harness (48000.0, 512);
        routeInputThroughWetBus (harness);
        harness.set ("eq.enabled", eqOn ? 1.0f : 0.0f);
        harness.set (c.gainId, c.gainDb);

        const int length = 48000;
        const auto out = harness.run (TestSignals::sine (c.frequencyHz, 48000.0, length, 0.05f));
        return TestMeasures::amplitudeAt (out.first, c.frequencyHz, 48000.0, length / 2);
    };

    // Dividing the two amplitudes cancels the wet bus gain and the rest of the chain, leaving only
    // the EQ's change in dB.
    EXPECT_NEAR (TestMeasures::toDecibels (levelAt (true) / levelAt (false)), c.expectedDb, c.toleranceDb);
}

// Each band is boosted and cut at its own frequency, then boosted at a distant frequency where it
// must stay near 0 dB. The high shelf at 16 kHz gets the widest tolerance.
INSTANTIATE_TEST_SUITE_P (Chain,
                          ChainEq,
                          testing::Values (EqCase { "eq.lowGain", 12.0f, 20.0, 12.0, 0.3 },
                                           EqCase { "eq.lowGain", -12.0f, 20.0, -12.0, 0.3 },
                                           EqCase { "eq.lowGain", 12.0f, 16000.0, 0.0, 0.1 },
                                           EqCase { "eq.midGain", 9.0f, 2000.0, 9.0, 0.05 },
                                           EqCase { "eq.midGain", -12.0f, 2000.0, -12.0, 0.05 },
                                           EqCase { "eq.midGain", 12.0f, 20.0, 0.0, 0.1 },
                                           EqCase { "eq.highGain", 12.0f, 16000.0, 12.0, 0.5 },
                                           EqCase { "eq.highGain", -6.0f, 16000.0, -6.0, 0.3 },
                                           EqCase { "eq.highGain", 12.0f, 20.0, 0.0, 0.1 },
                                           EqCase { "eq.lowGain", 0.0f, 2000.0, 0.0, 0.001 }));

TEST (Chain, FlatEqPassesTheWetBusUnchanged)
{
    auto render = [] (bool eqOn)
    {
        ProcessorHarness harness (48000.0, 512);
        routeInputThroughWetBus (harness);
        harness.set ("eq.enabled", eqOn ? 1.0f : 0.0f);
        // Both channels get noise; the two noise calls differ in their third argument. With the
        // EQ's default band gains, each sample with the EQ on must match the EQ off within 1e-5.
        return harness.run (TestSignals::noise (9600, 0.3f), TestSignals::noise (9600, 0.3f, 99));
    };

    const auto flat = render (true);
    const auto off = render (false);

    for (size_t i = 0; i < flat.first.size(); ++i)
    {
        ASSERT_NEAR (flat.first[i], off.first[i], 1.0e-5f) << i;
        ASSERT_NEAR (flat.second[i], off.second[i], 1.0e-5f) << i;
    }
}

TEST (Chain, SpaceReplacesTheWetBusAndMasterShapesTheMix)
{
    ProcessorHarness harness (48000.0, 512);
    routeInputThroughWetBus (harness);
    harness.set ("space.enabled", 1.0f);
    harness.set ("master.enabled", 1.0f);
    harness.set ("master.style", 1.0f); // Soft Tube
    harness.set ("master.saturate", 1.0f);

    const auto out = harness.run (TestSignals::noise (48000, 1.0f));

    // The reverb mixes none of its input in: nothing before the shortest comb returns.
    EXPECT_EQ (TestMeasures::peak (std::vector<float> (out.first.begin(), out.first.begin() + 1214)), 0.0);
    EXPECT_GT (TestMeasures::rms (out.first, 2000), 1.0e-3);
    // Full Soft Tube saturation must hold even full-scale noise at or below 0.25.
    EXPECT_LE (TestMeasures::peak (out.first), 0.25 + 1.0e-6);
}

// At 8000 Hz the Nyquist frequency is 4 kHz, below both the 12 kHz delay tone and the 8 kHz shelf.
// The last case combines both bright settings at 11025 Hz.
struct LowRateCase
{
    double sampleRate;
    bool brightDelay;      // delay tone at its brightest, 12 kHz
    bool boostedHighShelf; // the 8 kHz shelf at full boost
};

class ChainLowSampleRate : public testing::TestWithParam<LowRateCase>
{
};

TEST_P (ChainLowSampleRate, BrightSettingsStayFinite)
{
    const auto& c = GetParam();
    ProcessorHarness harness (c.sampleRate, 256);
    routeInputThroughWetBus (harness);

    if (c.brightDelay)
    {
        // A 60 ms echo with 0.9 feedback keeps recirculating through the bright tone for the whole
        // two seconds.
        makePlainEcho (harness, 60.0f);
        harness.set ("delay.feedback", 0.9f);
        harness.set ("delay.tone", 1.0f);
        harness.set ("vellspace.delay.y", 1.0f);
    }

    if (c.boostedHighShelf)
    {
        harness.set ("eq.enabled", 1.0f);
        harness.set ("eq.highGain", 12.0f);
    }

    const auto out = harness.run (TestSignals::noise (static_cast<int> (c.sampleRate) * 2, 0.5f));

    for (float x : out.first)
        ASSERT_TRUE (std::isfinite (x));
    // Finite values alone are not enough. The peak limit catches a large but finite blow-up, and
    // the rms floor catches an output that went silent.
    EXPECT_LT (TestMeasures::peak (out.first), 10.0);
    EXPECT_GT (TestMeasures::rms (out.first), 1.0e-3);
}

INSTANTIATE_TEST_SUITE_P (Chain,
                          ChainLowSampleRate,
                          testing::Values (LowRateCase { 8000.0, true, false },
                                           LowRateCase { 16000.0, true, false },
                                           LowRateCase { 22050.0, true, false },
                                           LowRateCase { 8000.0, false, true },
                                           LowRateCase { 11025.0, false, true },
                                           LowRateCase { 16000.0, false, true },
                                           LowRateCase { 11025.0, true, true }));

class ChainTapeMaster : public testing::TestWithParam<float>
{
};

// The parameter is the input gain in dB: 0, 12 or 24.
TEST_P (ChainTapeMaster, HotInputStaysBelowTheCurvesCeiling)
{
    // The default scene with the tape style at full saturation and the limiter off.
    ProcessorHarness harness (48000.0, 512);
    harness.set ("master.style", 2.0f); // Tape (writes its group first)
    harness.set ("master.saturate", 1.0f);
    harness.set ("output.limiter", 0.0f);
    harness.set ("input.gain", GetParam());

    const auto out = harness.run (TestSignals::sine (437.0, 48000.0, 3 * 48000, 1.0f));

    // The curve never leaves ±2/3; only the output gain follows it.
    const double ceiling = 2.0 / 3.0 * juce::Decibels::decibelsToGain (static_cast<double> (harness.get ("output.gain")));
    for (const auto* channel : { &out.first, &out.second })
        EXPECT_LE (TestMeasures::peak (*channel), ceiling * (1.0 + 1.0e-5))
            << "peak " << TestMeasures::toDecibels (TestMeasures::peak (*channel)) << " dBFS at +" << GetParam() << " dB input gain";
}

INSTANTIATE_TEST_SUITE_P (Chain, ChainTapeMaster, testing::Values (0.0f, 12.0f, 24.0f));

TEST (Chain, ShimmerPlaysASteadyToneWithoutClicks)
{
    // Default scene, steady tone. The shimmer rings hold half a second (24000 samples at
    // 48 kHz) and their reading restarts around every multiple of that length: a click
    // shows there as a burst of the output's second difference.
    constexpr double sampleRate = 48000.0;
    constexpr int ringLength = 24000;
    constexpr int halfWindow = 48;

    ProcessorHarness harness (sampleRate, 512);
    const auto out = harness.run (TestSignals::sine (437.0, sampleRate, 7 * ringLength, 0.5f));

    for (const auto* channel : { &out.first, &out.second })
    {
        auto largestBend = [channel] (int centre)
        { return TestMeasures::largestBend (*channel, centre - halfWindow, centre + halfWindow); };

        // From the first second on, when the reverb has built up: the windows at the ring's
        // multiples against windows of the same width everywhere else.
        double atRingMultiples = 0.0;
        // Multiples 2 to 6 cover samples 48000 to 144000. At multiple 2, for example, the window
        // runs from 47952 to 48048.
        for (int multiple = 2; multiple < 7; ++multiple)
            atRingMultiples = std::max (atRingMultiples, largestBend (multiple * ringLength));

        double elsewhere = 0.0;
        // Steps of 97 samples, one more than the window width, so these windows never overlap. The
        // loop stops before a window would run past seven rings.
        for (int centre = 2 * ringLength; centre < 7 * ringLength - halfWindow - 1; centre += 2 * halfWindow + 1)
        {
            // This rounds to the nearest multiple. Centre 70000 gives (70000 + 12000) / 24000 = 3,
            // so 72000, which is 2000 samples away and counts as elsewhere. Windows within 192
            // samples of a multiple are left out.
            const int nearestMultiple = ringLength * ((centre + ringLength / 2) / ringLength);
            if (std::abs (centre - nearestMultiple) > 4 * halfWindow)
                elsewhere = std::max (elsewhere, largestBend (centre));
        }

        // This is stricter than SpaceShimmerTaps, which allows 25 %: here the worst bend at a
        // multiple must be strictly below the worst elsewhere.
        EXPECT_LT (atRingMultiples, elsewhere) << "largest second difference at the ring's multiples " << atRingMultiples
                                               << ", elsewhere " << elsewhere;
    }
}
