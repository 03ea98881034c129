#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The block in which a host keeps the parameter state between sessions: the state's
    tree as XML inside the framework's binary wrapper ("VC2!", length, UTF-8 text, 0). */
namespace HostState
{
inline constexpr juce::uint32 magic = 0x21324356;

/** The preset last applied to an instance, which travels with its state: the name the preset
    box shows (empty for none) and, for a factory program, its index (-1 otherwise). Both are
    attributes of the root, "presetName" and "program", written only when set. */
struct PresetIdentity
{
    juce::String name;
    int program = -1;
};

/** Replaces destination with the current parameter state and the preset shown. */
void save (juce::AudioProcessorValueTreeState& state, juce::MemoryBlock& destination, const PresetIdentity& shown = {});

/** Restores a block written by save. Returns false, changing nothing, for a block that is
        too short, lacks the magic or has no text, whose text the reader for outside XML
        refuses (over 1 MB, not well-formed UTF-8 XML, a document type, nested too deeply: see
        OutsideXml), or whose root is not the state's type (compared ignoring case).

        Only the PARAM children of known parameters are kept, with their id and value. A
        value that is not a whole decimal number finite as a float ("abc", "", "0,9", "1e39",
        "inf") is skipped: that parameter keeps its current value, and nothing of the text is
        kept. A child without a value sets the parameter's default. Every stored parameter
        ends exactly on its stored value, a switch that a host left between its steps
        included, and every stored macro member keeps its stored value whatever its place
        relative to its macro choice.

        restoredIdentity, when given, receives the preset the state shows: a state without
        "presetName" (one written before the name was kept) shows none; a name longer than
        256 characters counts as absent, and so does a "program" that is not a whole number
        from 0 to numPrograms - 1. */
bool restore (juce::AudioProcessorValueTreeState& state, const void* data, int sizeInBytes, PresetIdentity* restoredIdentity = nullptr, int numPrograms = 0);
} // namespace HostState
