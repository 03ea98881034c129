#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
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

    /** Copies what the ring returns for the coming samples (read before the writes
        of those samples); at most the ring's length of them. */
    void readOutputs (float* destination, int numSamples) const noexcept
    {
        jassert (numSamples <= length);
        const int firstRun = juce::jmin (numSamples, length - pos);
        std::copy_n (ring + pos, firstRun, destination);
        std::copy_n (ring, numSamples - firstRun, destination + firstRun);
    }

    /** The rest of each comb's step for a bank of combs over a run of samples (at
        most the shortest ring's length): given each comb's outputs (readOutputs) and
        inputs, the damping state becomes (1 - damping) x output + damping x state,
        the ring takes input + state x feedback, and the position advances. The combs
        of a bank share their feedback and damping. They take turns sample by sample
        in groups of four, so that their damping recursions overlap in time while
        everything stays in registers. */
    template <size_t numCombs>
    static void writeBank (std::array<CombFilter, numCombs>& bank,
                           const std::array<const float*, numCombs>& outputs,
                           const std::array<const float*, numCombs>& inputs,
                           int numSamples) noexcept
    {
        static_assert (numCombs % 4 == 0, "combs run in groups of four");

        const float damping = bank[0].damping;
        const float keep = 1.0f - damping;
        const float feedback = bank[0].feedback;

        for (size_t group = 0; group < numCombs; group += 4)
        {
            for (size_t k = group; k < group + 4; ++k)
                jassert (bank[k].damping == damping && bank[k].feedback == feedback);

            for (int done = 0; done < numSamples;)
            {
                // The longest stretch in which none of the group's rings wraps.
                int run = numSamples - done;
                for (size_t k = group; k < group + 4; ++k)
                    run = juce::jmin (run, bank[k].length - bank[k].pos);

                float store0 = bank[group].filterStore, store1 = bank[group + 1].filterStore;
                float store2 = bank[group + 2].filterStore, store3 = bank[group + 3].filterStore;
                float* write0 = bank[group].ring + bank[group].pos - done;
                float* write1 = bank[group + 1].ring + bank[group + 1].pos - done;
                float* write2 = bank[group + 2].ring + bank[group + 2].pos - done;
                float* write3 = bank[group + 3].ring + bank[group + 3].pos - done;
                const float *output0 = outputs[group], *output1 = outputs[group + 1], *output2 = outputs[group + 2], *output3 = outputs[group + 3];
                const float *input0 = inputs[group], *input1 = inputs[group + 1], *input2 = inputs[group + 2], *input3 = inputs[group + 3];

                for (int i = done; i < done + run; ++i)
                {
                    store0 = keep * output0[i] + damping * store0;
                    store1 = keep * output1[i] + damping * store1;
                    store2 = keep * output2[i] + damping * store2;
                    store3 = keep * output3[i] + damping * store3;
                    write0[i] = input0[i] + store0 * feedback;
                    write1[i] = input1[i] + store1 * feedback;
                    write2[i] = input2[i] + store2 * feedback;
                    write3[i] = input3[i] + store3 * feedback;
                }

                bank[group].filterStore = store0;
                bank[group + 1].filterStore = store1;
                bank[group + 2].filterStore = store2;
                bank[group + 3].filterStore = store3;

                for (size_t k = group; k < group + 4; ++k)
                {
                    bank[k].pos += run;
                    if (bank[k].pos >= bank[k].length)
                        bank[k].pos = 0;
                }

                done += run;
            }
        }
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
