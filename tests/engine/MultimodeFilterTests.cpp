/*
 * Checks MultimodeFilter against the analogue responses that a prewarped bilinear biquad
 * reproduces, then its clamping, drive, per-channel state, type switching and reset, and finally
 * the whole processor's cutoff limits. FilterRig owns one filter prepared for 48 kHz stereo in
 * 512-sample blocks and pushes buffers through it block by block. A test that reuses a rig
 * therefore sees filter state carried across calls, while a fresh rig starts from rest. Gains are
 * read as a sine's amplitude at its own frequency and compared with expectedGainDb's closed-form
 * magnitude.
 */
#include "engine/MultimodeFilter.h"
#include "support/AudioTestHelpers.h"
#include "support/ProcessorHarness.h"

#include <complex>
#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

class FilterRig
{
public:
    // Prepared for two channels, even when renderMono passes a one-channel buffer.
    FilterRig() { filter.prepare ({ sampleRate, static_cast<juce::uint32> (blockSize), 2 }); }

    void render (juce::AudioBuffer<float>& buffer, const FilterParams& params)
    {
        // Splits the buffer into 512-sample blocks and filters each in place with the same params.
        TestBuffers::processInBlocks (buffer, blockSize, [&] (auto& block)
                                      { filter.process (block, params); });
    }

    // Wraps the samples as a one-channel buffer, filters it and copies channel 0 back out. The
    // filter state stays in the rig between calls.
    std::vector<float> renderMono (const std::vector<float>& input, const FilterParams& params)
    {
        auto buffer = TestBuffers::fromChannels ({ &input });
        render (buffer, params);
        return TestBuffers::channel (buffer, 0);
    }

    MultimodeFilter filter;
};

FilterParams makeParams (FilterType type, float cutoff, float resonance = 0.7071f, float drive = 0.0f)
{
    // Resonance defaults to 0.7071 (Q = 1/√2) and drive to 0, which the drive tests show leaves
    // the signal unchanged.
    return { static_cast<int> (type), cutoff, resonance, drive };
}

/** Gain in dB of a steady sine through the filter, measured after the transient. */
double measuredGainDb (const FilterParams& params, double frequency, float amplitude = 0.25f)
{
    // A fresh rig for every measurement. 24000 samples is half a second of signal.
    FilterRig rig;
    const auto output = rig.renderMono (TestSignals::sine (frequency, sampleRate, 24000, amplitude), params);
    return TestMeasures::toDecibels (TestMeasures::amplitudeAt (output, frequency, sampleRate, 4800) / amplitude);
}

/** Response of the analogue prototype that a prewarped bilinear biquad matches exactly. */
double expectedGainDb (FilterType type, double cutoff, double q, double frequency)
{
    // Prewarped frequency ratio: w is exactly 1 at the cutoff, so s = j there and the denominator
    // reduces to j/q.
    const double w = std::tan (juce::MathConstants<double>::pi * frequency / sampleRate)
                     / std::tan (juce::MathConstants<double>::pi * cutoff / sampleRate);
    const std::complex<double> s (0.0, w);
    const auto denominator = s * s + s / q + 1.0;

    std::complex<double> response;
    switch (type)
    {
        // At the cutoff |1/(j/q)| = q, so 0.7071 gives −3.01 dB and q = 4 gives +12.04 dB.
        case FilterType::lowPass12:
            response = 1.0 / denominator;
            break;
        case FilterType::lowPass24:
            // Two identical sections in series double the dB gain: −6.02 dB at the cutoff for q =
            // 0.7071.
            response = 1.0 / (denominator * denominator);
            break;
        case FilterType::highPass:
            response = s * s / denominator;
            break;
        case FilterType::bandPass:
            // Normalised so the gain at the cutoff is exactly 0 dB for any q.
            response = (s / q) / denominator;
            break;
        case FilterType::notch:
            // Zero at the cutoff gives −infinity dB, which the test accepts as anything below −60
            // dB.
            response = (s * s + 1.0) / denominator;
            break;
        // Comb and formant count as flat here, and the response table has no rows for them.
        case FilterType::comb:
        case FilterType::formant:
        default:
            response = 1.0;
            break;
    }

    return TestMeasures::toDecibels (std::abs (response));
}

struct ResponseCase
{
    const char* name;
    FilterType type;
    float cutoff, q;
};

// Lets gtest print a case by its name instead of as raw bytes.
void PrintTo (const ResponseCase& c, std::ostream* os) { *os << c.name; }

class FilterResponseTest : public ::testing::TestWithParam<ResponseCase>
{
};
} // namespace

