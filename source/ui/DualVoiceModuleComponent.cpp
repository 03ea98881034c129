/*
 * Builds the dual voice panel. The constructor sets up the header and on switch, shows four knobs
 * and ties each knob and the switch to its parameter. paint draws the shared card, and resized
 * stacks a header row, a row of two larger knobs and a row of two smaller ones.
 */
#include "DualVoiceModuleComponent.h"

#include "engine/ParameterIds.h"

using namespace ModulePanel;

DualVoiceModuleComponent::DualVoiceModuleComponent (juce::AudioProcessorValueTreeState& state)
    : parameters (state)
{
    setUpHeaderLabel (*this, headerLabel, "DUAL VOICE");
    setUpEnableSwitch (*this, enableSwitch);

    // The element type is spelled out because a brace list of pointers to different knob types
    // cannot deduce a single type.
    for (auto* child : std::initializer_list<juce::Component*> { &detuneKnob, &widthKnob, &driftKnob, &delayKnob })
        addAndMakeVisible (child);

    detuneAttachment = attachSlider (parameters, ParamID::id (ParamID::dualDetune), detuneKnob.slider);
    widthAttachment = attachSlider (parameters, ParamID::id (ParamID::dualWidth), widthKnob.slider);
    driftAttachment = attachSlider (parameters, ParamID::id (ParamID::dualDrift), driftKnob.slider);
    delayAttachment = attachSlider (parameters, ParamID::id (ParamID::dualDelayMs), delayKnob.slider);
    enableAttachment = std::make_unique<ButtonAttachment> (parameters, ParamID::id (ParamID::dualEnabled), enableSwitch);
}

void DualVoiceModuleComponent::paint (juce::Graphics& g)
{
    paintCard (g, *this);
}

void DualVoiceModuleComponent::resized()
{
    auto area = contentArea (*this, 5);
    const auto width = area.getWidth();

    layOutHeaderRow (area, headerLabel, enableSwitch);
    skipGap (area, 4);

    // The larger knobs get the 62 pixel row, and the 48 pixel row below it takes the small knobs.
    const auto [detuneArea, widthArea] = splitInTwo (takeRow (area, 62), width);
    detuneKnob.setBounds (detuneArea);
    widthKnob.setBounds (widthArea);
    skipGap (area, 4);

    const auto [driftArea, delayArea] = splitInTwo (takeRow (area, 48), width);
    driftKnob.setBounds (driftArea);
    delayKnob.setBounds (delayArea);
}
