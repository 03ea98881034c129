/*
 * Tests the gate and compressor of DynamicsProcessor: steady-level cases from a parameterised
 * table, the timing of the gate's release and reopening, keying of both channels from the left
 * one, and the same compression inside the full chain. A fixture prepares one processor for stereo
 * at 48 kHz and feeds whole signals through it in 512-sample blocks. Levels are read as RMS over
 * the settled second half of each signal.
 */
#include "engine/DynamicsProcessor.h"
#include "support/AudioTestHelpers.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Converts decibels to linear amplitude, so -12 dB gives about 0.251 and 0 dB gives exactly 1.
float gainOf (double dB) { return static_cast<float> (std::pow (10.0, dB / 20.0)); }

class DynamicsProcessorTest : public ::testing::Test
{
protected:
    // gtest builds a new fixture for each test, so each test starts with a freshly prepared
    // processor.
    void SetUp() override { dynamics.prepare ({ sampleRate, static_cast<juce::uint32> (blockSize), 2 }); }

    // Both channels go into one buffer that is processed in place block by block, and copies of
    // the channels are returned.
    std::pair<std::vector<float>, std::vector<float>> render (const std::vector<float>& left, const std::vector<float>& right, const DynamicsParams& params)
    {
        auto buffer = TestBuffers::fromChannels ({ &left, &right });
        TestBuffers::processInBlocks (buffer, blockSize, [&] (auto& block)
                                      { dynamics.process (block, params); });
        return { TestBuffers::channel (buffer, 0), TestBuffers::channel (buffer, 1) };
    }

    DynamicsProcessor dynamics;
};

struct CompressorCase
{
    const char* name;
    float threshold, ratio, makeup;
    double inputDb, expectedDb;
};

// Makes gtest print a case by its name rather than by its raw bytes.
void PrintTo (const CompressorCase& c, std::ostream* os) { *os << c.name; }

class CompressorLevelTest : public DynamicsProcessorTest, public ::testing::WithParamInterface<CompressorCase>
{
};
} // namespace

// A steady tone of constant magnitude settles at threshold + excess / ratio + makeup.
TEST_P (CompressorLevelTest, SteadyToneSettlesOnTheStaticCurve)
{
    const auto& c = GetParam();
    DynamicsParams params;
    // The gate threshold sits well below every input level in the table, so only the compressor
    // shapes these results.
    params.gateThreshold = -80.0f;
    params.compThreshold = c.threshold;
    params.ratio = c.ratio;
    params.makeup = c.makeup;

    // A square wave keeps a constant magnitude, so the envelope stays steady, and its RMS equals
    // its amplitude: the dB reading equals the input's level.
    const auto tone = TestSignals::square (200.0, sampleRate, 48000, gainOf (c.inputDb));
    const auto [left, right] = render (tone, tone, params);

    // The RMS is measured from sample 24000 onward, the last half second, after the envelope has
    // settled.
    EXPECT_NEAR (TestMeasures::toDecibels (TestMeasures::rms (left, 24000)), c.expectedDb, 0.02);
    EXPECT_NEAR (TestMeasures::toDecibels (TestMeasures::rms (right, 24000)), c.expectedDb, 0.02);
}

// Worked numbers: ratio 2 with input -12 dB and threshold -24 dB gives an excess of 12, halved to
// 6, so -18; ratio 4 at 0 dB gives 24 / 4 = 6 over, so -18, plus makeup 6, so -12; ratio 20 at -10
// dB over -40 gives 30 / 20 = 1.5 over, so -38.5, plus 24, so -14.5; below the threshold only the
// makeup applies.
INSTANTIATE_TEST_SUITE_P (Levels, CompressorLevelTest, ::testing::Values (CompressorCase { "ratio2_12dBOver_loses6dB", -24.0f, 2.0f, 0.0f, -12.0, -18.0 }, CompressorCase { "ratio1_unchanged", -24.0f, 1.0f, 0.0f, -6.0, -6.0 }, CompressorCase { "ratio4_withMakeup", -24.0f, 4.0f, 6.0f, 0.0, -12.0 }, CompressorCase { "ratio20_withMakeup", -40.0f, 20.0f, 24.0f, -10.0, -14.5 }, CompressorCase { "belowThreshold_untouched", -24.0f, 2.5f, 0.0f, -30.0, -30.0 }, CompressorCase { "belowThreshold_makeup24dB", -24.0f, 2.0f, 24.0f, -30.0, -6.0 }), [] (const auto& caseInfo)
                          { return std::string (caseInfo.param.name); });

TEST_F (DynamicsProcessorTest, DefaultsMuteASignalBelowTheGateThreshold)
{
    // Under default parameters, a -66 dB sine is expected to be gated to exact zeros.
    const auto quiet = TestSignals::sine (440.0, sampleRate, 24000, gainOf (-66.0));
    const auto [left, right] = render (quiet, quiet, DynamicsParams {});

    EXPECT_EQ (TestMeasures::peak (left), 0.0);
    EXPECT_EQ (TestMeasures::peak (right), 0.0);
}

