#include "support/AudioTestHelpers.h"
#include "support/ProcessorHarness.h"

#include "engine/ChainMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

using namespace TestMeasures;
using namespace TestSignals;

namespace
{
constexpr double rate = 48000.0;

std::vector<float> negated (std::vector<float> signal)
{
    for (auto& x : signal)
        x = -x;
    return signal;
}

std::vector<float> scaled (std::vector<float> signal, float gain)
{
    for (auto& x : signal)
        x *= gain;
    return signal;
}

/** Renders a pure side signal (L = x, R = -x) and returns the side gain of every block. */
std::vector<double> sideGainPerBlock (ProcessorHarness& harness, int numBlocks, int blockLength)
{
    const std::vector<float> dc (static_cast<size_t> (numBlocks * blockLength), 0.5f);
    const auto [left, right] = harness.run (dc, negated (dc), blockLength);
    std::vector<double> gains;
    for (int block = 0; block < numBlocks; ++block)
        gains.push_back (left[static_cast<size_t> (block * blockLength)] / 0.5);
    return gains;
}
} // namespace

TEST (SignalChain, DryRigPassesAStereoIdenticalSignalBitForBit)
{
    ProcessorHarness harness (rate, 256);
    harness.makeDryRig();

    const auto input = noise (4096, 0.8f);
    const auto [left, right] = harness.run (input, input);

    for (size_t i = 0; i < input.size(); ++i)
    {
        ASSERT_EQ (left[i], input[i]) << "sample " << i;
        ASSERT_EQ (right[i], input[i]) << "sample " << i;
    }
}

TEST (SignalChain, InputAndOutputGainsInDecibels)
{
    const std::pair<float, float> cases[] { { 6.0f, 0.0f }, { -12.0f, 0.0f }, { 0.0f, -3.2f }, { 4.5f, -9.5f } };

    for (const auto& [inputDb, outputDb] : cases)
    {
        ProcessorHarness harness;
        harness.makeDryRig();
        harness.set ("input.gain", inputDb);
        harness.set ("output.gain", outputDb);

        const auto input = sine (440.0, rate, 4800, 0.1f);
        const auto [left, right] = harness.run (input, input);
        EXPECT_NEAR (toDecibels (rms (left) / rms (input)), inputDb + outputDb, 0.01) << inputDb << " / " << outputDb;
    }
}

TEST (SignalChain, InputMeterSmoothsTheBlockPeakAfterTheInputGain)
{
    ProcessorHarness harness (rate, 480);
    harness.makeDryRig();
    harness.set ("input.gain", 6.0f);

    const std::vector<float> block (480, 0.25f);
    harness.run (block, block);
    EXPECT_NEAR (harness.processor.inputLevelLeft.load(), 0.3f * 0.25f * 1.9953f, 1.0e-4f);
    harness.run (block, block);
    EXPECT_NEAR (harness.processor.inputLevelLeft.load(), 0.51f * 0.25f * 1.9953f, 1.0e-4f);
    EXPECT_NEAR (harness.processor.outputLevelRight.load(), 0.51f * 0.25f * 1.9953f, 1.0e-4f);
}

TEST (SignalChain, DrySendFeedsTheWetBusBelowTheMiddleAndIsClamped)
{
    struct Case
    {
        float dryZ, amplitude, expectedPeak;
    };

    // Wet = clamp (1.4 x (0.5 - z) x 2 x input, -1, 1): the send is full at z = 0 and gone from z = 0.5 up.
    const Case cases[] { { 0.0f, 0.5f, 0.7f }, { 0.25f, 0.5f, 0.35f }, { 0.5f, 0.5f, 0.0f }, { 0.9f, 0.5f, 0.0f }, { 0.0f, 0.9f, 1.0f } };

    for (const auto& c : cases)
    {
        ProcessorHarness harness;
        harness.makeDryRig();
        harness.set ("mix.killDry", 1.0f);
        harness.set ("mix.wet", 1.0f);
        harness.set ("vellspace.dry.z", c.dryZ);

        const auto input = sine (220.0, rate, 4800, c.amplitude);
        const auto [left, right] = harness.run (input, input);
        EXPECT_NEAR (peak (left), c.expectedPeak, 1.0e-3) << "z " << c.dryZ << " amplitude " << c.amplitude;
        EXPECT_NEAR (peak (right), c.expectedPeak, 1.0e-3);
    }
}

