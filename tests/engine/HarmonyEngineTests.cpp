/*
 * Tests the scale quantiser and the harmony engine. A parameterised table checks
 * ScaleQuantiser::quantise against expected snapped intervals. A fixture prepares a HarmonyEngine
 * at 48 kHz with 512-sample blocks, renders whole signals through it block by block, and collects
 * its two stereo buses. The tests then measure pitch, level, onset timing and heap allocation on
 * those buses. A last test drives the harmony path through the full processor chain by parameter
 * ID.
 */
#include "support/AllocationCounter.h"
#include "support/AudioTestHelpers.h"
#include "support/ProcessorHarness.h"

#include "engine/HarmonyEngine.h"
#include "engine/ScaleQuantiser.h"

#include <gtest/gtest.h>

//==============================================================================
struct QuantiserCase
{
    // Interval and expected are in semitones, key is a pitch class counted from C, and scale is an
    // index where 0 is major, 8 blues and 9 chromatic, going by the cases below.
    int interval, key, scale, expected;
};

// Names each failing case by its inputs, so gtest does not print the struct's raw bytes; the
// expected value shows up in the failed assertion anyway.
void PrintTo (const QuantiserCase& c, std::ostream* os)
{
    *os << "interval " << c.interval << ", key " << c.key << ", scale " << c.scale;
}

class ScaleQuantiserTest : public ::testing::TestWithParam<QuantiserCase>
{
};

TEST_P (ScaleQuantiserTest, SnapsToTheNearestNoteOfTheScale)
{
    const auto c = GetParam();
    EXPECT_EQ (ScaleQuantiser::quantise (c.interval, c.key, c.scale), c.expected);
}

// The first key-clamp case takes its expectation from quantise with key 11, so it only checks that
// keys 15 and 11 agree, not a fixed result.
INSTANTIATE_TEST_SUITE_P (Cases, ScaleQuantiserTest, ::testing::Values (
                                                         // C major: a tie goes to the earlier degree, scale notes stay.
                                                         QuantiserCase { 3, 0, 0, 2 },
                                                         QuantiserCase { 4, 0, 0, 4 },
                                                         QuantiserCase { -3, 0, 0, -3 },
                                                         QuantiserCase { 0, 0, 0, 0 },
                                                         QuantiserCase { 12, 0, 0, 12 },
                                                         QuantiserCase { -12, 0, 0, -12 },
                                                         // D major: notes are counted from C, a tie across octaves goes to the lower one.
                                                         QuantiserCase { 7, 2, 0, 7 },
                                                         QuantiserCase { 3, 2, 0, 2 },
                                                         QuantiserCase { -5, 2, 0, -5 },
                                                         // Unison and the octaves are in every key and scale.
                                                         QuantiserCase { 0, 2, 0, 0 },
                                                         QuantiserCase { 12, 2, 0, 12 },
                                                         QuantiserCase { -12, 5, 0, -12 },
                                                         QuantiserCase { -12, 9, 0, -12 },
                                                         QuantiserCase { -12, 4, 5, -12 },
                                                         QuantiserCase { 0, 11, 8, 0 },
                                                         QuantiserCase { 12, 7, 1, 12 },
                                                         // Chromatic holds every semitone.
                                                         QuantiserCase { 7, 0, 9, 7 },
                                                         QuantiserCase { -7, 0, 9, -7 },
                                                         QuantiserCase { -5, 0, 9, -5 },
                                                         QuantiserCase { 3, 2, 9, 3 },
                                                         QuantiserCase { 12, 0, 9, 12 },
                                                         // Blues ends on the octave.
                                                         QuantiserCase { 4, 0, 8, 3 },
                                                         QuantiserCase { 5, 9, 8, 4 },
                                                         // An unknown scale leaves the interval alone.
                                                         QuantiserCase { 5, 0, 10, 5 },
                                                         QuantiserCase { 5, 0, -1, 5 },
                                                         // A key outside 0..11 is clamped: 15 acts as B (11), -4 as C (0).
                                                         QuantiserCase { 5, 15, 0, ScaleQuantiser::quantise (5, 11, 0) },
                                                         QuantiserCase { 3, -4, 0, 2 }));

//==============================================================================
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
// Index into the engine's interval table; as the tests here use it, 0 is -12, 2 is -5, 3 is -3, 4
// is 0, 5 is +3, 7 is +5, 8 is +7 and 9 is +12.
constexpr int unisonIndex = 4;

