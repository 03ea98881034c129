#pragma once

#include "PitchShifter.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cstdint>
#include <vector>

/** Settings of one block of the harmony voices, filled by the signal chain. */
struct HarmonyParams
{
    int32_t key = 0;
    int32_t scale = 0;
    int32_t intervalIndexA = 0;
    int32_t intervalIndexB = 0;
    float levelA = 0.0f;
    float levelB = 0.0f;
    float spread = 0.0f;
    float humanize = 0.0f;
};

/** Two pitch-shifted copies of the processed input, each snapped to the key and scale,
    with its own level, spread apart in stereo and wobbled slightly ("humanize"). */
class HarmonyEngine
{
public:
    /** Semitones of the "harmony.voiceA.interval" / "harmony.voiceB.interval" choices. */
    static constexpr std::array<int32_t, 10> intervalTable { -12, -7, -5, -3, 0, 3, 4, 5, 7, 12 };

    HarmonyEngine();

    /** Sizes both voices and the scratch buffers; the wobble phases are kept. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Clears both voices and restarts the wobbles. */
    void reset() noexcept;

    /** Renders the block's two voices from the mean of the input's first two channels
        into channels 0 and 1 of each voice bus (first input.getNumSamples() samples). */
    void process (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& voiceABus, juce::AudioBuffer<float>& voiceBBus, const HarmonyParams& params) noexcept;

private:
    void renderChunk (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& voiceABus, juce::AudioBuffer<float>& voiceBBus, const HarmonyParams& params, int start, int length) noexcept;

    PitchShifter voiceA;
    PitchShifter voiceB;
    double sampleRate = 44100.0;
    float lfoPhaseA = 0.0f;
    float lfoPhaseB = 0.35f;

    // Mono feed and the two voices' raw outputs, sized for the prepared block.
    std::vector<float> monoFeed;
    std::vector<float> voiceAOutput;
    std::vector<float> voiceBOutput;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarmonyEngine)
};
