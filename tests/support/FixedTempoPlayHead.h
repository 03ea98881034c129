#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

/** A host transport that reports one tempo, or no tempo at all. */
class FixedTempoPlayHead : public juce::AudioPlayHead
{
public:
    explicit FixedTempoPlayHead (std::optional<double> bpmToReport = std::nullopt)
        : bpm (bpmToReport)
    {
    }

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;

        if (bpm.has_value())
            info.setBpm (*bpm);

        return info;
    }

    std::optional<double> bpm;
};
