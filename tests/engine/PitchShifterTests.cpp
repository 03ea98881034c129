/*
 * Checks a pitch-shifting voice by feeding it whole test signals through the fixture's render
 * helper, which cuts them into blocks, sets the ratio before each block and writes into an output
 * of the same length. At a ratio of 1 the voice must be an exact delay of unisonDelay samples
 * whatever the block lengths, after a reset and after coming back from another ratio. At shifted
 * intervals a sine must come out at the shifted pitch with a steady level, and noise must keep its
 * level and stay finite. Measurements skip the first settleSamples samples, and one test repeats
 * the checks at two other sample rates.
 */
#include "support/AudioTestHelpers.h"

#include "engine/PitchShifter.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
// Output samples left out of measures while the taps settle into their range.
constexpr int settleSamples = 8192;

class PitchShifterTest : public ::testing::Test
{
protected:
    // Prepares the voice before every test at 48 kHz, with the fixture block size as its largest
    // block.
    void SetUp() override { voice.prepare ({ sampleRate, static_cast<juce::uint32> (blockSize), 1 }); }

    // Cuts the input into blocks of blockLength, so the last block is shorter when the length does
    // not divide evenly: 12000 samples in blocks of 317 end with a block of 271.
    std::vector<float> render (const std::vector<float>& input, float ratio, int blockLength = blockSize)
    {
        std::vector<float> output (input.size());
        for (size_t start = 0; start < input.size(); start += static_cast<size_t> (blockLength))
        {
            // The min guards the final block: with 20000 samples in blocks of 512 the last start
            // is 19968, so n is 32.
            const int n = static_cast<int> (std::min (input.size() - start, static_cast<size_t> (blockLength)));
            // The ratio is sent again before every block; the unison tests need exact samples
            // through render, so a repeated, unchanged ratio must not disturb the output.
            voice.setRatio (ratio);
            voice.process (input.data() + start, output.data() + start, n);
        }
        return output;
    }

    PitchShifter voice;
};

// Smallest and largest level of windows of about 10 ms, each a whole number of periods
// of the tone, in dB.
std::pair<double, double> windowedLevelRange (const std::vector<float>& signal, double toneFrequency, int start)
{
    // Rounds 10 ms up to whole periods of the tone. For 440 Hz, ceil(4.4) is 5 periods, and 5 *
    // 48000 / 440 ≈ 545.45 rounds to a window of 545 samples.
    const int window = static_cast<int> (std::round (std::ceil (0.01 * toneFrequency) * sampleRate / toneFrequency));
    // Starts outside any real level, so the first window sets both ends.
    double lowest = 1000.0, highest = -1000.0;
    // Only whole windows are measured, and a partial tail at the end is dropped.
    for (int i = start; i + window <= static_cast<int> (signal.size()); i += window)
    {
        const double level = TestMeasures::toDecibels (TestMeasures::rms (signal.data() + i, window));
        lowest = std::min (lowest, level);
        highest = std::max (highest, level);
    }
    return { lowest, highest };
}
} // namespace

TEST_F (PitchShifterTest, UnisonIsTheInputDelayedBy2047Samples)
{
    // ASSERT_EQ on floats demands bit-identical samples, so at unison no interpolation or
    // crossfade may touch the signal.
    const auto input = TestSignals::noise (12000, 0.5f);
    // Odd block lengths: the delay must not depend on where blocks start.
    const auto output = render (input, 1.0f, 317);

    // The first unisonDelay outputs come from the still-empty ring and must be exact zeros.
    for (int i = 0; i < PitchShifter::unisonDelay; ++i)
        ASSERT_EQ (output[static_cast<size_t> (i)], 0.0f) << "sample " << i;

    for (size_t i = PitchShifter::unisonDelay; i < output.size(); ++i)
        ASSERT_EQ (output[i], input[i - PitchShifter::unisonDelay]) << "sample " << i;
}

TEST_F (PitchShifterTest, ResetSilencesTheRingAndRestoresTheUnisonDelay)
{
    // Runs at 1.5 first, so the ring holds signal and the taps have moved away from unison before
    // the reset.
    render (TestSignals::noise (20000, 0.5f), 1.5f);
    voice.reset();

    const auto input = TestSignals::sine (440.0, sampleRate, 6000, 0.5f, 0.5);
    const auto output = render (input, 1.0f);

    // The first sample above zero must land exactly at unisonDelay, which shows the ring was
    // cleared and the taps went back to their unison place.
    EXPECT_EQ (TestMeasures::firstOnset (output, 0.0f), PitchShifter::unisonDelay);
    for (size_t i = PitchShifter::unisonDelay; i < output.size(); ++i)
        ASSERT_EQ (output[i], input[i - PitchShifter::unisonDelay]) << "sample " << i;
}

TEST_F (PitchShifterTest, WritePositionStaysInsideTheRing)
{
    // Writing 3 * ringLength + 5 samples in blocks of 512 must leave the write position at 5, so
    // it wraps modulo ringLength however the blocks fall across the wrap.
    const auto input = TestSignals::noise (3 * PitchShifter::ringLength + 5, 0.1f);
    render (input, 2.0f);
    EXPECT_EQ (voice.getWritePosition(), 5);
}

TEST_F (PitchShifterTest, SilenceStaysSilentAtEveryRatio)
{
    for (const float ratio : { 0.5f, 0.75f, 1.33f, 2.0f })
    {
        // A reset between ratios keeps each run from inheriting the last one's state; zero in must
        // give exact zeros out, so neither taps nor splices add anything.
        voice.reset();
        const auto output = render (std::vector<float> (20000, 0.0f), ratio);
        EXPECT_EQ (TestMeasures::peak (output), 0.0) << "ratio " << ratio;
    }
}

