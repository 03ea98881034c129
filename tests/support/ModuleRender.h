#pragma once

#include "AudioTestHelpers.h"

#include <juce_dsp/juce_dsp.h>

#include <utility>
#include <vector>

namespace ModuleRender
{
using Stereo = std::pair<std::vector<float>, std::vector<float>>;

/** Runs a stereo signal through a module's process (buffer, params) in blocks,
        as the signal chain does; returns both channels. */
template <typename Module, typename Params>
Stereo stereo (Module& module, const Params& params, const std::vector<float>& left, const std::vector<float>& right, int blockSize = 256)
{
    auto buffer = TestBuffers::fromChannels ({ &left, &right });
    TestBuffers::processInBlocks (buffer, blockSize, [&] (juce::AudioBuffer<float>& block)
                                  { module.process (block, params); });
    return { TestBuffers::channel (buffer, 0), TestBuffers::channel (buffer, 1) };
}

template <typename Module, typename Params>
Stereo stereo (Module& module, const Params& params, const std::vector<float>& both, int blockSize = 256)
{
    return stereo (module, params, both, both, blockSize);
}

inline juce::dsp::ProcessSpec spec (double sampleRate, int blockSize = 256)
{
    return { sampleRate, static_cast<juce::uint32> (blockSize), 2 };
}
} // namespace ModuleRender
