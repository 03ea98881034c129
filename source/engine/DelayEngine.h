#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

/** Settings of the delay for one block, filled by the signal chain. */
struct DelayParams
{
    float timeMs = 375.0f; // left channel's delay time, 20 to 2000 ms
    float feedback = 0.0f; // 0 to 0.92
    bool pingPong = false; // halves the right channel's time and crosses the feedback
    float ducking = 0.0f;  // 0 to 1: how far a loud input pulls the feedback down
    float tone = 0.5f;     // 0 (dark) to 1 (bright) low-pass on the taps
    float width = 1.0f;    // stereo width of the echoes, 0 to 1
};

/** Stereo delay of up to two seconds with a tone filter on the taps (so every
    repeat is darker than the last), feedback, ping-pong and ducking.

    Runs on the audio thread in place on the wet bus; prepare sizes everything. */
class DelayEngine
{
public:
    DelayEngine();

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;
    void process (juce::AudioBuffer<float>& wetBus, const DelayParams& params) noexcept;

    /** A time in ms as a whole number of samples the rings can hold (at least one). */
    int msToSamples (float ms) const noexcept;

private:
    void updateToneCoefficients (float tone) noexcept;

    double sampleRate = 44100.0;
    std::vector<float> ringL;
    std::vector<float> ringR;
    int posL = 0;
    int posR = 0;
    int maxDelay = 1;
    juce::dsp::IIR::Filter<float> toneL;
    juce::dsp::IIR::Filter<float> toneR;
    float duckEnvelope = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DelayEngine)
};
