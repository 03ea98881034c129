#include "engine/DualVoiceDoubler.h"
#include "support/AudioTestHelpers.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
constexpr int blockSize = 512;

/** A doubler prepared for one rate, rendering whole signals in host-sized blocks. */
class DoublerRig
{
public:
    explicit DoublerRig (double sampleRateToUse = 48000.0) { prepare (sampleRateToUse); }

    void prepare (double newSampleRate)
    {
        sampleRate = newSampleRate;
        doubler.prepare ({ sampleRate, static_cast<juce::uint32> (blockSize), 2 });
    }

    /** Length of the delay rings: 50 ms, truncated. */
    int ringLength() const { return static_cast<int> (sampleRate * 0.05); }

    std::pair<std::vector<float>, std::vector<float>> render (juce::AudioBuffer<float>& input, const DualVoiceParams& params)
    {
        // Stale contents in the bus must be overwritten, never mixed into.
        juce::AudioBuffer<float> output (2, input.getNumSamples());
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (output.getWritePointer (channel), 0.75f, output.getNumSamples());

        int start = 0;
        TestBuffers::processInBlocks (input, blockSize, [&] (auto& block)
                                      {
                                              juce::AudioBuffer<float> bus (output.getArrayOfWritePointers(), 2, start, block.getNumSamples());
                                              doubler.process (block, bus, params);
                                              start += block.getNumSamples(); });

        return { TestBuffers::channel (output, 0), TestBuffers::channel (output, 1) };
    }

    std::pair<std::vector<float>, std::vector<float>> render (const std::vector<float>& mono, const DualVoiceParams& params)
    {
        auto buffer = TestBuffers::fromChannels ({ &mono, &mono });
        return render (buffer, params);
    }

    DualVoiceDoubler doubler;
    double sampleRate = 48000.0;
};

DualVoiceParams steadyParams (float delayMs, float width = 1.0f)
{
    return { 0.0f, 0.0f, delayMs, width };
}

std::vector<float> delayed (const std::vector<float>& signal, int delay)
{
    std::vector<float> out (signal.size(), 0.0f);
    std::copy (signal.begin(), signal.end() - delay, out.begin() + delay);
    return out;
}

struct DelayCase
{
    double sampleRate;
    float delayMs;
    int expectedDelay;
};
} // namespace

// The impulse is placed so that its echo is read across the ring's seam (write position < delay).
TEST (DualVoiceDoubler, DelaysBothTapsByTheSetTimeInSamples)
{
    const DelayCase cases[] = {
        { 48000.0, 6.0f, 288 },
        { 48000.0, 30.0f, 1440 },
        { 48000.0, 0.0f, 1 },     // never reads the sample just written
        { 48000.0, 0.01f, 1 },    // less than one sample
        { 48000.0, 60.0f, 2399 }, // beyond the ring: held at its length - 1
        { 44100.0, 60.0f, 2204 },
        { 96000.0, 10.0f, 960 },
        { 40.0, 6.0f, 1 }, // a two-sample ring still works
    };

    for (const auto& c : cases)
    {
        DoublerRig rig (c.sampleRate);
        const int impulseAt = 2 * rig.ringLength() - c.expectedDelay;
        const auto impulse = TestSignals::impulse (impulseAt + c.expectedDelay + 64, impulseAt);

        const auto [left, right] = rig.render (impulse, steadyParams (c.delayMs));
        EXPECT_EQ (TestMeasures::firstOnset (left, 0.5f) - impulseAt, c.expectedDelay) << c.sampleRate << " Hz, " << c.delayMs << " ms";
        EXPECT_EQ (TestMeasures::firstOnset (right, 0.5f) - impulseAt, c.expectedDelay) << c.sampleRate << " Hz, " << c.delayMs << " ms";
        EXPECT_EQ (TestMeasures::peak (left), 1.0);
    }
}