TEST (SignalChain, StereoWidthFollowsTheCoreSphereAndMasterWidth)
{
    struct Case
    {
        float coreX, masterWidth, expectedSideGain;
    };

    const Case cases[] { { 0.5f, 1.0f, 1.2f }, { 0.0f, 1.0f, 0.6f }, { 1.0f, 1.0f, 1.8f }, { 0.5f, 0.5f, 0.6f }, { 0.5f, 0.0f, 0.0f } };

    for (const auto& c : cases)
    {
        ProcessorHarness harness (rate, 480);
        harness.makeDryRig();
        harness.set ("vellspace.core.x", c.coreX);
        harness.set ("master.width", c.masterWidth);

        for (double gain : sideGainPerBlock (harness, 4, 480))
            EXPECT_NEAR (gain, c.expectedSideGain, 1.0e-5) << "core.x " << c.coreX << " width " << c.masterWidth;
    }
}

TEST (SignalChain, NearSilentRightChannelTakesTheLeftOne)
{
    // With the default width of 1.2 an input right channel of r x L leaves the chain as
    // L (1 + r - 1.2 (1 - r)) / 2 on the right: r = 1/11 cancels it, r = 0.094 leaves it 50 dB down.
    struct Case
    {
        float rightRatio;
        bool copied;
    };

    const Case cases[] { { 1.0f / 11.0f, true }, { 0.094f, false }, { 0.5f, false } };

    for (const auto& c : cases)
    {
        ProcessorHarness harness;
        harness.makeDryRig();
        const auto input = sine (330.0, rate, 2048, 0.5f);
        const auto [left, right] = harness.run (input, scaled (input, c.rightRatio));

        EXPECT_EQ (left == right, c.copied) << "ratio " << c.rightRatio;
        EXPECT_GT (peak (left), 0.1);
    }

    ProcessorHarness silentLeft;
    silentLeft.makeDryRig();
    const std::vector<float> zeros (1024, 0.0f);
    const auto [left, right] = silentLeft.run (zeros, zeros);
    EXPECT_EQ (peak (right), 0.0);
}

TEST (SignalChain, DryTiltIsAOnePoleWithItsCornerNear1245Hz)
{
    auto gainAt = [] (float dryY, double frequency)
    {
        ProcessorHarness harness;
        harness.makeDryRig();
        harness.set ("vellspace.dry.y", dryY);
        const auto input = sine (frequency, rate, 48000, 0.25f);
        const auto [left, right] = harness.run (input, input);
        return toDecibels (amplitudeAt (left, frequency, rate, 4800) / 0.25);
    };

    // Fully dark: the smoothed signal alone, a one-pole low pass with coefficient 0.15.
    EXPECT_NEAR (gainAt (1.0f, 50.0), 0.0, 0.05);
    EXPECT_NEAR (gainAt (1.0f, 1245.0), -3.01, 0.1);
    EXPECT_LT (gainAt (1.0f, 10000.0), -14.0);

    // Fully bright: twice the signal minus the smoothed one, lifting the top.
    EXPECT_NEAR (gainAt (0.0f, 50.0), 0.0, 0.05);
    EXPECT_GT (gainAt (0.0f, 10000.0), 4.5);

    // Centred: no tilt at all.
    EXPECT_NEAR (gainAt (0.5f, 10000.0), 0.0, 0.01);
}

TEST (SignalChain, DryPanGainsFollowTheDrySphere)
{
    ProcessorHarness harness;
    harness.makeDryRig();
    harness.set ("vellspace.dry.x", 0.75f);

    const auto input = sine (440.0, rate, 4800, 0.4f);
    // Panning right halves the left side; the default width then widens the difference.
    const auto [left, right] = harness.run (input, input);
    const double l = 0.5, r = 1.0, width = 1.2;
    EXPECT_NEAR (peak (left), 0.4 * ((l + r) / 2 + (l - r) / 2 * width), 1.0e-3);
    EXPECT_NEAR (peak (right), 0.4 * ((l + r) / 2 - (l - r) / 2 * width), 1.0e-3);
}

