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

    float process (float input) noexcept
    {
        const float delayed = ring[pos];
        ring[pos] = input + delayed * feedback;

        if (++pos >= length)
            pos = 0;

        return delayed - input;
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
