#pragma once

#include "TourStep.h"

#include <vector>

/** Bounds of the editor's children that the tour frames, in the editor's
    coordinates, taken when the tour starts. */
struct TourLayout
{
    juce::Rectangle<int> topBar;
    juce::Rectangle<int> filterPanel;
    juce::Rectangle<int> harmonyPanel;
    juce::Rectangle<int> sphereField; // without the caption above it
    juce::Rectangle<int> mixPanel;
    juce::Rectangle<int> eqPanel;
    juce::Rectangle<int> outputPanel;
    juce::Rectangle<int> delayPanel;
    juce::Rectangle<int> masterPanel;
};

/** The eleven steps of the guided tour for the given layout. */
std::vector<TourStep> makeTourSteps (const TourLayout& layout);