TEST (SignalChain, MotionPhaseAdvancesOncePerBlockAndWraps)
{
    ProcessorHarness harness (rate, 480);
    harness.makeDryRig();
    harness.set ("motion.enabled", 1.0f);
    harness.set ("motion.target", 5.0f); // width
    harness.set ("motion.rate", 1.0f);
    harness.set ("motion.depth", 1.0f);

    // 1 Hz over 480 samples at 48 kHz is 0.01 of a cycle per block; the width carries 0.3 x the LFO.
    const auto gains = sideGainPerBlock (harness, 150, 480);
    for (size_t block = 0; block < gains.size(); ++block)
    {
        const double lfo = std::sin (juce::MathConstants<double>::twoPi * 0.01 * static_cast<double> (block + 1));
        ASSERT_NEAR (gains[block], 1.2 * (1.0 + 0.3 * lfo), 1.0e-3) << "block " << block;
    }
}

TEST (SignalChain, PublishesTheLfoThatModulatedEachBlock)
{
    ProcessorHarness harness (rate, 480);
    harness.makeDryRig();
    harness.set ("motion.enabled", 1.0f);
    harness.set ("motion.target", 5.0f); // width
    harness.set ("motion.rate", 1.0f);
    harness.set ("motion.depth", 0.5f);

    // The width carries 0.3 x the LFO: read it back from each block's side gain.
    float lowest = 1.0f, highest = -1.0f;

    for (int block = 0; block < 100; ++block)
    {
        const auto heard = (sideGainPerBlock (harness, 1, 480).front() / 1.2 - 1.0) / 0.3;
        const auto published = harness.processor.motionLfoValue.load();
        ASSERT_NEAR (published, heard, 1.0e-3) << "block " << block;
        lowest = std::min (lowest, published);
        highest = std::max (highest, published);
    }

    EXPECT_NEAR (highest, 0.5f, 1.0e-3f);
    EXPECT_NEAR (lowest, -0.5f, 1.0e-3f);

    // Nothing modulates while motion is off or the chain is bypassed.
    const std::vector<float> silence (480, 0.0f);

    for (const auto& [id, stoppingValue] : { std::pair { "motion.enabled", 0.0f }, { "bypass", 1.0f } })
    {
        harness.set ("motion.enabled", 1.0f);
        harness.set ("bypass", 0.0f);
        harness.run (silence);
        harness.run (silence);
        ASSERT_NE (harness.processor.motionLfoValue.load(), 0.0f);

        harness.set (id, stoppingValue);
        harness.run (silence);
        EXPECT_EQ (harness.processor.motionLfoValue.load(), 0.0f) << id;
    }
}

TEST (SignalChain, MotionFollowsTheHostTempoWhenSynced)
{
    struct Case
    {
        std::optional<double> bpm;
        double cyclesPerBlock;
    };

    // 120 bpm in quarter notes runs at 2 Hz; without a usable tempo the free 1 Hz holds, and
    // so it does when an absurd tempo would make the synced rate infinite.
    const Case cases[] { { 120.0, 0.02 }, { std::nullopt, 0.01 }, { 0.0, 0.01 }, { 1.0e300, 0.01 } };

    for (const auto& c : cases)
    {
        ProcessorHarness harness (rate, 480);
        harness.makeDryRig();
        harness.setHostTempo (c.bpm);
        harness.set ("motion.enabled", 1.0f);
        harness.set ("motion.sync", 1.0f);
        harness.set ("delay.division", 5.0f); // 1/4
        harness.set ("motion.target", 5.0f);
        harness.set ("motion.rate", 1.0f);
        harness.set ("motion.depth", 1.0f);

        const auto gains = sideGainPerBlock (harness, 10, 480);
        for (size_t block = 0; block < gains.size(); ++block)
        {
            const double lfo = std::sin (juce::MathConstants<double>::twoPi * c.cyclesPerBlock * static_cast<double> (block + 1));
            ASSERT_NEAR (gains[block], 1.2 * (1.0 + 0.3 * lfo), 1.0e-3) << "block " << block;
        }
    }
}

