#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A rotary knob with its caption underneath. The dial is drawn by the
    look-and-feel in the theme's accent; the owner binds `slider` to a
    parameter. */
class VellKnob : public juce::Component
{
public:
    VellKnob (const juce::String& captionText, bool isSmallKnob);

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Slider slider;
    juce::Label caption;
    bool isSmall = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VellKnob)
};
