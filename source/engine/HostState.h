#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The block in which a host keeps the parameter state between sessions: the state's
    tree as XML inside the framework's binary wrapper ("VC2!", length, UTF-8 text, 0). */
namespace HostState
{
inline constexpr juce::uint32 magic = 0x21324356;

/** Replaces destination with the current parameter state. */
void save (juce::AudioProcessorValueTreeState& state, juce::MemoryBlock& destination);

/** Restores a block written by save. Returns false, changing nothing, for a block that is
        too short, lacks the magic, has no text, is over 1 MB or nested too deeply, does not
        parse, or whose root is not the state's type (compared ignoring case).

        Values that are not finite numbers fall back to the parameter's default, and every
        stored macro member keeps its stored value whatever its place relative to its macro
        choice in the stored tree. */
bool restore (juce::AudioProcessorValueTreeState& state, const void* data, int sizeInBytes);
} // namespace HostState
