/*
 * Finds a macro from a parameter identifier, turns a choice value into a clamped table row, and
 * writes or reports that row's target parameters through pointers the Writer looks up once. apply
 * finds the macro, takes rowValues for the rounded row and walks targetsOf in step with those
 * values, so each targets array must list its parameters in the order of its table's columns.
 * announceMembers and announceAll only report current values; while they do, a thread-local flag
 * makes isReportingValues true on that thread.
 */
#include "MacroPresets.h"

#include <cmath>

namespace MacroPresets
{
namespace
{
    // Indexed by Macro, so the order must follow the enum: eq 7 rows, then 5 each for masterStyle,
    // motion and delay.
    constexpr std::array<int, count> rowCounts { static_cast<int> (eqPresetTable.size()),
                                                 static_cast<int> (masterStyleTable.size()),
                                                 static_cast<int> (motionTypeTable.size()),
                                                 static_cast<int> (delayModeTable.size()) };

    // The view points into a constexpr array with static storage, so it never dangles.
    template <size_t n>
    constexpr Targets viewOf (const std::array<ParamID::Index, n>& targets) noexcept
    {
        return { targets.data(), n };
    }
} // namespace

Macro macroForIdentifier (const juce::String& parameterID) noexcept
{
    for (int macro = 0; macro < count; ++macro)
        if (parameterID == ParamID::id (choices[static_cast<size_t> (macro)]))
            return static_cast<Macro> (macro);

    return count;
}

// A NaN or infinite value gives row 0.
int rowIndexFor (Macro macro, float choiceValue) noexcept
{
    if (! std::isfinite (choiceValue))
        return 0;

    const auto lastRow = rowCounts[static_cast<size_t> (macro)] - 1;
    // Clamping to one past either end first keeps lround and the int cast in range. For eq, 2.5
    // rounds to 3, -0.6 rounds to -1 and becomes 0, and 1e9 becomes 7 and then 6.
    const auto clamped = juce::jlimit (-1.0f, static_cast<float> (lastRow) + 1.0f, choiceValue);
    return juce::jlimit (0, lastRow, static_cast<int> (std::lround (clamped)));
}

Targets targetsOf (Macro macro) noexcept
{
    switch (macro)
    {
        case eq:
            return viewOf (eqTargets);
        case masterStyle:
            return viewOf (masterStyleTargets);
        case motion:
            return viewOf (motionTargets);
        case delay:
            return viewOf (delayTargets);
        // count yields an empty view, so a loop over it does nothing.
        case count:
            break;
    }

    return {};
}

bool isMacroTarget (ParamID::Index index) noexcept
{
    for (int macro = 0; macro < count; ++macro)
        for (auto target : targetsOf (static_cast<Macro> (macro)))
            if (target == index)
                return true;

    return false;
}

std::array<float, 5> rowValues (Macro macro, int row) noexcept
{
    // The row goes through rowIndexFor again, so an out-of-range row is clamped. For motion, 9
    // reads row 4.
    const auto r = static_cast<size_t> (rowIndexFor (macro, static_cast<float> (row)));

    switch (macro)
    {
        case eq:
            return { eqPresetTable[r][0], eqPresetTable[r][1], eqPresetTable[r][2], eqPresetTable[r][3], 0.0f };
        case masterStyle:
            return { masterStyleTable[r][0], masterStyleTable[r][1], masterStyleTable[r][2], 0.0f, 0.0f };
        case motion:
            return { motionTypeTable[r][0], motionTypeTable[r][1], 0.0f, 0.0f, 0.0f };
        case delay:
        {
            const auto& d = delayModeTable[r];
            return { d.time, d.feedback, d.tone, d.ducking, d.pingPong != 0 ? 1.0f : 0.0f };
        }
        case count:
            break;
    }

    return {};
}

//==============================================================================
Writer::Writer (juce::AudioProcessorValueTreeState& state)
{
    // An identifier the state does not know leaves a null entry, which apply and the announcers
    // skip.
    for (int i = 0; i < ParamID::count; ++i)
        parameters[static_cast<size_t> (i)] = state.getParameter (ParamID::id (static_cast<ParamID::Index> (i)));
}

Macro Writer::apply (const juce::String& parameterID, float newValue) noexcept
{
    const auto macro = macroForIdentifier (parameterID);

    if (macro == count)
        return count;

    const auto values = rowValues (macro, rowIndexFor (macro, newValue));
    size_t position = 0;

    // Each member gets a gesture of its own: a host records them as separate edits.
    for (auto target : targetsOf (macro))
    {
        if (auto* parameter = parameters[static_cast<size_t> (target)])
        {
            // The clamp keeps a table value outside the parameter's range from giving a normalised
            // value beyond 0 to 1.
            const auto normalised = juce::jlimit (0.0f, 1.0f, parameter->getNormalisableRange().convertTo0to1 (values[position]));
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (normalised);
            parameter->endChangeGesture();
        }

        // It advances even for a null parameter, so the values stay aligned with their targets.
        ++position;
    }

    return macro;
}

namespace
{
    // Kept per thread, so a report on one thread does not hide real changes made on another.
    thread_local bool reportingOnThisThread = false;

    // Tells the parameter's listeners (the host's wrapper among them) its current value without
    // setting it. A write from another thread that lands between the read and the report is
    // reported again here, so the last report always carries the value the parameter holds.
    void reportCurrentValue (juce::RangedAudioParameter& parameter) noexcept
    {
        // The previous value is restored on exit, so a nested report leaves the flag set.
        const juce::ScopedValueSetter<bool> reporting (reportingOnThisThread, true);

        for (int attempt = 0; attempt < 4; ++attempt)
        {
            const auto value = parameter.getValue();
            parameter.sendValueChangedMessageToListeners (value);

            // After four mismatches it stops, and the last report may carry an older value.
            if (parameter.getValue() == value)
                return;
        }
    }
} // namespace

bool isReportingValues() noexcept
{
    return reportingOnThisThread;
}

void Writer::announceMembers (Macro macro) noexcept
{
    for (auto target : targetsOf (macro))
        if (auto* parameter = parameters[static_cast<size_t> (target)])
            reportCurrentValue (*parameter);
}

void Writer::announceAll() noexcept
{
    for (auto* parameter : parameters)
        if (parameter != nullptr)
            reportCurrentValue (*parameter);
}
} // namespace MacroPresets
