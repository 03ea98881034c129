#pragma once

#include <juce_graphics/juce_graphics.h>

/** One card of the guided tour. */
struct TourStep
{
    juce::String title;
    juce::String body;

    /** Area to frame, in the editor's coordinates; an empty rectangle means no
        frame and a centred card. */
    juce::Rectangle<int> highlight;
};