//==============================================================================
class ShiftedIntervalTest : public PitchShifterTest, public ::testing::WithParamInterface<int>
{
};

TEST_P (ShiftedIntervalTest, SineComesOutAtTheShiftedPitchWithSteadyUnitLevel)
{
    const int semitones = GetParam();
    // Equal-tempered ratio: 7 semitones gives 2^(7/12) ≈ 1.4983.
    const float ratio = std::pow (2.0f, static_cast<float> (semitones) / 12.0f);
    constexpr double inputFrequency = 330.0;
    const auto input = TestSignals::sine (inputFrequency, sampleRate, 60000, 0.5f);
    const auto output = render (input, ratio);

    // At +12 semitones 330 Hz becomes 660 Hz, and at -7 about 220.25 Hz.
    const double intended = inputFrequency * std::pow (2.0, semitones / 12.0);
    // Measured only after settleSamples, so the start-up, before the taps reach their range, does
    // not bend the estimate.
    const double measured = TestMeasures::toneFrequency (output, sampleRate, settleSamples);
    EXPECT_NEAR (TestMeasures::centsBetween (measured, intended), 0.0, 0.05);

    // Splices that follow the waveform leave no beating: every 10 ms carries the input's level.
    const auto [lowest, highest] = windowedLevelRange (output, intended, settleSamples);
    // The reference is the whole input's RMS in dB, about -9.03 dB for a 0.5 amplitude sine (RMS
    // 0.3536).
    const double inputLevel = TestMeasures::toDecibels (TestMeasures::rms (input));
    // Both extremes within 0.05 dB of the input's level means no window dips or swells.
    EXPECT_NEAR (lowest, inputLevel, 0.05);
    EXPECT_NEAR (highest, inputLevel, 0.05);
}

TEST_P (ShiftedIntervalTest, NoiseKeepsItsLevelAndStaysFinite)
{
    const float ratio = std::pow (2.0f, static_cast<float> (GetParam()) / 12.0f);
    const auto input = TestSignals::noise (48000, 0.5f);
    const auto output = render (input, ratio);

    // ASSERT stops at the first non-finite sample instead of reporting every one.
    for (const float sample : output)
        ASSERT_TRUE (std::isfinite (sample));

    EXPECT_LT (TestMeasures::peak (output), 1.0);
    // Unmatched splices add the taps in power, so even noise keeps its level.
    EXPECT_NEAR (TestMeasures::toDecibels (TestMeasures::rms (output, settleSamples)), TestMeasures::toDecibels (TestMeasures::rms (input)), 0.5);
}

// Intervals up to an octave each way, including fifths and fourths in both directions; unison is
// left to the tests of exact delay.
INSTANTIATE_TEST_SUITE_P (EveryShiftedInterval, ShiftedIntervalTest, ::testing::Values (-12, -7, -5, -3, 3, 4, 5, 7, 12));

TEST_F (PitchShifterTest, ReturningToUnisonSettlesOnTheExactDelay)
{
    // A ratio of 1.5 first moves the taps away from unison before the switch back.
    render (TestSignals::sine (220.0, sampleRate, 10000, 0.5f), 1.5f);

    const auto input = TestSignals::noise (12000, 0.5f);
    const auto output = render (input, 1.0f);

    // After the one crossfade back, the voice is the plain delayed input again.
    for (size_t i = 6000; i < output.size(); ++i)
        ASSERT_EQ (output[i], input[i - PitchShifter::unisonDelay]) << "sample " << i;
}

// Builds its own voice for each rate, so the 48 kHz fixture is not used; blocks of 256 with the
// ratio of a fifth set before each.
TEST (PitchShifterSampleRates, ShiftsAndKeepsTheUnisonDelayAtOtherRates)
{
    for (const double rate : { 44100.0, 96000.0 })
    {
        PitchShifter voice;
        voice.prepare ({ rate, 256, 1 });

        const auto input = TestSignals::sine (250.0, rate, static_cast<int> (rate), 0.5f);
        std::vector<float> output (input.size());
        for (size_t start = 0; start < input.size(); start += 256)
        {
            voice.setRatio (std::pow (2.0f, 7.0f / 12.0f));
            voice.process (input.data() + start, output.data() + start, static_cast<int> (std::min<size_t> (256, input.size() - start)));
        }

        // Skips a quarter second of output, the counterpart of settleSamples at these rates.
        const double measured = TestMeasures::toneFrequency (output, rate, static_cast<int> (rate / 4));
        EXPECT_NEAR (TestMeasures::centsBetween (measured, 250.0 * std::pow (2.0, 7.0 / 12.0)), 0.0, 0.05) << rate << " Hz";

        voice.reset();
        const auto noise = TestSignals::noise (4000, 0.5f);
        std::vector<float> unison (noise.size());
        voice.setRatio (1.0f);
        voice.process (noise.data(), unison.data(), static_cast<int> (noise.size()));
        // The unison delay is the same number of samples at every rate, not a fixed time.
        EXPECT_EQ (TestMeasures::firstOnset (unison, 0.0f), PitchShifter::unisonDelay) << rate << " Hz";
        // The last sample pins the delay at the end of the block as well as at the onset.
        EXPECT_EQ (unison.back(), noise[noise.size() - 1 - PitchShifter::unisonDelay]) << rate << " Hz";
    }
}