// The gate holds open while its envelope decays (release x ln(level / threshold)),
// is exactly silent from then on, and opens again on the first sample that reaches the threshold.
TEST_F (DynamicsProcessorTest, GateClosesAfterTheReleaseAndReopensAtOnce)
{
    DynamicsParams params;
    params.gateThreshold = -40.0f;
    // A threshold of 0 dB at ratio 1 leaves the compressor neutral, so any change in level comes
    // from the gate alone.
    params.compThreshold = 0.0f;
    params.ratio = 1.0f;
    params.release = 10.0f;

    // 200 ms loud, then 200 ms at -50 dB (10 dB under the gate threshold), then 100 ms loud again.
    const int loudLength = 9600, quietLength = 9600;
    auto signal = TestSignals::square (100.0, sampleRate, loudLength, 0.5f);
    const auto quiet = TestSignals::sine (1000.0, sampleRate, quietLength, gainOf (-50.0), 0.3);
    const auto loudAgain = TestSignals::square (100.0, sampleRate, 4800, 0.5f);
    signal.insert (signal.end(), quiet.begin(), quiet.end());
    signal.insert (signal.end(), loudAgain.begin(), loudAgain.end());

    const auto [left, right] = render (signal, signal, params);

    // Keeps the offset, within the quiet section, of the last sample that still passes the gate.
    int lastOpen = -1;
    for (int i = loudLength; i < loudLength + quietLength; ++i)
        if (left[static_cast<size_t> (i)] != 0.0f)
            lastOpen = i - loudLength;

    const double closedAfterMs = (lastOpen + 1) * 1000.0 / sampleRate;
    // Worked number: 0.5 is the loud level and 0.01 is -40 dB, so 10 ms x ln 50 gives about 39.1
    // ms, roughly 1878 samples.
    EXPECT_NEAR (closedAfterMs, 10.0 * std::log (0.5 / 0.01), 0.1);
    EXPECT_EQ (left[static_cast<size_t> (loudLength)], quiet[0]) << "the gate is still open as the quiet part starts";

    const auto reopen = static_cast<size_t> (loudLength + quietLength);
    // On the very first loud sample the gate is open again and, with the compressor neutral, it
    // passes 0.5 unchanged.
    EXPECT_EQ (left[reopen], 0.5f);
    EXPECT_EQ (right[reopen], 0.5f);
}

TEST_F (DynamicsProcessorTest, OnlyTheLeftChannelKeysTheGainOfBoth)
{
    DynamicsParams params;
    params.gateThreshold = -60.0f;
    params.compThreshold = -24.0f;
    params.ratio = 3.0f;

    // A loud right channel does not open the gate of a silent left one.
    const std::vector<float> silence (24000, 0.0f);
    const auto loud = TestSignals::sine (440.0, sampleRate, 24000, 0.5f);
    // The right channel is loud, yet it stays muted because only the silent left channel drives
    // the gate.
    const auto [gatedLeft, gatedRight] = render (silence, loud, params);
    EXPECT_EQ (TestMeasures::peak (gatedRight), 0.0);

    // A compressed left channel pulls the right one down by the same amount (-12 dB over: -8 dB).
    dynamics.reset();
    const auto keyTone = TestSignals::square (200.0, sampleRate, 48000, gainOf (-12.0));
    const auto quietTone = TestSignals::square (300.0, sampleRate, 48000, gainOf (-40.0));
    const auto [left, right] = render (keyTone, quietTone, params);
    // Worked number: the left channel is 12 dB over -24 at ratio 3, so it comes out 4 dB over, a
    // reduction of 8 dB; the right channel at -40 dB is lowered to -48.
    EXPECT_NEAR (TestMeasures::toDecibels (TestMeasures::rms (right, 24000)), -48.0, 0.02);
}

TEST (DynamicsInChain, CompressesTheBlockWhenSwitchedOn)
{
    ProcessorHarness harness;
    harness.makeDryRig();
    harness.set ("dynamics.enabled", 1.0f);
    harness.set ("dynamics.gateThreshold", -80.0f);
    harness.set ("dynamics.compThreshold", -30.0f);
    harness.set ("dynamics.ratio", 2.0f);
    harness.set ("dynamics.makeup", 3.0f);

    // Worked number: -10 dB is 20 over -30, halved to 10, giving -20, plus makeup 3, so -17; the
    // right channel is checked against the same value.
    const auto tone = TestSignals::square (200.0, harness.sampleRate, 48000, gainOf (-10.0));
    const auto [left, right] = harness.run (tone);

    EXPECT_NEAR (TestMeasures::toDecibels (TestMeasures::rms (left, 24000)), -30.0 + 20.0 / 2.0 + 3.0, 0.05);
    EXPECT_NEAR (TestMeasures::toDecibels (TestMeasures::rms (right, 24000)), -17.0, 0.05);
}
