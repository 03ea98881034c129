/*
 * Drives SpaceReverb directly through ModuleRender and checks only what comes out: when and how
 * loud the first comb return arrives, how decay, freeze and shimmer shape the tail, that a mono
 * buffer matches the left channel of a stereo render, and that output is bit-identical for every
 * block size. Every test starts from plainRoom and changes only the settings it examines, so a
 * change to those defaults moves the baseline of every test here.
 */
#include "support/AudioTestHelpers.h"
#include "support/ModuleRender.h"

#include "engine/SpaceReverb.h"

#include <gtest/gtest.h>

namespace
{
// A 2 s decay lies above the 1.134 s ceiling that LongDecaysShareOneCeiling finds at 44.1 kHz, so
// this default already gives the longest tail the module makes there.
SpaceParams plainRoom()
{
    SpaceParams params;
    params.decay = 2.0f;
    params.size = 1.0f;
    params.diffusion = 0.5f;
    params.shimmer = 0.0f;
    params.freeze = false;
    params.modDepth = 0.0f;
    return params;
}

// Noise for burstLength samples, then zeros up to totalLength, so everything after the burst is
// tail; a totalLength below burstLength would cut the burst short.
std::vector<float> burstThenSilence (int burstLength, int totalLength)
{
    auto out = TestSignals::noise (burstLength, 0.5f);
    out.resize (static_cast<size_t> (totalLength), 0.0f);
    return out;
}

// There is no bounds check, so start + length must stay inside data.
double windowDb (const std::vector<float>& data, int start, int length)
{
    return TestMeasures::toDecibels (TestMeasures::rms (data.data() + start, length));
}
} // namespace

// In every case the right channel's first output comes 23 samples after the left's.
struct FirstReflectionCase
{
    double sampleRate;
    int leftOnset;
    int rightOnset;
};

class SpaceFirstOutput : public testing::TestWithParam<FirstReflectionCase>
{
};

// A zero threshold makes any nonzero sample count, so a leak of the dry impulse or any shorter
// path would move the onset.
TEST_P (SpaceFirstOutput, ShortestCombReturnsTheImpulseFirst)
{
    const auto& c = GetParam();
    SpaceReverb reverb;
    reverb.prepare (ModuleRender::spec (c.sampleRate));
    reverb.reset();

    auto params = plainRoom();
    params.modDepth = 1.0f; // the coupling changes what the combs store, not what they return first

    const auto out = ModuleRender::stereo (reverb, params, TestSignals::impulse (3000));

    EXPECT_EQ (TestMeasures::firstOnset (out.first, 0.0f), c.leftOnset);
    EXPECT_EQ (TestMeasures::firstOnset (out.second, 0.0f), c.rightOnset);

    // 0.015 of each channel reaches the combs; four allpasses negate it four times.
    EXPECT_FLOAT_EQ (out.first[static_cast<size_t> (c.leftOnset)], 0.03f);
    EXPECT_FLOAT_EQ (out.second[static_cast<size_t> (c.rightOnset)], 0.03f);
}

// Only the left onsets scale with the rate, rounded down: 1116 × 48000 / 44100 ≈ 1214.7 gives
// 1214, and × 96000 / 44100 ≈ 2429.4 gives 2429. The right onset is always the left plus 23, and
// that offset is not scaled.
INSTANTIATE_TEST_SUITE_P (Space,
                          SpaceFirstOutput,
                          testing::Values (FirstReflectionCase { 44100.0, 1116, 1139 },
                                           FirstReflectionCase { 48000.0, 1214, 1237 },
                                           FirstReflectionCase { 96000.0, 2429, 2452 }));

// Exact vector equality means a single differing sample fails. A 1.134 s decay already renders the
// same as 20 s, so longer decays are capped there.
TEST (Space, LongDecaysShareOneCeiling)
{
    auto render = [] (float decaySeconds)
    {
        SpaceReverb reverb;
        reverb.prepare (ModuleRender::spec (44100.0));
        auto params = plainRoom();
        params.decay = decaySeconds;
        return ModuleRender::stereo (reverb, params, burstThenSilence (4410, 88200));
    };

    const auto ceiling = render (1.134f);
    const auto twoSeconds = render (2.0f);
    const auto twentySeconds = render (20.0f);
    EXPECT_EQ (twoSeconds.first, twentySeconds.first);
    EXPECT_EQ (twoSeconds.second, twentySeconds.second);
    EXPECT_EQ (ceiling.first, twentySeconds.first);

    // Below the ceiling the tail dies away sooner.
    const auto shortRoom = render (0.3f);
    // This window runs from 1.0 s to 1.1 s, 0.9 s after the burst ends. The 0.3 s room must be at
    // least 10 dB quieter there.
    EXPECT_LT (windowDb (shortRoom.first, 44100, 4410), windowDb (twoSeconds.first, 44100, 4410) - 10.0);
}

