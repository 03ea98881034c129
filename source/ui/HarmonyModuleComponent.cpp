/*
 * Builds the harmony panel: key and scale boxes, two interval boxes filled from one list, two
 * level knobs and spread and humanise knobs, each tied to its parameter along with the on switch.
 * resized lays the boxes out in pairs with layOutBoxPair and the knobs in two split rows.
 */
#include "HarmonyModuleComponent.h"

#include "engine/ParameterIds.h"

using namespace ModulePanel;

namespace
{
// The boxes of a row leave two or three pixels free at its right end.
void layOutBoxPair (juce::Rectangle<int> row, int width, juce::Component& left, juce::Component& right)
{
    // Width 100 gives a left box of 48 and a right box of 50, leaving 2 pixels; width 101 gives 48
    // and 50, leaving 3. The right box starts where the left one ends, with no gap between them.
    const auto leftWidth = juce::jmin (width, width / 2 - 2);
    const auto rightWidth = juce::jmin (width - leftWidth, width / 2);
    left.setBounds (row.getX(), row.getY(), leftWidth, row.getHeight());
    right.setBounds (row.getX() + leftWidth, row.getY(), rightWidth, row.getHeight());
}
} // namespace

HarmonyModuleComponent::HarmonyModuleComponent (juce::AudioProcessorValueTreeState& state)
    : parameters (state)
{
    setUpHeaderLabel (*this, headerLabel, "HARMONY");
    setUpEnableSwitch (*this, enableSwitch);

    // Twelve keys from C, in semitone order.
    addItems (keyBox, { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" });
    addItems (scaleBox, { "Major", "Nat. Minor", "Harm. Minor", "Mel. Minor", "Dorian", "Phrygian", "Lydian", "Mixolydian", "Blues", "Chromatic" });

    // Both voice boxes get the same ten interval entries in the same order.
    for (auto* box : { &voiceABox, &voiceBBox })
        addItems (*box, { "-12", "-7", "-5", "-3", "Unison", "+3", "+4", "+5", "+7", "+12" });

    // The list mixes boxes and two knob types, so its pointer type is named explicitly.
    for (auto* child : std::initializer_list<juce::Component*> { &keyBox, &scaleBox, &voiceABox, &voiceBBox, &voiceALevelKnob, &voiceBLevelKnob, &spreadKnob, &humanizeKnob })
        addAndMakeVisible (child);

    keyAttachment = std::make_unique<ComboBoxAttachment> (parameters, ParamID::id (ParamID::harmonyKey), keyBox);
    scaleAttachment = std::make_unique<ComboBoxAttachment> (parameters, ParamID::id (ParamID::harmonyScale), scaleBox);
    voiceAAttachment = std::make_unique<ComboBoxAttachment> (parameters, ParamID::id (ParamID::harmonyVoiceAInterval), voiceABox);
    voiceBAttachment = std::make_unique<ComboBoxAttachment> (parameters, ParamID::id (ParamID::harmonyVoiceBInterval), voiceBBox);
    voiceALevelAttachment = attachSlider (parameters, ParamID::id (ParamID::harmonyVoiceALevel), voiceALevelKnob.slider);
    voiceBLevelAttachment = attachSlider (parameters, ParamID::id (ParamID::harmonyVoiceBLevel), voiceBLevelKnob.slider);
    spreadAttachment = attachSlider (parameters, ParamID::id (ParamID::harmonySpread), spreadKnob.slider);
    humanizeAttachment = attachSlider (parameters, ParamID::id (ParamID::harmonyHumanize), humanizeKnob.slider);
    enableAttachment = std::make_unique<ButtonAttachment> (parameters, ParamID::id (ParamID::harmonyEnabled), enableSwitch);
}

void HarmonyModuleComponent::paint (juce::Graphics& g)
{
    paintCard (g, *this);
}

void HarmonyModuleComponent::resized()
{
    auto area = contentArea (*this, 6);
    const auto width = area.getWidth();

    layOutHeaderRow (area, headerLabel, enableSwitch);
    // Key and scale share the first 18 pixel row right under the header; the interval pair follows
    // after a 3 pixel gap.
    layOutBoxPair (takeRow (area, 18), width, keyBox, scaleBox);
    skipGap (area, 3);
    layOutBoxPair (takeRow (area, 18), width, voiceABox, voiceBBox);
    skipGap (area, 4);

    // The level knobs get the taller 70 pixel row, and spread and humanise the 50 pixel row below.
    const auto [voiceAArea, voiceBArea] = splitInTwo (takeRow (area, 70), width);
    voiceALevelKnob.setBounds (voiceAArea);
    voiceBLevelKnob.setBounds (voiceBArea);
    skipGap (area, 4);

    const auto [spreadArea, humanizeArea] = splitInTwo (takeRow (area, 50), width);
    spreadKnob.setBounds (spreadArea);
    humanizeKnob.setBounds (humanizeArea);
}
