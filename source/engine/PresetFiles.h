#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Moves parameter values between a parameter state and preset documents:

    <ORVANEFXP><preset name="..."><param id="..." value="..."/>...</preset></ORVANEFXP>

    User files (written here) hold plain values under current identifiers. Factory texts
    also carry a "description" element and use the older vocabulary with normalised
    values, converted through legacyParameterIds. */
namespace PresetFiles
{
/** Writes every parameter's plain value as a user preset; true when the file was written. */
bool savePresetToFile (juce::AudioProcessorValueTreeState& state, const juce::File& file, const juce::String& name);

/** How loading a preset file ended. */
enum class LoadResult
{
    loaded,          // at least one parameter was set
    notAPreset,      // not well-formed, refused by the reader, or naming no parameter
    tooLarge,        // larger than 1 MB
    notARegularFile, // a folder, a FIFO, a device (links followed)
    unreadable       // missing, or it could not be opened or read
};

/** Reads a preset file whole, then applies it; nothing is changed unless it is loaded.
        Only a regular file (links followed) of at most 1 MB is read: a FIFO, a device or a
        link to one is refused without being read. The document is read as outside XML (see
        OutsideXml): a value that is not a whole decimal number finite as a float is skipped,
        and that parameter keeps its value. */
LoadResult loadPresetFile (juce::AudioProcessorValueTreeState& state, const juce::File& file);

/** True when the path, links followed, is a regular file: the only kind a preset is read
        from, and the only kind the preset browser lists. */
bool isRegularFile (const juce::File& file);

/** Applies a preset document; true when at least one "param" element was applied.

        A factory text (one with a "description") is applied element by element in document
        order, so a macro choice overwrites its group at that point; its values are read as
        the factory texts spell them, and one that is not finite as a float is skipped. A user
        file reads its current identifiers as plain values, clamped to their ranges, with the
        rule for values from outside, and sets the macro choices before everything else, so
        every stored value wins over the macro rows. Switches and choices land exactly on a
        step. */
bool applyPresetXml (juce::AudioProcessorValueTreeState& state, const juce::XmlElement& element);

/** Applies a factory program's text so that the result never depends on what was set
        before: every parameter that the text does not name takes its default, and each macro
        choice that it names writes its row there and then, even when the choice keeps its
        value, so that only the text's own values that follow it win over the row. Each
        parameter is written with its exact normalised value and announced to the host even
        when that value does not change. True when at least one "param" element was
        applied; nothing is written otherwise. */
bool applyFactoryProgram (juce::AudioProcessorValueTreeState& state, const juce::XmlElement& element);

/** <user application data>/Orvane/Presets, created when missing; an empty File when the
        user's application-data folder is unknown or not an absolute path. */
juce::File getUserPresetFolder();
} // namespace PresetFiles
