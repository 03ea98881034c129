#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A toggle drawn as a small pill switch with its text to the right. It has
    no hover or pressed look; only the toggle state changes it. */
class VellSwitch : public juce::ToggleButton
{
public:
    explicit VellSwitch (const juce::String& buttonText);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VellSwitch)
};
