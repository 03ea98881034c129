#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cstdint>

/** How a preset document's value becomes a parameter's plain value. */
enum class LegacyValueKind : std::uint8_t
{
    raw,    // the value unchanged
    range,  // minimum + v * (maximum - minimum)
    cutoff, // 80 Hz at 0 to 18000 Hz at 1
    toggle, // 1 above 0.5, else 0
    choice  // the value is the choice index
};

/** One identifier of the older preset vocabulary and the current parameter it feeds. */
struct LegacyParameterId
{
    const char* oldId;
    const char* newId;
    LegacyValueKind kind;
    float minimum;
    float maximum;
};

inline constexpr int numLegacyParameterIds = 92;

/** The fixed table of older identifiers, in its fixed order. Constant data, so it is
    ready before any code runs and safe to read from any thread. */
const std::array<LegacyParameterId, numLegacyParameterIds>& legacyParameterIds() noexcept;

/** The first record whose old identifier equals this one exactly, or nullptr. */
const LegacyParameterId* findLegacyParameterId (const juce::String& oldId) noexcept;

/** The plain value that a document's value stands for under the record's kind. */
float legacyPlainValue (const LegacyParameterId& record, float documentValue) noexcept;

/** Turns a document value into a plain value and hands it to setParameterValue. */
void convertLegacyValue (juce::AudioProcessorValueTreeState& state, const LegacyParameterId& record, float documentValue);

/** Sets the record's current parameter to a plain value (clamped to its range, on its nearest
    legal value) inside a change gesture. */
void setParameterValue (juce::AudioProcessorValueTreeState& state, const LegacyParameterId& record, float plainValue);
