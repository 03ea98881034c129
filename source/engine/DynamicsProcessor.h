#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

/** Settings of the gate and compressor for one block. */
struct DynamicsParams
{
    float gateThreshold = -60.0f; // dB
    float compThreshold = -24.0f; // dB
    float ratio = 2.5f;
    float attack = 10.0f;   // ms
    float release = 120.0f; // ms
    float makeup = 0.0f;    // dB
};

/** Hard noise gate and feed-forward downward compressor with makeup gain.

    Both are keyed on the first channel and applied as one gain to every channel,
    so a stereo image never shifts. Runs in place on the audio thread. */
class DynamicsProcessor
{
public:
    DynamicsProcessor() = default;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;
    void process (juce::AudioBuffer<float>& buffer, const DynamicsParams& params) noexcept;

private:
    float gateEnvelope = 0.0f;
    float compEnvelope = 0.0f;
    double sampleRate = 44100.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynamicsProcessor)
};