namespace
{
/** Level drop of the left tail between 0.2 s and 3.2 s after a 0.1 s noise burst, at 48 kHz. */
double tailDropDb (float decaySeconds, bool freeze)
{
    SpaceReverb reverb;
    reverb.prepare (ModuleRender::spec (48000.0));
    auto params = plainRoom();
    params.decay = decaySeconds;
    params.freeze = freeze;
    params.diffusion = 1.0f;

    const auto out = ModuleRender::stereo (reverb, params, burstThenSilence (4800, 4 * 48000));
    // A positive result means the later window is quieter. The second window ends at 158400
    // samples, inside the 192000 rendered.
    return windowDb (out.first, 9600, 4800) - windowDb (out.first, 9600 + 3 * 48000, 4800);
}
} // namespace

TEST (Space, TailFallsFasterWithShorterDecay)
{
    // Over the same three seconds, a 0.5 s decay must lose at least 10 dB more than a 2 s one.
    EXPECT_GT (tailDropDb (0.5f, false), tailDropDb (2.0f, false) + 10.0);
}

TEST (Space, FreezeHoldsTheTail)
{
    // Only the damping still takes the highs away while frozen.
    EXPECT_LT (tailDropDb (0.5f, true), 10.0);
    // The decay setting is the same in both calls, so freeze must override it.
    EXPECT_GT (tailDropDb (0.5f, false), 30.0);
}

TEST (Space, FrozenTailStillTakesNewInput)
{
    SpaceReverb reverb;
    reverb.prepare (ModuleRender::spec (48000.0));
    auto params = plainRoom();
    params.freeze = true;

    // Nothing has entered this fresh instance, so even frozen it must output exact zeros.
    const auto silence = ModuleRender::stereo (reverb, params, std::vector<float> (4800, 0.0f));
    EXPECT_EQ (TestMeasures::peak (silence.first), 0.0);

    // The same instance keeps its state between renders, and freeze is still on when the burst
    // arrives.
    const auto played = ModuleRender::stereo (reverb, params, burstThenSilence (2400, 9600));
    EXPECT_GT (TestMeasures::rms (played.first, 4800), 1.0e-3);
}

TEST (Space, ShimmerAddsTheOctaveAbove)
{
    auto octaveLevel = [] (float shimmer)
    {
        SpaceReverb reverb;
        reverb.prepare (ModuleRender::spec (48000.0));
        auto params = plainRoom();
        params.shimmer = shimmer;
        const auto out = ModuleRender::stereo (reverb, params, TestSignals::sine (500.0, 48000.0, 4 * 48000, 0.5f));
        // The octave is taken relative to the fundamental, so a change in overall reverb level
        // leaves the ratio unchanged.
        return TestMeasures::amplitudeAt (out.first, 1000.0, 48000.0, 2 * 48000)
               / TestMeasures::amplitudeAt (out.first, 500.0, 48000.0, 2 * 48000);
    };

    EXPECT_LT (TestMeasures::toDecibels (octaveLevel (0.0f)), -40.0);
    EXPECT_GT (TestMeasures::toDecibels (octaveLevel (1.0f)), -12.0);
}

class SpaceShimmerTaps : public testing::TestWithParam<double>
{
};