// Sines an octave below, at and an octave above the cutoff.
TEST_P (FilterResponseTest, MatchesTheBiquadResponseAroundTheCutoff)
{
    const auto& c = GetParam();

    for (double ratio : { 0.5, 1.0, 2.0 })
    {
        const double frequency = c.cutoff * ratio;
        const double expected = expectedGainDb (c.type, c.cutoff, c.q, frequency);
        const double measured = measuredGainDb (makeParams (c.type, c.cutoff, c.q), frequency);

        // Deep nulls, such as the notch at its own cutoff, can't be measured to 0.05 dB, so they
        // only have to fall below −60 dB.
        if (expected < -60.0)
            EXPECT_LT (measured, -60.0) << "at " << frequency << " Hz";
        else
            EXPECT_NEAR (measured, expected, 0.05) << "at " << frequency << " Hz";
    }
}

// The name generator turns each row's name into the test suffix, so names must be unique and valid
// gtest identifiers.
INSTANTIATE_TEST_SUITE_P (Types, FilterResponseTest, ::testing::Values (ResponseCase { "lowPass12", FilterType::lowPass12, 1000.0f, 0.7071f }, ResponseCase { "lowPass12_resonant", FilterType::lowPass12, 1000.0f, 4.0f }, ResponseCase { "lowPass24", FilterType::lowPass24, 1000.0f, 0.7071f }, ResponseCase { "highPass", FilterType::highPass, 2500.0f, 0.7071f }, ResponseCase { "bandPass", FilterType::bandPass, 1000.0f, 2.0f }, ResponseCase { "notch", FilterType::notch, 1000.0f, 0.7071f }, ResponseCase { "notch_narrow", FilterType::notch, 5000.0f, 8.0f }), [] (const auto& caseInfo)
                          { return std::string (caseInfo.param.name); });

// At the cutoff |H(j)| is q for the 12 dB low- and high-pass, q² for the 24 dB slope, and 1 for
// the band-pass. q = 4 gives 20·log10(4) = 12.04 dB.
TEST (MultimodeFilter, AtTheCutoffTheSlopesMeetTheirTextbookLevels)
{
    EXPECT_NEAR (measuredGainDb (makeParams (FilterType::lowPass12, 1000.0f), 1000.0), -3.01, 0.05);
    EXPECT_NEAR (measuredGainDb (makeParams (FilterType::lowPass24, 1000.0f), 1000.0), -6.02, 0.05);
    EXPECT_NEAR (measuredGainDb (makeParams (FilterType::highPass, 1000.0f), 1000.0), -3.01, 0.05);
    EXPECT_NEAR (measuredGainDb (makeParams (FilterType::bandPass, 1000.0f, 5.0f), 1000.0), 0.0, 0.05);
    EXPECT_NEAR (measuredGainDb (makeParams (FilterType::lowPass12, 1000.0f, 4.0f), 1000.0), 12.04, 0.05);
}

// Out-of-range settings act as the nearest usable one.
TEST (MultimodeFilter, CutoffAndResonanceAreHeldToUsableValues)
{
    struct Equivalent
    {
        FilterParams given, actsAs;
    };

    // Cutoff is held to 20 Hz at the bottom and to 23520 Hz = 0.49 × 48 kHz at the top. Resonance
    // is held to 0.1–18, the same bounds as the resonance parameter's range.
    const Equivalent cases[] = {
        { makeParams (FilterType::highPass, 10.0f), makeParams (FilterType::highPass, 20.0f) },
        { makeParams (FilterType::lowPass12, 30000.0f), makeParams (FilterType::lowPass12, 23520.0f) },
        { makeParams (FilterType::bandPass, 1000.0f, 0.05f), makeParams (FilterType::bandPass, 1000.0f, 0.1f) },
        { makeParams (FilterType::bandPass, 1000.0f, 25.0f), makeParams (FilterType::bandPass, 1000.0f, 18.0f) },
    };

    const auto noise = TestSignals::noise (4096, 0.5f);

    for (const auto& c : cases)
    {
        // Separate rigs so both renders start from rest. Exact equality means the clamped setting
        // produces bit-identical output.
        FilterRig given, reference;
        EXPECT_EQ (given.renderMono (noise, c.given), reference.renderMono (noise, c.actsAs))
            << "type " << c.given.type << ", cutoff " << c.given.cutoff << ", resonance " << c.given.resonance;
    }
}

TEST (MultimodeFilter, CombAndFormantPassTheDrivenSignalUnfiltered)
{
    const auto noise = TestSignals::noise (4096, 0.8f);

    for (auto type : { FilterType::comb, FilterType::formant })
    {
        FilterRig clean, driven;
        // With zero drive these types return the noise itself, sample for sample.
        EXPECT_EQ (clean.renderMono (noise, makeParams (type, 1000.0f)), noise);

        const auto output = driven.renderMono (noise, makeParams (type, 1000.0f, 0.7071f, 0.5f));
        for (size_t i = 0; i < noise.size(); ++i)
            ASSERT_FLOAT_EQ (output[i], std::tanh (5.0f * noise[i]) / 5.0f) << "sample " << i;
    }
}

