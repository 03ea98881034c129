#pragma once

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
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
    Stereo out { left, right };
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (size_t start = 0; start < left.size(); start += static_cast<size_t> (blockSize))
    {
        const int n = static_cast<int> (std::min (left.size() - start, static_cast<size_t> (blockSize)));
        buffer.setSize (2, n, false, false, true);
        buffer.copyFrom (0, 0, out.first.data() + start, n);
        buffer.copyFrom (1, 0, out.second.data() + start, n);
        module.process (buffer, params);
        std::copy_n (buffer.getReadPointer (0), n, out.first.begin() + static_cast<long> (start));
        std::copy_n (buffer.getReadPointer (1), n, out.second.begin() + static_cast<long> (start));
    }

    return out;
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
