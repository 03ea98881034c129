/*
 * Parameterised and single tests that drive DelayEngine at 48 kHz through ModuleRender::stereo and
 * measure its output: echo onset times in samples, the level ratio between repeats, the tone
 * filter's gain on a sine, ping-pong routing, width, ducking, reset and stability at low rates.
 * Each test prepares a fresh engine, so no state carries over between cases.
 */
#include "support/AudioTestHelpers.h"
#include "support/ModuleRender.h"

#include "engine/DelayEngine.h"

#include <gtest/gtest.h>

namespace
{
// At 48 kHz one millisecond is 48 samples, which gives every expected position below, e.g. 500 ms
// → 24000.
constexpr double rate = 48000.0;

DelayParams plainEcho (float timeMs)
{
    // With zero feedback each input gives one echo, so a test sees a single repeat unless it sets
    // feedback itself.
    DelayParams params;
    params.timeMs = timeMs;
    params.feedback = 0.0f;
    params.tone = 1.0f;
    params.width = 1.0f;
    return params;
}

/** A fresh delay at 48 kHz. */
struct PreparedDelay
{
    PreparedDelay() { delay.prepare (ModuleRender::spec (rate)); }
    DelayEngine delay;
};

// A short Hann-shaped 200 Hz burst: far below every tone setting, so the
// tone filter leaves its level alone and each echo shows the feedback only.
std::vector<float> lowBurst (int totalLength)
{
    auto out = TestSignals::sine (200.0, rate, totalLength, 0.5f);
    const int burst = 960;
    for (int i = 0; i < totalLength; ++i)
        out[static_cast<size_t> (i)] *= i < burst ? static_cast<float> (0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / burst)) : 0.0f;
    return out;
}
} // namespace

struct EchoOnsetCase
{
    float timeMs;
    bool pingPong;
    int expectedLeft;
    int expectedRight;
};

class DelayEchoOnsets : public testing::TestWithParam<EchoOnsetCase>
{
};

TEST_P (DelayEchoOnsets, EchoArrivesAfterTheDelayInSamples)
{
    const auto& c = GetParam();
    PreparedDelay rig;
    auto params = plainEcho (c.timeMs);
    params.pingPong = c.pingPong;

    // 100000 samples leave room for the latest expected onset, 96000.
    const auto out = ModuleRender::stereo (rig.delay, params, TestSignals::impulse (100000));

    // The dry impulse stays at sample 0; the first echo is the next onset.
    EXPECT_EQ (TestMeasures::firstOnset (out.first, 1.0e-4f, 1), c.expectedLeft);
    // Searching from sample 1 skips the dry impulse at sample 0.
    EXPECT_EQ (TestMeasures::firstOnset (out.second, 1.0e-4f, 1), c.expectedRight);
}

// 20 ms → 960 and 0.001 ms → 1 sample; 2000 ms and 5000 ms both expect 96000, so the cases expect
// time to be held at 2000 ms and a delay of at least one sample. With ping-pong the right echo is
// expected at 12000, half the left tap.
INSTANTIATE_TEST_SUITE_P (Delay,
                          DelayEchoOnsets,
                          testing::Values (EchoOnsetCase { 500.0f, false, 24000, 24000 },
                                           EchoOnsetCase { 500.0f, true, 24000, 12000 },
                                           EchoOnsetCase { 20.0f, false, 960, 960 },
                                           EchoOnsetCase { 2000.0f, false, 96000, 96000 },
                                           EchoOnsetCase { 5000.0f, false, 96000, 96000 },
                                           EchoOnsetCase { 0.001f, false, 1, 1 }));

class DelayFeedback : public testing::TestWithParam<float>
{
};

TEST_P (DelayFeedback, EachRepeatIsQuieterByTheFeedbackGain)
{
    const float feedback = GetParam();
    PreparedDelay rig;
    auto params = plainEcho (100.0f);
    params.feedback = feedback;

    const int delaySamples = 4800;
    // Five 100 ms periods: the burst, then four echoes.
    const auto out = ModuleRender::stereo (rig.delay, params, lowBurst (5 * delaySamples));

    auto echoLevel = [&] (int echo)
    { return TestMeasures::rms (out.first.data() + echo * delaySamples, delaySamples); };

    const double expectedDb = TestMeasures::toDecibels (feedback);
    for (int echo = 1; echo < 4; ++echo)
        EXPECT_NEAR (TestMeasures::toDecibels (echoLevel (echo + 1) / echoLevel (echo)), expectedDb, 0.05) << "echo " << echo;
}

INSTANTIATE_TEST_SUITE_P (Delay, DelayFeedback, testing::Values (0.25f, 0.5f, 0.92f));

struct ToneCase
{
    float tone;
    double frequencyHz;
    double minDb;
    double maxDb;
};

class DelayTone : public testing::TestWithParam<ToneCase>
{
};

TEST_P (DelayTone, LowPassesTheEcho)
{
    const auto& c = GetParam();
    PreparedDelay rig;
    auto params = plainEcho (500.0f);
    params.tone = c.tone;

    // The sine stops before its echo starts, so the echo is measured alone.
    auto input = TestSignals::sine (c.frequencyHz, rate, 12000, 0.5f);
    // A 12000-sample sine padded with silence; its 500 ms echo runs from 24000 to 36000.
    input.resize (40000, 0.0f);
    const auto out = ModuleRender::stereo (rig.delay, params, input);

    // The window starts 2000 samples into the echo and ends before it stops, leaving out the onset
    // and the tail.
    const auto echo = std::vector<float> (out.first.begin() + 26000, out.first.begin() + 35000);
    // RMS times √2 is a sine's amplitude; dividing by the input's 0.5 gives the echo's gain, so
    // unity reads 0 dB.
    const double gainDb = TestMeasures::toDecibels (TestMeasures::rms (echo) * std::sqrt (2.0) / 0.5);
    EXPECT_GE (gainDb, c.minDb);
    EXPECT_LE (gainDb, c.maxDb);
}