TEST (SignalChain, MotionAndEqRunAtTheRateGivenToPrepare)
{
    // A host may announce one rate to the base class (or none at all) and prepare at
    // another: the chain runs at the prepared rate.
    for (const double announcedRate : { 0.0, 96000.0 })
    {
        ProcessorHarness harness (rate, 480);
        harness.processor.setRateAndBufferSizeDetails (announcedRate, 480);
        harness.processor.prepareToPlay (rate, 480);
        harness.makeDryRig();
        harness.set ("motion.enabled", 1.0f);
        harness.set ("motion.target", 5.0f); // width
        harness.set ("motion.rate", 1.0f);
        harness.set ("motion.depth", 1.0f);

        // 1 Hz at 48 kHz: 0.01 of a cycle per block of 480 samples.
        const auto gains = sideGainPerBlock (harness, 20, 480);
        double largestError = 0.0;
        for (size_t block = 0; block < gains.size(); ++block)
        {
            const double lfo = std::sin (juce::MathConstants<double>::twoPi * 0.01 * static_cast<double> (block + 1));
            const double error = std::abs (gains[block] - 1.2 * (1.0 + 0.3 * lfo));
            largestError = std::isnan (error) ? error : std::max (largestError, error);
        }
        EXPECT_LT (largestError, 1.0e-3) << "announced " << announcedRate;

        // The mid band's peak at 2 kHz, measured through the wet bus.
        harness.set ("motion.enabled", 0.0f);
        harness.set ("vellspace.dry.z", 0.0f);
        harness.set ("mix.dry", 0.0f);
        harness.set ("mix.wet", 1.0f);
        harness.set ("vellspace.core.x", 1.0f / 3.0f); // width exactly 1
        harness.set ("eq.enabled", 1.0f);
        harness.set ("eq.midGain", 9.0f);

        const auto tone = sine (2000.0, rate, 48000, 0.05f);
        const auto [left, right] = harness.run (tone, tone);
        EXPECT_NEAR (toDecibels (amplitudeAt (left, 2000.0, rate, 24000) / (0.05 * 1.4)), 9.0, 0.1) << "announced " << announcedRate;
    }
}

struct RunawayMeterCase
{
    const char* meter;
    float inputGainDb, outputGainDb;
};

TEST (SignalChain, MetersRecoverFromAnOverflowingBlock)
{
    // The meters smooth their peaks over blocks: the peak of a finite but enormous block
    // must die away like any other (an infinite one used to stay on them for good).
    const RunawayMeterCase cases[] { { "input", 24.0f, 0.0f }, { "output", 0.0f, 12.0f } };

    for (const auto& c : cases)
    {
        ProcessorHarness harness (rate, 256);
        harness.makeDryRig();
        harness.set ("input.gain", c.inputGainDb);
        harness.set ("output.gain", c.outputGainDb);

        const std::vector<float> enormous (256, 3.0e38f);
        harness.run (enormous, enormous);

        // 0.7 a block: 100 blocks bring even a peak near the float limit down to nothing.
        const auto quiet = sine (440.0, rate, 256 * 100, 0.01f);
        harness.run (quiet, quiet);

        const bool input = std::string (c.meter) == "input";
        auto& left = input ? harness.processor.inputLevelLeft : harness.processor.outputLevelLeft;
        auto& right = input ? harness.processor.inputLevelRight : harness.processor.outputLevelRight;
        const float expected = 0.01f * juce::Decibels::decibelsToGain (input ? c.inputGainDb : c.outputGainDb);

        EXPECT_NEAR (left.load(), expected, 0.01f * expected) << c.meter;
        EXPECT_NEAR (right.load(), expected, 0.01f * expected) << c.meter;
    }
}

TEST (SignalChain, TempoSyncedDelayTimesStayWithinTheDelayRange)
{
    EXPECT_FLOAT_EQ (ChainMath::syncedDelayTimeMs (9, 30.0), 2000.0f);             // 1/1 at 30 bpm is 8 s
    EXPECT_FLOAT_EQ (ChainMath::syncedDelayTimeMs (0, 300.0), 25.0f);              // 1/32
    EXPECT_FLOAT_EQ (ChainMath::syncedDelayTimeMs (0, 400.0), 20.0f);              // 18.75 ms
    EXPECT_FLOAT_EQ (ChainMath::syncedDelayTimeMs (5, 120.0), 500.0f);             // 1/4
    EXPECT_NEAR (ChainMath::syncedDelayTimeMs (3, 120.0), 500.0f / 3.0f, 1.0e-3f); // 1/8T
    EXPECT_FLOAT_EQ (ChainMath::syncedDelayTimeMs (42, 120.0), 2000.0f);           // index clamped to 1/1
}