// Unity levels with no spread or humanize, so each bus carries one voice unchanged apart from its
// pitch shift.
HarmonyParams plainParams (int intervalIndexA, int intervalIndexB)
{
    HarmonyParams params;
    params.key = 0;
    params.scale = 9; // chromatic: keeps 0, +3, +4, +5 and +12 as they are
    params.intervalIndexA = intervalIndexA;
    params.intervalIndexB = intervalIndexB;
    params.levelA = 1.0f;
    params.levelB = 1.0f;
    params.spread = 0.0f;
    params.humanize = 0.0f;
    return params;
}

class HarmonyEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The prepared maximum block size matches the buses' length, so process can fill the buses
        // without resizing them.
        engine.prepare ({ sampleRate, static_cast<juce::uint32> (blockSize), 2 });
        busA.setSize (2, blockSize);
        busB.setSize (2, blockSize);
    }

    /** Runs a stereo (or mono, when right is empty) signal through; returns the four bus channels. */
    std::array<std::vector<float>, 4> render (const std::vector<float>& left, const std::vector<float>& right, const HarmonyParams& params)
    {
        // An empty right channel gives a one-channel input, which checks the engine's mono path.
        const int channels = right.empty() ? 1 : 2;
        std::array<std::vector<float>, 4> out;
        for (auto& channel : out)
            channel.resize (left.size());

        for (size_t start = 0; start < left.size(); start += blockSize)
        {
            // The last block may be short: 4000 samples run as seven blocks of 512 and then one of
            // 416.
            const int n = static_cast<int> (std::min<size_t> (blockSize, left.size() - start));
            juce::AudioBuffer<float> input (channels, n);
            input.copyFrom (0, 0, left.data() + start, n);
            if (channels == 2)
                input.copyFrom (1, 0, right.data() + start, n);

            engine.process (input, busA, busB, params);

            // Only the first n samples are copied, because the buses stay blockSize long; out[0]
            // and out[1] are bus A left and right, out[2] and out[3] bus B left and right.
            for (int channel = 0; channel < 2; ++channel)
            {
                std::copy_n (busA.getReadPointer (channel), n, out[static_cast<size_t> (channel)].begin() + static_cast<long> (start));
                std::copy_n (busB.getReadPointer (channel), n, out[static_cast<size_t> (2 + channel)].begin() + static_cast<long> (start));
            }
        }

        return out;
    }

    HarmonyEngine engine;
    juce::AudioBuffer<float> busA, busB;
};
} // namespace

// A unison voice is the input delayed by PitchShifter::unisonDelay samples, so the samples can be
// compared exactly. A silent right channel halves the stereo result, which shows the engine feeds
// the voices the mean of both channels.
TEST_F (HarmonyEngineTest, MonoInputFeedsTheVoicesUnscaledAndStereoTheMean)
{
    const auto signal = TestSignals::noise (4000, 0.5f);
    const auto mono = render (signal, {}, plainParams (unisonIndex, unisonIndex));

    // Starts the stereo run from the same state as the mono run, so the two outputs line up sample
    // for sample.
    engine.reset();
    const auto stereo = render (signal, std::vector<float> (signal.size(), 0.0f), plainParams (unisonIndex, unisonIndex));

    for (size_t i = PitchShifter::unisonDelay; i < signal.size(); ++i)
    {
        ASSERT_EQ (mono[0][i], signal[i - PitchShifter::unisonDelay]);
        ASSERT_EQ (stereo[0][i], signal[i - PitchShifter::unisonDelay] * 0.5f);
    }
}

// The 0.25 marker would be lost if process cleared or wrote the bus for a zero-length block.
TEST_F (HarmonyEngineTest, EmptyBlockWritesNothing)
{
    busA.clear();
    busA.setSample (0, 0, 0.25f);
    juce::AudioBuffer<float> empty (2, 0);
    engine.process (empty, busA, busB, plainParams (9, 0));
    EXPECT_EQ (busA.getSample (0, 0), 0.25f);
}

TEST_F (HarmonyEngineTest, VoicesSoundAtTheSnappedIntervals)
{
    // C major snaps +3 (index 5) to +2; the index -1 acts as the first entry (-12).
    auto params = plainParams (5, -1);
    params.scale = 0;
    // One second of a 300 Hz tone, so pitch can be measured well after the shifter settles.
    const auto input = TestSignals::sine (300.0, sampleRate, 48000, 0.5f);
    const auto out = render (input, input, params);

    // A shift of +2 semitones is 200 cents above the input; bus B right (out[3]) should sit an
    // octave, 1200 cents, below it.
    EXPECT_NEAR (TestMeasures::centsBetween (TestMeasures::toneFrequency (out[0], sampleRate, 8192), 300.0), 200.0, 0.1);
    EXPECT_NEAR (TestMeasures::centsBetween (TestMeasures::toneFrequency (out[3], sampleRate, 8192), 300.0), -1200.0, 0.1);
}