// Without drift both taps are the same delayed copy: width and detune change nothing.
TEST (DualVoiceDoubler, WithoutDriftBothChannelsAreTheDelayedInput)
{
    const auto noise = TestSignals::noise (9600, 0.5f);
    const auto expected = delayed (noise, 288);

    for (float width : { 0.0f, 0.5f, 1.0f })
        for (float detune : { 0.0f, 50.0f })
        {
            DoublerRig rig;
            const auto [left, right] = rig.render (noise, { detune, 0.0f, 6.0f, width });
            EXPECT_EQ (left, expected) << "width " << width << ", detune " << detune;
            EXPECT_EQ (right, expected) << "width " << width << ", detune " << detune;
        }
}

TEST (DualVoiceDoubler, FeedsTheMeanOfTwoChannelsAndASingleChannelUnscaled)
{
    const auto impulse = TestSignals::impulse (1024, 100);
    const std::vector<float> silence (impulse.size(), 0.0f);

    DoublerRig monoRig, stereoRig;
    auto monoInput = TestBuffers::fromChannels ({ &impulse });
    auto stereoInput = TestBuffers::fromChannels ({ &impulse, &silence });

    EXPECT_EQ (TestMeasures::peak (monoRig.render (monoInput, steadyParams (1.0f)).first), 1.0);
    EXPECT_EQ (TestMeasures::peak (stereoRig.render (stereoInput, steadyParams (1.0f)).first), 0.5);
}

// With drift the taps move +-0.2 % apart: the mid stays at the input's level, the side
// grows with the width, and width 1 puts tap A alone on the left.
TEST (DualVoiceDoubler, DriftAndWidthSetTheLevelsOfMidAndSide)
{
    const double sampleRate = 48000.0;
    const auto tone = TestSignals::sine (440.0, sampleRate, 96000, 0.5f);
    const int delay = 288;

    auto sideLevel = [] (const std::vector<float>& left, const std::vector<float>& right)
    {
        std::vector<float> side (left.size());
        for (size_t i = 0; i < left.size(); ++i)
            side[i] = (left[i] - right[i]) * 0.5f;
        return TestMeasures::rms (side, 1000);
    };

    DoublerRig narrowRig, halfRig, wideRig;
    const auto [narrowLeft, narrowRight] = narrowRig.render (tone, { 0.0f, 1.0f, 6.0f, 0.0f });
    const auto [halfLeft, halfRight] = halfRig.render (tone, { 0.0f, 1.0f, 6.0f, 0.5f });
    const auto [wideLeft, wideRight] = wideRig.render (tone, { 0.0f, 1.0f, 6.0f, 1.0f });

    EXPECT_EQ (narrowLeft, narrowRight);
    EXPECT_NEAR (TestMeasures::toDecibels (sideLevel (wideLeft, wideRight) / sideLevel (halfLeft, halfRight)), 6.02, 0.01);
    EXPECT_NEAR (TestMeasures::toDecibels (TestMeasures::rms (narrowLeft, 1000) / TestMeasures::rms (tone, 1000 - delay)), 0.0, 0.01);

    // Tap A alone on the left: its gain against the input swings by 0.2 % at 0.8 Hz.
    double lowest = 2.0, highest = 0.0;
    for (size_t i = static_cast<size_t> (delay); i < tone.size(); ++i)
    {
        const float input = tone[i - static_cast<size_t> (delay)];
        if (std::abs (input) > 0.25f)
        {
            const double gain = wideLeft[i] / input;
            lowest = std::min (lowest, gain);
            highest = std::max (highest, gain);
        }
    }

    EXPECT_NEAR (highest, 1.002, 0.0001);
    EXPECT_NEAR (lowest, 0.998, 0.0001);
}

