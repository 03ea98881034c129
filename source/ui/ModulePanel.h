#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <memory>
#include <utility>

/** What the ten module panels share: the card they paint, the header and "ON"
    switch setup, the slider binding and the row-by-row layout arithmetic. */
namespace ModulePanel
{
using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;

/** Binds a slider to a parameter; the slider takes the parameter's range,
        default, value text and change gestures from the attachment. */
std::unique_ptr<SliderAttachment> attachSlider (juce::AudioProcessorValueTreeState& state,
                                                const juce::String& parameterId,
                                                juce::Slider& slider);

/** The card every panel draws behind its children, in the current theme. */
void paintCard (juce::Graphics& g, const juce::Component& panel);

/** Header caption: bold, small, in the theme's accent at the time of the call. */
void setUpHeaderLabel (juce::Component& panel, juce::Label& header, const juce::String& title);

/** Adds the module's enable switch with its tooltip. */
void setUpEnableSwitch (juce::Component& panel, juce::Button& enableSwitch, const juce::String& tooltip = "Enable / disable this module");

/** Fills a box with the given texts, item k (1-based) getting id k. */
void addItems (juce::ComboBox& box, std::initializer_list<const char*> itemTexts);

/** The panel's bounds less its margin on every side, never negative. */
juce::Rectangle<int> contentArea (const juce::Component& panel, int margin);

/** Takes a row of the given height from the top of what remains (all of it
        when less is left); a row beyond the area is empty at its bottom edge. */
inline juce::Rectangle<int> takeRow (juce::Rectangle<int>& area, int height) { return area.removeFromTop (height); }

inline void skipGap (juce::Rectangle<int>& area, int height) { area.removeFromTop (height); }

/** Shrinks a rectangle by the inset on the left and the right, keeping its width non-negative. */
juce::Rectangle<int> insetHorizontally (juce::Rectangle<int> row, int inset);

/** Splits a row in two: the first part gets areaWidth / 2 pixels, the second the rest. */
std::pair<juce::Rectangle<int>, juce::Rectangle<int>> splitInTwo (juce::Rectangle<int> row, int areaWidth);

struct ThreeParts
{
    juce::Rectangle<int> first, second, third;
};

/** Splits a row in three: the first two parts get areaWidth / 3 pixels each, the third the rest. */
ThreeParts splitInThree (juce::Rectangle<int> row, int areaWidth);

/** Lays out a header row holding the title and, at its right end, the "ON" switch. */
void layOutHeaderRow (juce::Rectangle<int>& area, juce::Label& header, juce::Component& enableSwitch);

/** Lays out a header row holding only the title. */
void layOutHeaderRow (juce::Rectangle<int>& area, juce::Label& header);
} // namespace ModulePanel
