/*
 * Builds a knob that passes true for the base class's small flag.
 */
#include "VellSmallKnob.h"

VellSmallKnob::VellSmallKnob (const juce::String& captionText)
    : VellKnob (captionText, true)
{
}