TEST_P (SpaceShimmerTaps, SteadyToneHasNoClickWhereAReadPointJumps)
{
    // The shimmer rings hold half a second; one read point jumps back around every multiple
    // of their length, the other half a ring later. At 22050 Hz the ring has an odd length.
    const double sampleRate = GetParam();
    // Half a second in samples, truncated: 11025 at 22050 Hz, 22050 at 44100 Hz, 24000 at 48 kHz.
    const int ringLength = static_cast<int> (0.5 * sampleRate);
    const int halfWindow = 32;

    SpaceReverb reverb;
    reverb.prepare (ModuleRender::spec (sampleRate));
    auto params = plainRoom();
    params.shimmer = 1.0f;
    const auto out = ModuleRender::stereo (reverb, params, TestSignals::sine (437.0, sampleRate, 8 * ringLength, 0.5f));

    for (const auto* channel : { &out.first, &out.second })
    {
        double atJumps = 0.0, elsewhere = 0.0;

        // The scan starts two rings in, once the tail has built up. Windows are 64 samples wide
        // and step by 32, so neighbours overlap by half.
        for (int centre = 2 * ringLength; centre < 8 * ringLength - 2 * halfWindow; centre += halfWindow)
        {
            // This is the distance to the nearest multiple of half a ring, where one read point or
            // the other jumps. At 44100 Hz half a ring is 11025, so centre 44100 gives 0 and
            // centre 44160 gives 60. At 22050 Hz integer division makes it 5512 rather than
            // 5512.5.
            const int fromJump = std::min (centre % (ringLength / 2), ringLength / 2 - centre % (ringLength / 2));
            // Windows within 64 samples of a jump go to atJumps, all others to elsewhere, and each
            // group keeps its worst bend.
            auto& largest = fromJump <= 2 * halfWindow ? atJumps : elsewhere;
            largest = std::max (largest, TestMeasures::largestBend (*channel, centre - halfWindow, centre + halfWindow));
        }

        // A jump may raise the worst bend by at most 25 % over the worst found elsewhere.
        EXPECT_LT (atJumps, 1.25 * elsewhere) << sampleRate << " Hz: where a read point jumps " << atJumps << ", elsewhere " << elsewhere;
    }
}

INSTANTIATE_TEST_SUITE_P (Space, SpaceShimmerTaps, testing::Values (22050.0, 44100.0, 48000.0));

TEST (Space, MonoBusGetsTheLeftSide)
{
    const auto input = TestSignals::noise (9600, 0.5f);

    SpaceReverb stereoReverb;
    stereoReverb.prepare (ModuleRender::spec (48000.0));
    const auto stereoOut = ModuleRender::stereo (stereoReverb, plainRoom(), input);

    SpaceReverb monoReverb;
    monoReverb.prepare (ModuleRender::spec (48000.0));
    // A one-channel buffer goes through process with no second channel at all.
    juce::AudioBuffer<float> mono (1, static_cast<int> (input.size()));
    mono.copyFrom (0, 0, input.data(), static_cast<int> (input.size()));
    monoReverb.process (mono, plainRoom());

    for (int i = 0; i < mono.getNumSamples(); ++i)
        ASSERT_FLOAT_EQ (mono.getSample (0, i), stereoOut.first[static_cast<size_t> (i)]) << i;
}

TEST (Space, OutputDoesNotDependOnTheBlockSize)
{
    // Each rate renders half a second of noise, rate / 2 samples.
    for (const double rate : { 8000.0, 48000.0 })
    {
        auto render = [rate] (int blockSize)
        {
            SpaceReverb reverb;
            reverb.prepare (ModuleRender::spec (rate, blockSize));
            auto params = plainRoom();
            params.shimmer = 0.8f;
            params.modDepth = 1.0f;
            // Shimmer and modulation are on, so their state must also carry across block
            // boundaries unchanged.
            return ModuleRender::stereo (reverb, params, TestSignals::noise (static_cast<int> (rate) / 2, 0.5f, 3), TestSignals::noise (static_cast<int> (rate) / 2, 0.5f, 4), blockSize);
        };

        // One-sample blocks are the reference. At 8 kHz, 4096 exceeds the 4000 input samples, so
        // the whole render fits in one block.
        const auto reference = render (1);
        for (const int blockSize : { 37, 256, 4096 })
        {
            const auto out = render (blockSize);
            EXPECT_EQ (out.first, reference.first) << rate << " Hz, blocks of " << blockSize;
            EXPECT_EQ (out.second, reference.second) << rate << " Hz, blocks of " << blockSize;
        }
    }
}

TEST (Space, VeryShortDecayLeavesOneEchoPerCombUnlessFrozen)
{
    auto tailPeak = [] (bool freeze)
    {
        SpaceReverb reverb;
        reverb.prepare (ModuleRender::spec (44100.0));
        auto params = plainRoom();
        params.decay = 0.02f; // 882 samples: no feedback at all
        params.freeze = freeze;
        const auto out = ModuleRender::stereo (reverb, params, TestSignals::impulse (44100));
        return TestMeasures::peak (out.first, 30000);
    };

    // Unfrozen, nothing may recirculate beyond 1e-7. Frozen, the same decay must still hold a tail
    // above 1e-4.
    EXPECT_LT (tailPeak (false), 1.0e-7);
    EXPECT_GT (tailPeak (true), 1.0e-4);
}
