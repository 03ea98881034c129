#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Choice texts of the layout's choice parameters, index 0 first. The editor's
    combo boxes list the same texts. */
namespace ChoiceTexts
{
juce::StringArray filterType();
juce::StringArray key();
juce::StringArray scale();
juce::StringArray interval();
juce::StringArray trackingMode();
juce::StringArray eqPreset();
juce::StringArray delayMode();
juce::StringArray delayDivision();
juce::StringArray motionType();
juce::StringArray motionTarget();
juce::StringArray masterStyle();
} // namespace ChoiceTexts
