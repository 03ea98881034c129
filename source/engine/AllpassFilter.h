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
    void setLength (int length);

    void reset() noexcept;

    float process (float input) noexcept
    {
        const float delayed = buffer[static_cast<size_t> (pos)];
        buffer[static_cast<size_t> (pos)] = input + delayed * feedback;

        if (++pos >= static_cast<int> (buffer.size()))
            pos = 0;

        return delayed - input;
    }

    int getLength() const noexcept { return static_cast<int> (buffer.size()); }

private:
    std::vector<float> buffer;
    int pos = 0;
    float feedback = 0.5f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AllpassFilter)
};
