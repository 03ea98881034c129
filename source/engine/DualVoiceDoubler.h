#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <vector>

/** Settings of the doubler for one block. */
struct DualVoiceParams
{
    float detune = 8.0f;  // cents; scales the tremolo depth of each tap
    float drift = 0.2f;   // tremolo amount, 0..1
    float delayMs = 6.0f; // delay of both taps
    float width = 0.8f;   // stereo spread of the two taps, 0..1
};

/** Thickens the signal with two short delayed copies of its mono sum, each with
    its own slow tremolo, spread in stereo by mid/side.

    Renders into a separate stereo bus and leaves the main signal untouched.
    The rings (50 ms) are sized in prepare; process allocates nothing. */
class DualVoiceDoubler
{
public:
    DualVoiceDoubler() = default;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;

    /** Reads the first two channels of input and writes its sample count into
        channels 0 and 1 of output, which must hold at least that many samples. */
    void process (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output, const DualVoiceParams& params) noexcept;

private:
    double sampleRate = 44100.0;
    std::vector<float> ringA;
    std::vector<float> ringB;
    int posA = 0;
    int posB = 0;
    float phaseA = 0.0f;
    float phaseB = juce::MathConstants<float>::pi;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DualVoiceDoubler)
};