TEST_F (HarmonyEngineTest, UnisonOctavesAndChromaticIntervalsSoundUnmoved)
{
    struct Case
    {
        int key, scale, intervalIndex;
        double cents;
    };

    // D major unison, F and A major octave down, E Phrygian octave down, chromatic +7 and -5.
    const Case cases[] { { 2, 0, unisonIndex, 0.0 }, { 5, 0, 0, -1200.0 }, { 9, 0, 0, -1200.0 }, { 4, 5, 0, -1200.0 }, { 0, 9, 8, 700.0 }, { 0, 9, 2, -500.0 } };
    const auto input = TestSignals::sine (300.0, sampleRate, 48000, 0.5f);

    // Each case resets the engine, so no delay state carries over from the previous key or scale.
    for (const auto& c : cases)
    {
        engine.reset();
        auto params = plainParams (c.intervalIndex, c.intervalIndex);
        params.key = c.key;
        params.scale = c.scale;
        const auto out = render (input, input, params);

        // Both voices use the same index, so one channel of each bus is enough: bus A left and bus
        // B right.
        for (const size_t channel : { 0u, 3u })
            EXPECT_NEAR (TestMeasures::centsBetween (TestMeasures::toneFrequency (out[channel], sampleRate, 8192), 300.0), c.cents, 0.1)
                << "key " << c.key << ", scale " << c.scale << ", interval index " << c.intervalIndex;
    }
}

TEST_F (HarmonyEngineTest, IntervalIndexAboveTheTableActsAsTheOctave)
{
    const auto input = TestSignals::sine (300.0, sampleRate, 48000, 0.5f);
    // Index 12 lies past the table and must clamp to the +12 entry rather than read out of range.
    const auto out = render (input, input, plainParams (12, unisonIndex));
    EXPECT_NEAR (TestMeasures::centsBetween (TestMeasures::toneFrequency (out[0], sampleRate, 8192), 300.0), 1200.0, 0.1);
}

TEST_F (HarmonyEngineTest, LevelsAndSpreadPlaceTheVoices)
{
    const auto input = TestSignals::sine (300.0, sampleRate, 24000, 0.5f);
    const double inputLevel = TestMeasures::toDecibels (TestMeasures::rms (input));
    // Levels are taken from sample 8192 on, after the voices have settled.
    constexpr int start = 8192;

    for (const float spread : { 0.0f, 0.5f, 1.0f })
    {
        engine.reset();
        // levelA 0.5 is -6.02 dB, and levelB 1.0 keeps bus B at the input level.
        auto params = plainParams (7, 3); // +5 and -3
        params.levelA = 0.5f;
        params.levelB = 1.0f;
        params.spread = spread;
        const auto out = render (input, input, params);

        auto level = [&] (size_t channel)
        { return TestMeasures::toDecibels (TestMeasures::rms (out[channel], start)); };
        // Level kept on each voice's far channel: spread 0.5 gives 1 - 0.5 = 0.5, which is -6.02
        // dB. Channels 0 and 3 stay put, while channels 1 and 2 drop by this amount.
        const double kept = TestMeasures::toDecibels (1.0 - spread);

        EXPECT_NEAR (level (0), inputLevel - 6.02, 0.05) << "spread " << spread;
        EXPECT_NEAR (level (3), inputLevel, 0.05) << "spread " << spread;
        if (spread < 1.0f)
        {
            EXPECT_NEAR (level (1), inputLevel - 6.02 + kept, 0.05) << "spread " << spread;
            EXPECT_NEAR (level (2), inputLevel + kept, 0.05) << "spread " << spread;
        }
        else
        {
            EXPECT_EQ (TestMeasures::peak (out[1]), 0.0);
            EXPECT_EQ (TestMeasures::peak (out[2]), 0.0);
        }
    }
}

TEST_F (HarmonyEngineTest, HumanizeWobblesThePitchByAtMostThreeTenthsOfAPercent)
{
    const auto input = TestSignals::sine (500.0, sampleRate, 80000, 0.5f);
    // A shift of +7 semitones gives 500 * 2^(7/12), about 749.15 Hz.
    const double intended = 500.0 * std::pow (2.0, 7.0 / 12.0);

    for (const float humanize : { 0.0f, 1.0f })
    {
        engine.reset();
        auto params = plainParams (8, 8); // +7 in C major
        params.scale = 0;
        params.humanize = humanize;
        const auto voices = render (input, input, params);
        const auto& out = voices[0];

        // Pitch of 20 ms windows against the interval: 0.3 % is 5.2 cents.
        double largest = 0.0;
        // Windows of 960 samples are 20 ms at 48 kHz and start at sample 8192; an 80000-sample
        // render gives 74 full windows.
        for (size_t start = 8192; start + 960 <= out.size(); start += 960)
        {
            const std::vector<float> window (out.begin() + static_cast<long> (start), out.begin() + static_cast<long> (start + 960));
            largest = std::max (largest, std::abs (TestMeasures::centsBetween (TestMeasures::toneFrequency (window, sampleRate), intended)));
        }

        // More than 3 cents shows the wobble is present, and less than 5.3 cents keeps it within
        // 1200 * log2(1.003), about 5.19 cents.
        if (humanize > 0.0f)
        {
            EXPECT_GT (largest, 3.0);
            EXPECT_LT (largest, 5.3);
        }
        else
        {
            EXPECT_LT (largest, 0.1);
        }
    }
}