TEST (SignalChain, BypassLeavesTheBlockAndShowsRawOutputPeaks)
{
    ProcessorHarness harness;
    harness.set ("bypass", 1.0f);
    harness.set ("input.gain", 12.0f);

    const auto left = sine (440.0, rate, 512, 0.3f);
    const auto right = noise (512, 0.6f);
    const auto [outLeft, outRight] = harness.run (left, right);

    EXPECT_EQ (outLeft, left);
    EXPECT_EQ (outRight, right);
    EXPECT_FLOAT_EQ (harness.processor.outputLevelLeft.load(), static_cast<float> (peak (left)));
    EXPECT_FLOAT_EQ (harness.processor.outputLevelRight.load(), static_cast<float> (peak (right)));
    EXPECT_EQ (harness.processor.inputLevelLeft.load(), 0.0f);
}

TEST (SignalChain, MetersNeverReadBelowZeroForDenormalInput)
{
    // With denormals treated as zero, the framework's magnitude of a one-sample block holding
    // a negative denormal comes back as that negative value: a peak must still be a magnitude.
    for (const bool bypassed : { true, false })
    {
        ProcessorHarness harness;
        harness.makeDryRig();
        harness.set ("bypass", bypassed ? 1.0f : 0.0f);

        // One sample per block, as some hosts send around a loop point.
        const std::vector<float> tiny { -1.0e-39f, -3.0e-39f };
        harness.run (tiny, tiny, 1);

        for (auto* level : { &harness.processor.outputLevelLeft, &harness.processor.outputLevelRight, &harness.processor.inputLevelLeft, &harness.processor.inputLevelRight })
            EXPECT_GE (level->load(), 0.0f) << "bypassed " << bypassed;
    }
}

TEST (SignalChain, MonoInputFeedsBothSidesEvenWhenBypassed)
{
    for (const bool bypassed : { false, true })
    {
        OrvaneProcessor processor;
        auto layout = processor.getBusesLayout();
        layout.inputBuses.getReference (0) = juce::AudioChannelSet::mono();
        ASSERT_TRUE (processor.setBusesLayout (layout));
        processor.prepareToPlay (rate, 256);
        processor.apvts.getParameter ("bypass")->setValueNotifyingHost (bypassed ? 1.0f : 0.0f);

        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        const auto input = sine (440.0, rate, 256, 0.5f);
        buffer.copyFrom (0, 0, input.data(), 256);
        buffer.copyFrom (1, 0, noise (256).data(), 256); // stale data the host left there
        processor.processBlock (buffer, midi);

        if (bypassed)
        {
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ (buffer.getSample (1, i), input[static_cast<size_t> (i)]);
        }

        EXPECT_FLOAT_EQ (buffer.getMagnitude (0, 0, 256), buffer.getMagnitude (1, 0, 256)) << "bypassed " << bypassed;
    }
}

TEST (SignalChain, DisabledInputStartsFromSilenceNotStaleHostData)
{
    OrvaneProcessor processor;
    auto layout = processor.getBusesLayout();
    layout.inputBuses.getReference (0) = juce::AudioChannelSet::disabled();
    ASSERT_TRUE (processor.setBusesLayout (layout));
    processor.prepareToPlay (rate, 256);
    for (auto* id : { "mix.killDry", "motion.enabled" })
        processor.apvts.getParameter (id)->setValueNotifyingHost (0.0f);
    processor.apvts.getParameter ("mix.dry")->setValueNotifyingHost (1.0f);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    for (int block = 0; block < 4; ++block)
    {
        buffer.copyFrom (0, 0, noise (256, 0.9f, block).data(), 256);
        buffer.copyFrom (1, 0, noise (256, 0.9f, block + 100).data(), 256);
        processor.processBlock (buffer, midi);
    }

    EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);
}

