#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Feedback comb with a one-pole low-pass in its loop: one of the parallel
    resonators of the space reverb. */
class CombFilter
{
public:
    CombFilter() = default;

    /** Allocates a ring of the given length, all zero, position 0. Not for the audio thread. */
    void setLength (int newLength);

    /** Zeroes the ring and the damping state. */
    void reset() noexcept;

    /** Returns the ring's output for this sample, then writes input plus the
        damped, scaled output back into the ring. */
    float process (float input) noexcept
    {
        const float output = ring[pos];
        filterStore = (1.0f - damping) * output + damping * filterStore;
        ring[pos] = input + filterStore * feedback;

        if (++pos >= length)
            pos = 0;

        return output;
    }

    int getLength() const noexcept { return length; }

    void setFeedback (float newFeedback) noexcept { feedback = newFeedback; }
    void setDamping (float newDamping) noexcept { damping = newDamping; }

private:
    std::vector<float> buffer;
    float* ring = nullptr; // buffer's storage, read and written every sample
    int length = 0;
    int pos = 0;
    float feedback = 0.0f;
    float damping = 0.5f;
    float filterStore = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CombFilter)
};