TEST (MultimodeFilter, DriveSoftLimitsAndSwitchesOffAtItsThreshold)
{
    const auto fullScale = TestSignals::sine (100.0, sampleRate, 4800, 1.0f);

    FilterRig fullDrive, minimalDrive;
    EXPECT_NEAR (TestMeasures::peak (fullDrive.renderMono (fullScale, makeParams (FilterType::comb, 1000.0f, 0.7071f, 1.0f))), 1.0 / 9.0, 1.0e-4);
    // Exact equality at drive 0.001 means the shaper is switched off below some drive, not merely
    // mild.
    EXPECT_EQ (minimalDrive.renderMono (fullScale, makeParams (FilterType::comb, 1000.0f, 0.7071f, 0.001f)), fullScale);

    // Small signals pass the drive at unit gain.
    EXPECT_NEAR (measuredGainDb (makeParams (FilterType::lowPass12, 18000.0f, 0.7071f, 1.0f), 100.0, 0.001f), 0.0, 0.01);
}

TEST (MultimodeFilter, EachChannelHasItsOwnStateAndTheSameResponse)
{
    // Different seeds give different left and right noise.
    const auto left = TestSignals::noise (4096, 0.5f, 1);
    const auto right = TestSignals::noise (4096, 0.5f, 2);
    const auto params = makeParams (FilterType::lowPass24, 800.0f, 3.0f);

    FilterRig stereo, identical, mono;
    auto stereoBuffer = TestBuffers::fromChannels ({ &left, &right });
    stereo.render (stereoBuffer, params);

    auto identicalBuffer = TestBuffers::fromChannels ({ &left, &left });
    identical.render (identicalBuffer, params);

    EXPECT_EQ (TestBuffers::channel (identicalBuffer, 0), TestBuffers::channel (identicalBuffer, 1));
    // Left from the stereo render must equal a mono render of left alone, so nothing from the
    // right channel reaches the left output.
    EXPECT_EQ (TestBuffers::channel (stereoBuffer, 0), mono.renderMono (left, params));
}

// A stage left for another type resumes from the state it had when it was left.
TEST (MultimodeFilter, SwitchingTypeAndBackResumesTheStage)
{
    // Each segment is exactly one block, so each renderMono call is one process call with one set
    // of params.
    const auto first = TestSignals::noise (blockSize, 0.5f, 11);
    const auto between = TestSignals::noise (blockSize, 0.5f, 12);
    const auto last = TestSignals::noise (blockSize, 0.5f, 13);
    const auto highPass = makeParams (FilterType::highPass, 3000.0f, 2.0f);

    FilterRig switching, reference;
    switching.renderMono (first, highPass);
    switching.renderMono (between, makeParams (FilterType::lowPass12, 500.0f));
    const auto resumed = switching.renderMono (last, highPass);

    // The reference never sees the low-pass block. Equal output means the high-pass state was
    // neither advanced nor cleared while the other type ran.
    reference.renderMono (first, highPass);
    EXPECT_EQ (resumed, reference.renderMono (last, highPass));
}

TEST (MultimodeFilter, ResetClearsTheTail)
{
    FilterRig rig;
    const auto params = makeParams (FilterType::bandPass, 1000.0f, 18.0f);
    // A Q 18 band-pass at its centre frequency rings long after its input stops, so without reset
    // the zero block would carry a tail.
    rig.renderMono (TestSignals::sine (1000.0, sampleRate, 4800, 0.5f), params);

    rig.filter.reset();
    EXPECT_EQ (TestMeasures::peak (rig.renderMono (std::vector<float> (blockSize, 0.0f), params)), 0.0);
}

// The chain keeps the cutoff within 80 Hz to 18 kHz when the motion LFO is off.
TEST (FilterInChain, CutoffExtremesAreHeldInsideTheAudibleRange)
{
    struct ChainCase
    {
        FilterType type;
        float cutoff;
        double probe;
    };

    // A 20 Hz high-pass probed at 80 Hz and a 20 kHz low-pass probed at 18 kHz both have to read
    // −3.01 dB, the Q 0.7071 level at the cutoff. So the chain must move each cutoff onto its
    // probe frequency.
    for (const auto& c : { ChainCase { FilterType::highPass, 20.0f, 80.0 }, ChainCase { FilterType::lowPass12, 20000.0f, 18000.0 } })
    {
        // Each case gets its own harness, so no state carries from the high-pass case into the
        // low-pass one.
        ProcessorHarness harness;
        harness.makeDryRig();
        harness.set ("filter.enabled", 1.0f);
        harness.set ("filter.type", static_cast<float> (c.type));
        harness.set ("filter.cutoff", c.cutoff);
        harness.set ("filter.resonance", 0.7071f);
        harness.set ("filter.drive", 0.0f);

        const auto [left, right] = harness.run (TestSignals::sine (c.probe, harness.sampleRate, 24000, 0.25f));
        EXPECT_NEAR (TestMeasures::toDecibels (TestMeasures::amplitudeAt (left, c.probe, harness.sampleRate, 9600) / 0.25), -3.01, 0.05)
            << "cutoff " << c.cutoff;
        // The mono probe must come out the same on both channels.
        EXPECT_EQ (left, right);
    }
}