TEST_F (HarmonyEngineTest, ResetRestartsBothVoicesSilent)
{
    // Runs noise through shifting voices first, so state would be left in both shifters if reset
    // did not clear it.
    render (TestSignals::noise (10000, 0.5f), {}, plainParams (9, 0));
    engine.reset();

    const auto out = render (TestSignals::noise (4000, 0.5f), {}, plainParams (unisonIndex, unisonIndex));
    // The first onset must fall exactly at unisonDelay; any leftover sample from the earlier run
    // would show up sooner.
    EXPECT_EQ (TestMeasures::firstOnset (out[0], 0.0f), PitchShifter::unisonDelay);
    EXPECT_EQ (TestMeasures::firstOnset (out[3], 0.0f), PitchShifter::unisonDelay);
}

TEST_F (HarmonyEngineTest, ProcessingAllocatesNothing)
{
    // The input and the block are built before the counter starts, so only the process calls are
    // counted.
    const auto input = TestSignals::sine (220.0, sampleRate, blockSize, 0.5f);
    juce::AudioBuffer<float> block (2, blockSize);
    block.copyFrom (0, 0, input.data(), blockSize);
    block.copyFrom (1, 0, input.data(), blockSize);

    auto params = plainParams (9, 0);
    params.humanize = 1.0f;

    ScopedAllocationCounter allocations;
    for (int i = 0; i < 200; ++i)
    {
        // Cycling through indices 0 to 9 with humanize on makes the interval change inside
        // process, and that must not allocate either.
        params.intervalIndexA = i % 10;
        engine.process (block, busA, busB, params);
    }

    EXPECT_EQ (allocations.getCount(), 0u);
}

//==============================================================================
TEST (HarmonyInTheChain, VoicesReachTheWetBusAndNothingElseWhenDryIsOff)
{
    // Sets every parameter that affects the path explicitly, so only harmony voice A reaches the
    // output.
    ProcessorHarness rig;
    rig.makeDryRig();
    rig.set ("mix.dry", 0.0f);
    rig.set ("mix.wet", 1.0f);
    rig.set ("mix.harmony", 1.0f);
    rig.set ("harmony.enabled", 1.0f);
    rig.set ("harmony.scale", 9.0f);
    rig.set ("harmony.voiceA.interval", 9.0f); // +12
    rig.set ("harmony.voiceA.level", 1.0f);
    rig.set ("harmony.voiceB.level", 0.0f);
    rig.set ("harmony.spread", 0.0f);
    rig.set ("harmony.humanize", 0.0f);
    rig.set ("vellspace.voiceA.x", 0.5f);
    rig.set ("vellspace.voiceA.z", 0.5f);
    rig.set ("vellspace.voiceB.y", 0.5f);

    // A 220 Hz input at 0.25 puts voice A, an octave up, at 440 Hz.
    const auto input = TestSignals::sine (220.0, rig.sampleRate, 32768, 0.25f);
    const auto [left, right] = rig.run (input);

    // The wet bus scales the voice by 1.4 before the mix.
    EXPECT_NEAR (TestMeasures::toDecibels (TestMeasures::amplitudeAt (left, 440.0, rig.sampleRate, 8192)), TestMeasures::toDecibels (0.35), 0.1);
    // Spread 0 gives the right channel the same 0.25 * 1.4 = 0.35 as the left.
    EXPECT_NEAR (TestMeasures::toDecibels (TestMeasures::amplitudeAt (right, 440.0, rig.sampleRate, 8192)), TestMeasures::toDecibels (0.35), 0.1);
    // With dry at 0, the input's own 220 Hz must not leak into the output.
    EXPECT_LT (TestMeasures::toDecibels (TestMeasures::amplitudeAt (left, 220.0, rig.sampleRate, 8192)), -80.0);

    // With harmony off and dry at 0, nothing should remain, so the output past its first 4096
    // samples must stay below 1e-6.
    rig.set ("harmony.enabled", 0.0f);
    const auto [offLeft, offRight] = rig.run (input);
    EXPECT_LT (TestMeasures::peak (offLeft, 4096), 1.0e-6);
}
