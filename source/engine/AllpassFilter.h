#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Schroeder allpass that smears the comb sum of the space reverb into a
    denser tail. */
class AllpassFilter
{
public:
    AllpassFilter() = default;

    /** Allocates a ring of the given length, all zero, position 0, gain 0.5. Not for the audio thread. */
    void setLength (int newLength);

    void reset() noexcept;

    /** Filters a run of samples in place, at most the ring's length of them: each
        sample x reads b from the ring, writes x + b x feedback back and becomes b - x.
        No sample of the run reads what the run itself writes, so it vectorises. */
    void processBlock (float* samples, int numSamples) noexcept
    {
        jassert (numSamples <= length);

        for (int done = 0; done < numSamples;)
        {
            const int run = juce::jmin (numSamples - done, length - pos);
            float* __restrict delayLine = ring + pos;
            float* __restrict x = samples + done;

            for (int i = 0; i < run; ++i)
            {
                const float delayed = delayLine[i];
                delayLine[i] = x[i] + delayed * feedback;
                x[i] = delayed - x[i];
            }

            pos += run;
            if (pos >= length)
                pos = 0;

            done += run;
        }
    }

    int getLength() const noexcept { return length; }

private:
    std::vector<float> buffer;
    float* ring = nullptr; // buffer's storage, read and written every sample
    int length = 0;
    int pos = 0;
    float feedback = 0.5f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AllpassFilter)
};
