#pragma once

#include "AllpassFilter.h"
#include "CombFilter.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

/** Settings of the space reverb for one block, filled by the signal chain. */
struct SpaceParams
{
    float decay = 3.5f;     // seconds
    float size = 0.72f;     // 0 to 1
    float diffusion = 0.5f; // 0 to 1; sets the comb damping
    float shimmer = 0.0f;   // 0 to 1: level of the octave-up copy
    bool freeze = false;    // holds the tail (the input keeps feeding it)
    float modDepth = 0.0f;  // 0 to 1: depth of the slow coupling between the combs
};

/** Stereo reverb: eight damped combs per side in parallel, four allpasses per
    side in series, a slow sine coupling the combs of each side, freeze and an
    octave-up shimmer read from a ring of the output.

    The right side's rings are a few samples longer than the left side's so the
    two sides decorrelate. The output replaces the bus content (fully wet).
    Runs on the audio thread; prepare sizes every ring. */
class SpaceReverb
{
public:
    SpaceReverb() = default;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;
    void process (juce::AudioBuffer<float>& wetBus, const SpaceParams& params) noexcept;

    static constexpr int numCombs = 8;
    static constexpr int numAllpasses = 4;

private:
    std::array<CombFilter, numCombs> combsL;
    std::array<CombFilter, numCombs> combsR;
    std::array<AllpassFilter, numAllpasses> allpassesL;
    std::array<AllpassFilter, numAllpasses> allpassesR;
    std::vector<float> shimmerL;
    std::vector<float> shimmerR;
    std::vector<float> shimmerFade; // gain of the first read point by its distance to the write point
    int shimmerWritePosL = 0;
    int shimmerWritePosR = 0;
    float shimmerReadPos = 0.0f;
    float lfoPhase = 0.0f;
    double sampleRate = 44100.0;

    // Work space for one run of samples, sized in prepare. A run is at most as long
    // as the shortest ring, so within it no ring is read where the run writes.
    void processRun (float* left, float* right, int numSamples, const SpaceParams& params, float phaseIncrement) noexcept;
    void runCombBank (std::array<CombFilter, numCombs>& combs, float* sum, bool subtractCoupling, int numSamples) noexcept;

    int maxRunLength = 1;
    std::vector<float> runScratch;
    float* modulation = nullptr;
    float* combInput = nullptr;
    float* sumL = nullptr;
    float* sumR = nullptr;
    std::array<float*, numCombs> combOutputs {};
    std::array<float*, numCombs> combInputs {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpaceReverb)
};
