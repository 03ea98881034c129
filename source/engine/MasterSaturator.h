#pragma once

#include <juce_dsp/juce_dsp.h>

/** Settings of the master stage for one block, filled by the signal chain. */
struct MasterParams
{
    float saturate = 0.0f; // 0 to 1
    float glue = 0.0f;     // 0 to 1
    int style = 0;         // the "master.style" choice: Clean, Soft Tube, Tape, Wide Cinema, Vintage Pedal
};

/** The last colour of the chain: a "glue" gain that pulls loud passages down,
    then one of the saturation curves. Runs on the audio thread over the main buffer. */
class MasterSaturator
{
public:
    MasterSaturator() = default;

    enum Style
    {
        clean,
        softTube,
        tape,
        wideCinema,
        vintagePedal
    };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;
    void process (juce::AudioBuffer<float>& buffer, const MasterParams& params) noexcept;

private:
    double sampleRate = 44100.0;
    float glueEnvelope = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterSaturator)
};