// After a reset the taps read cleared rings, and their tremolos start again half a cycle apart.
TEST (DualVoiceDoubler, AfterAResetTheTapsStartOverSilentAndHalfACycleApart)
{
    DoublerRig rig;
    const DualVoiceParams drifting { 0.0f, 1.0f, 6.0f, 1.0f };
    rig.render (TestSignals::noise (33600, 0.5f), drifting);

    rig.doubler.reset();
    const auto tone = TestSignals::sine (440.0, rig.sampleRate, 14400, 0.5f, 0.3);
    const auto [left, right] = rig.render (tone, drifting);

    EXPECT_EQ (TestMeasures::firstOnset (left, 0.0f), 288);
    EXPECT_EQ (TestMeasures::firstOnset (right, 0.0f), 288);

    // A quarter of a second in, tap A (left) is lifted and tap B (right) lowered.
    const int probe = 12000 + 288;
    auto gainAt = [&] (const std::vector<float>& output)
    {
        int i = probe;
        while (std::abs (tone[static_cast<size_t> (i - 288)]) < 0.4f)
            ++i;
        return output[static_cast<size_t> (i)] / tone[static_cast<size_t> (i - 288)];
    };

    const double seconds = probe / rig.sampleRate;
    EXPECT_NEAR (gainAt (left), 1.0 + 0.002 * std::sin (juce::MathConstants<double>::twoPi * 0.8 * seconds), 2.0e-5);
    EXPECT_NEAR (gainAt (right), 1.0 + 0.002 * std::sin (juce::MathConstants<double>::pi + juce::MathConstants<double>::twoPi * 0.824 * seconds), 2.0e-5);
}

TEST (DualVoiceDoubler, PreparingAtALowerRateKeepsThePositionsInsideTheRings)
{
    DoublerRig rig (96000.0);
    rig.render (TestSignals::noise (4700, 0.5f), steadyParams (6.0f));

    rig.prepare (44100.0);
    const auto impulse = TestSignals::impulse (4096, 10);
    EXPECT_EQ (TestMeasures::firstOnset (rig.render (impulse, steadyParams (60.0f)).first, 0.5f), 10 + 2204);
}

// Rates so low that the ring cannot hold one sample of delay give silence, not a crash.
TEST (DualVoiceDoubler, ARingShorterThanTwoSamplesOutputsSilence)
{
    for (double sampleRate : { 0.0, 20.0, 39.0 })
    {
        DoublerRig rig (sampleRate);
        const auto [left, right] = rig.render (TestSignals::noise (1024, 0.5f), steadyParams (6.0f));
        EXPECT_EQ (TestMeasures::peak (left), 0.0) << sampleRate << " Hz";
        EXPECT_EQ (TestMeasures::peak (right), 0.0) << sampleRate << " Hz";
    }
}

// The chain scales the delay by the dual sphere's z and adds half the doubler to the wet bus,
// which the wet clamp lifts by 1.4.
TEST (DualVoiceInChain, AddsTheDelayedCopyToTheWetBus)
{
    struct ChainCase
    {
        float sphereZ;
        int expectedDelay;
    };

    for (const auto& c : { ChainCase { 0.5f, 288 }, ChainCase { 1.0f, 489 }, ChainCase { 0.0f, 86 } })
    {
        ProcessorHarness harness;
        harness.makeDryRig();
        harness.set ("mix.dry", 0.0f);
        harness.set ("mix.wet", 1.0f);
        harness.set ("dual.enabled", 1.0f);
        harness.set ("dual.drift", 0.0f);
        harness.set ("dual.delayMs", 6.0f);
        harness.set ("vellspace.dual.z", c.sphereZ);

        const auto [left, right] = harness.run (TestSignals::impulse (2048, 700, 0.5f));

        EXPECT_EQ (TestMeasures::firstOnset (left, 0.01f), 700 + c.expectedDelay) << "z " << c.sphereZ;
        EXPECT_FLOAT_EQ (static_cast<float> (TestMeasures::peak (left)), 0.5f * 0.5f * 1.4f) << "z " << c.sphereZ;
        EXPECT_EQ (left, right);
    }
}