TEST (SignalChain, BlocksLongerThanPreparedAreProcessedWhole)
{
    ProcessorHarness harness (rate, 256);
    harness.makeDryRig();
    harness.set ("vellspace.dry.z", 0.0f);
    harness.set ("mix.wet", 1.0f);

    const auto input = sine (220.0, rate, 8192, 0.5f);
    const auto [left, right] = harness.run (input, input, 3000);

    // Every sample, also past the prepared 256, is the dry signal plus its clamped send.
    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_NEAR (left[i], input[i] + juce::jlimit (-1.0f, 1.0f, 1.4f * input[i]), 1.0e-6f) << "sample " << i;
}

TEST (SignalChain, UnpreparedOrZeroRateProcessorOutputsSilence)
{
    for (const double sampleRate : { -1.0, 0.0 })
    {
        OrvaneProcessor processor;
        if (sampleRate >= 0.0)
            processor.prepareToPlay (sampleRate, 256);

        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        buffer.copyFrom (0, 0, noise (256).data(), 256);
        buffer.copyFrom (1, 0, noise (256).data(), 256);
        processor.processBlock (buffer, midi);

        EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);
        EXPECT_EQ (processor.outputLevelLeft.load(), 0.0f);
    }
}

TEST (SignalChain, NonFiniteInputDoesNotPoisonTheChain)
{
    ProcessorHarness harness (rate, 256);
    harness.makeDryRig();
    harness.set ("motion.enabled", 1.0f);
    harness.set ("vellspace.dry.y", 0.8f); // the tilt keeps state across blocks

    auto input = sine (440.0, rate, 256, 0.5f);
    input[10] = std::numeric_limits<float>::quiet_NaN();
    input[20] = std::numeric_limits<float>::infinity();
    input[30] = -std::numeric_limits<float>::infinity();
    const auto [poisonedLeft, poisonedRight] = harness.run (input, input);

    for (float x : poisonedLeft)
        ASSERT_TRUE (std::isfinite (x));

    const auto clean = sine (440.0, rate, 2048, 0.5f);
    const auto [left, right] = harness.run (clean, clean);
    EXPECT_GT (rms (left, 1024), 0.1);
    EXPECT_TRUE (std::isfinite (harness.processor.inputLevelLeft.load()));
    EXPECT_TRUE (std::isfinite (harness.processor.outputLevelLeft.load()));
}

struct OverflowCase
{
    const char* name;
    std::function<void (ProcessorHarness&)> configure;
    int settlingSamples; // until the state the huge block left has died away
    float tolerance;     // relative to the reference's peak
};

TEST (SignalChain, AnInputThatOverflowsTheInputGainDoesNotPoisonTheChain)
{
    // Finite samples that only overflow after the input gain used to turn the dry smoothing
    // and every module behind it to infinity and NaN, and the output stayed NaN for good.
    const OverflowCase cases[] {
        { "dry rig", [] (ProcessorHarness&) {}, 0, 0.0f },
        { "dry path at its extremes", [] (ProcessorHarness& harness)
          {
              harness.set ("dynamics.enabled", 1.0f);
              harness.set ("dynamics.gateThreshold", -80.0f);
              harness.set ("dynamics.ratio", 1.0f);
              harness.set ("dynamics.release", 10.0f);
              harness.set ("dynamics.makeup", 24.0f);
              harness.set ("filter.enabled", 1.0f);
              harness.set ("filter.type", 1.0f); // the 24 dB low pass: two resonant stages
              harness.set ("filter.cutoff", 1000.0f);
              harness.set ("filter.resonance", 18.0f);
              harness.set ("vellspace.dry.y", 1.0f);
              harness.set ("vellspace.core.x", 1.0f);
              harness.set ("master.width", 2.0f);
              harness.set ("master.enabled", 1.0f);
              harness.set ("master.glue", 1.0f);
              harness.set ("master.saturate", 0.0f);
              harness.set ("output.gain", 12.0f);
          },
          96000,     // the glue's 50 ms release has to come down from the held peak
          1.0e-4f }, // rounding that the resonance lifts well above the float step
    };

    for (const auto& c : cases)
    {
        ProcessorHarness harness (rate, 256), reference (rate, 256);

        for (auto* rig : { &harness, &reference })
        {
            rig->makeDryRig();
            rig->set ("input.gain", 24.0f);
            c.configure (*rig);
        }

        const std::vector<float> enormous (256, 1.0e38f), silence (256, 0.0f);
        const auto [hugeLeft, hugeRight] = harness.run (enormous, negated (enormous));
        reference.run (silence, silence);

        const auto left = sine (440.0, rate, c.settlingSamples + 4096, 0.05f);
        const auto right = sine (660.0, rate, c.settlingSamples + 4096, 0.05f);
        const auto [outLeft, outRight] = harness.run (left, right);
        const auto [expectedLeft, expectedRight] = reference.run (left, right);

        const auto nonFinite = [] (const std::vector<float>& samples)
        { return std::count_if (samples.begin(), samples.end(), [] (float x)
                                { return ! std::isfinite (x); }); };
        EXPECT_EQ (nonFinite (hugeLeft) + nonFinite (hugeRight), 0) << c.name << ": the huge block";
        ASSERT_EQ (nonFinite (outLeft) + nonFinite (outRight), 0) << c.name << ": the audio after it";

        const auto allowed = c.tolerance * static_cast<float> (std::max (peak (expectedLeft), peak (expectedRight)));
        ASSERT_GT (peak (expectedLeft, c.settlingSamples), 0.01) << c.name;

        for (size_t i = static_cast<size_t> (c.settlingSamples); i < outLeft.size(); ++i)
        {
            ASSERT_LE (std::abs (outLeft[i] - expectedLeft[i]), allowed) << c.name << ", sample " << i;
            ASSERT_LE (std::abs (outRight[i] - expectedRight[i]), allowed) << c.name << ", sample " << i;
        }
    }
}