INSTANTIATE_TEST_SUITE_P (Delay,
                          DelayTone,
                          testing::Values (ToneCase { 0.0f, 1200.0, -3.3, -2.7 },
                                           ToneCase { 0.0f, 6000.0, -60.0, -24.0 },
                                           ToneCase { 1.0f, 1200.0, -0.2, 0.2 },
                                           ToneCase { 1.0f, 12000.0, -3.3, -2.7 }));

TEST (Delay, PingPongBouncesBetweenTheSides)
{
    PreparedDelay rig;
    auto params = plainEcho (500.0f);
    params.pingPong = true;
    params.feedback = 0.5f;

    const auto silence = std::vector<float> (80000, 0.0f);
    // Only the left input carries the impulse; the right is silent.
    const auto out = ModuleRender::stereo (rig.delay, params, TestSignals::impulse (80000), silence);

    // Left tap after 24000 samples, fed across into the right ring, whose tap is 12000 samples.
    EXPECT_EQ (TestMeasures::firstOnset (out.first, 1.0e-4f, 1), 24000);
    // The right echo appears only by crossing over: 24000 + 12000.
    EXPECT_EQ (TestMeasures::firstOnset (out.second, 1.0e-4f), 36000);
    // Starting at 24100 passes the first left echo; the next is 36000 + 24000.
    EXPECT_EQ (TestMeasures::firstOnset (out.first, 1.0e-4f, 24100), 60000);
    // No left output between its two echoes: the left tap is not fed straight back into the left
    // side.
    EXPECT_LT (TestMeasures::peak (std::vector<float> (out.first.begin() + 30000, out.first.begin() + 60000)), 1.0e-5);
}

TEST (Delay, WidthZeroGivesBothSidesTheSameEcho)
{
    PreparedDelay rig;
    auto params = plainEcho (100.0f);
    params.width = 0.0f;

    const auto out = ModuleRender::stereo (rig.delay, params, TestSignals::impulse (6000), std::vector<float> (6000, 0.0f));

    // From 4800 on, where the echo begins; before that the dry signals differ.
    for (int i = 4800; i < 6000; ++i)
        ASSERT_FLOAT_EQ (out.first[static_cast<size_t> (i)], out.second[static_cast<size_t> (i)]) << i;
    // Makes sure the sides are not equal only because both are silent.
    EXPECT_GT (TestMeasures::peak (out.second), 0.1);
}

TEST (Delay, DuckingCutsTheRepeatsWhileTheInputIsLoud)
{
    auto params = plainEcho (100.0f);
    params.feedback = 0.8f;
    params.ducking = 1.0f;

    const int length = 6 * 4800;
    auto input = TestSignals::sine (300.0, rate, length, 0.5f);
    input.resize (static_cast<size_t> (length + 6 * 4800), 0.0f);

    PreparedDelay ducked;
    const auto duckedOut = ModuleRender::stereo (ducked.delay, params, input);

    PreparedDelay single;
    // Zero feedback gives only the first echo, the reference for what ducking leaves while the
    // input plays.
    const auto singleEcho = ModuleRender::stereo (single.delay, plainEcho (100.0f), input);

    // While the input plays, only the first (unducked) echo is heard.
    for (int i = 0; i < length; ++i)
        ASSERT_NEAR (duckedOut.first[static_cast<size_t> (i)], singleEcho.first[static_cast<size_t> (i)], 1.0e-5f) << i;

    // Once it stops the envelope falls and the repeats return.
    const int tailStart = length + 2 * 4800;
    // Two periods after the input stops, the reference's single echo has been silent for 4800
    // samples, so any level left in the ducked output comes from the repeats.
    EXPECT_GT (TestMeasures::rms (duckedOut.first.data() + tailStart, 4800), 0.01);
    EXPECT_LT (TestMeasures::rms (singleEcho.first.data() + tailStart, 4800), 1.0e-6);
}

TEST (Delay, ResetSilencesEveryPendingEcho)
{
    PreparedDelay rig;
    auto params = plainEcho (200.0f);
    params.feedback = 0.9f;

    // Fills the delay with noise at high feedback so that echoes are still pending when reset is
    // called.
    ModuleRender::stereo (rig.delay, params, TestSignals::noise (20000, 0.8f));
    rig.delay.reset();
    const auto out = ModuleRender::stereo (rig.delay, params, std::vector<float> (30000, 0.0f));

    // Exactly zero, not merely quiet.
    EXPECT_EQ (TestMeasures::peak (out.first), 0.0);
    EXPECT_EQ (TestMeasures::peak (out.second), 0.0);
}

TEST (Delay, BrightToneStaysStableAtLowSampleRates)
{
    for (const double lowRate : { 8000.0, 11025.0, 16000.0, 22050.0 })
    {
        DelayEngine delay;
        delay.prepare (ModuleRender::spec (lowRate));
        auto params = plainEcho (50.0f);
        params.feedback = 0.92f;
        params.tone = 1.0f;

        // Two seconds of noise at each rate, with tone 1 and 0.92 feedback; every sample must be
        // finite and the peak below 8.
        const auto out = ModuleRender::stereo (delay, params, TestSignals::noise (static_cast<int> (lowRate) * 2, 0.5f));

        for (float x : out.first)
            ASSERT_TRUE (std::isfinite (x)) << lowRate;
        EXPECT_LT (TestMeasures::peak (out.first), 8.0) << lowRate;
    }
}
