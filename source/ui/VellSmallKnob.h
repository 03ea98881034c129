#pragma once

#include "VellKnob.h"

/** A knob with the smaller caption, declared by type in the panels. */
class VellSmallKnob : public VellKnob
{
public:
    explicit VellSmallKnob (const juce::String& captionText);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VellSmallKnob)
};
