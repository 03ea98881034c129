#pragma once

#include "ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cstdint>

/** The four choice parameters that act as macro presets: choosing an entry writes a
    fixed group of other parameters (plain values) from a constant table. */
namespace MacroPresets
{
enum Macro : int
{
    eq,
    masterStyle,
    motion,
    delay,
    count
};

/** The choice parameter of each macro, in the order the processor listens to them. */
inline constexpr std::array<ParamID::Index, count> choices { ParamID::eqPreset, ParamID::masterStyle, ParamID::motionType, ParamID::delayMode };

inline constexpr std::array<ParamID::Index, 4> eqTargets { ParamID::eqLowGain, ParamID::eqMidGain, ParamID::eqHighGain, ParamID::eqPresenceGain };
inline constexpr std::array<ParamID::Index, 3> masterStyleTargets { ParamID::masterSaturate, ParamID::masterGlue, ParamID::masterWidth };
inline constexpr std::array<ParamID::Index, 2> motionTargets { ParamID::motionRate, ParamID::motionDepth };
inline constexpr std::array<ParamID::Index, 5> delayTargets { ParamID::delayTime, ParamID::delayFeedback, ParamID::delayTone, ParamID::delayDucking, ParamID::delayPingPong };

struct DelayModeRow
{
    float time, feedback, tone, ducking;
    std::uint8_t pingPong;
};

// Rows are indexed by the choice index of their macro.
inline constexpr std::array<std::array<float, 4>, 7> eqPresetTable { {
    { 0.0f, 0.0f, 0.0f, 0.0f },    // Default
    { 3.0f, 1.5f, -2.0f, 0.5f },   // Warm Vell
    { -1.5f, 2.0f, 4.5f, 3.0f },   // Bright Lead
    { 4.5f, -2.5f, -4.0f, -1.0f }, // Dark Rhythm
    { -2.0f, 0.0f, 3.5f, 5.0f },   // Air Lift
    { 2.5f, -1.0f, -2.0f, 1.5f },  // Tape Soft
    { 3.5f, 0.5f, 2.5f, 3.0f },    // Cinematic Wide
} };

inline constexpr std::array<std::array<float, 3>, 5> masterStyleTable { {
    { 0.0f, 0.0f, 1.0f },   // Clean
    { 0.3f, 0.2f, 1.05f },  // Soft Tube
    { 0.45f, 0.35f, 1.1f }, // Tape
    { 0.2f, 0.15f, 1.55f }, // Wide Cinema
    { 0.65f, 0.3f, 0.95f }, // Vintage Pedal
} };

inline constexpr std::array<std::array<float, 2>, 5> motionTypeTable { {
    { 0.5f, 0.3f },  // LFO
    { 4.0f, 0.5f },  // Envelope
    { 2.0f, 0.45f }, // Step
    { 0.8f, 0.6f },  // Random
    { 0.3f, 0.4f },  // Orbit
} };

inline constexpr std::array<DelayModeRow, 5> delayModeTable { {
    { 375.0f, 0.45f, 0.55f, 0.2f, 0 }, // Stereo
    { 420.0f, 0.55f, 0.5f, 0.15f, 1 }, // Ping Pong
    { 280.0f, 0.4f, 0.6f, 0.3f, 0 },   // Multi Tap
    { 650.0f, 0.65f, 0.45f, 0.1f, 0 }, // Reverse
    { 500.0f, 0.5f, 0.65f, 0.1f, 0 },  // Shimmer Echo
} };

/** The macro whose choice parameter has this identifier (exact, case-sensitive), or count. */
Macro macroForIdentifier (const juce::String& parameterID) noexcept;

/** The choice value rounded half away from zero and clamped to the macro's rows. */
int rowIndexFor (Macro macro, float choiceValue) noexcept;

/** A read-only view of a macro's targets, usable in range-for. */
struct Targets
{
    const ParamID::Index* first = nullptr;
    size_t size = 0;

    const ParamID::Index* begin() const noexcept { return first; }
    const ParamID::Index* end() const noexcept { return first + size; }
};

/** The parameters a macro writes, in the order it writes them. */
Targets targetsOf (Macro macro) noexcept;

/** True when the parameter is written by one of the macros. */
bool isMacroTarget (ParamID::Index index) noexcept;

/** The plain values of one row, in the order of targetsOf (macro); the ping-pong flag gives 1 or 0. */
std::array<float, 5> rowValues (Macro macro, int row) noexcept;

/** True on a thread that is reporting values again (Writer::announceMembers, announceAll).
    The parameter state passes a report on to its listeners like a change when the parameter
    was never set since it was created: a macro listener ignores it then, as it changes nothing. */
bool isReportingValues() noexcept;

/** Writes macro rows into a parameter state. Parameter pointers are looked up once, so
        writing a row takes no string look-up and allocates nothing: it may run on the audio
        thread when a host automates a macro choice. */
class Writer
{
public:
    explicit Writer (juce::AudioProcessorValueTreeState& state);

    /** Writes the row of the macro that owns parameterID, each member inside its own
            change gesture. Returns the macro written, or count when parameterID is none of them. */
    Macro apply (const juce::String& parameterID, float newValue) noexcept;

    /** Reports each member's current value to the parameter's listeners again, without a
            gesture and without writing it. */
    void announceMembers (Macro macro) noexcept;

    /** Reports every parameter's current value to its listeners again, without a gesture and
            without writing it. */
    void announceAll() noexcept;

private:
    std::array<juce::RangedAudioParameter*, ParamID::count> parameters {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Writer)
};
} // namespace MacroPresets