TEST (SignalChain, ParameterSentNotANumberPlaysAsItsDefault)
{
    // Hosts hand normalised values on unchecked. A NaN cutoff used to poison the filter
    // state: every block after it stayed NaN, long after the value was put right.
    ProcessorHarness harness;
    const auto input = noise (512, 0.5f, 3);
    harness.run (input);

    for (auto* parameter : harness.processor.getParameters())
    {
        const float before = parameter->getValue();
        parameter->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
        const auto [left, right] = harness.run (input);
        parameter->setValueNotifyingHost (before);

        const auto finite = [] (const std::vector<float>& samples)
        { return std::all_of (samples.begin(), samples.end(), [] (float x)
                              { return std::isfinite (x); }); };
        EXPECT_TRUE (finite (left) && finite (right)) << parameter->getName (64);
    }
}

TEST (Processor, IdentityAndBusLayouts)
{
    OrvaneProcessor processor;
    EXPECT_EQ (processor.getName(), "Orvane!");
    EXPECT_EQ (processor.getTailLengthSeconds(), 4.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 17);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.inputLevelLeft.load(), 0.0f);
    EXPECT_EQ (processor.outputLevelRight.load(), 0.0f);

    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set input, output;
        bool supported;
    };

    const Case cases[] {
        { Set::disabled(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::create5point1(), false },
        { Set::create5point1(), Set::stereo(), false },
        { Set::stereo(), Set::disabled(), false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.supported)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }
}

TEST (SignalChain, LimiterHoldsItsCeilingFromTheFirstSample)
{
    ProcessorHarness harness (rate, 256);
    harness.makeDryRig();
    harness.set ("output.limiter", 1.0f);

    // Below its first stage the framework's limiter applies a fixed make-up gain; it must already be
    // in force in the first millisecond rather than ramping over from the limiter's default threshold.
    const auto quiet = sine (1000.0, rate, 4096, 0.25f);
    const auto [left, right] = harness.run (quiet, quiet);
    const double earlyGain = peak (std::vector<float> (left.begin(), left.begin() + 48)) / 0.25;
    const double settledGain = peak (left, 2048) / 0.25;
    EXPECT_NEAR (toDecibels (earlyGain), toDecibels (settledGain), 0.1);

    // Loud material stays under the -0.3 dB ceiling once the limiter has caught it.
    const auto loud = sine (1000.0, rate, 9600, 1.5f);
    const auto [loudLeft, loudRight] = harness.run (loud, loud);
    EXPECT_LT (toDecibels (peak (loudLeft, 4800)), -0.29);
    EXPECT_GT (toDecibels (peak (loudLeft, 4800)), -6.0);
}
