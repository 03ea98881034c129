/*
 * Builds the mix panel, with a large wet knob, three small send knobs and a kill-dry switch, each
 * bound to its parameter. It lays them out as stacked rows: header, wet knob, a row of three
 * sends, then the switch.
 */
#include "MixModuleComponent.h"

#include "engine/ParameterIds.h"

using namespace ModulePanel;

MixModuleComponent::MixModuleComponent (juce::AudioProcessorValueTreeState& state)
    : parameters (state)
{
    setUpHeaderLabel (*this, headerLabel, "MIX");

    // Adding the children before the attachments are made means each control already sits in the
    // panel when it first takes its parameter's value.
    for (auto* child : std::initializer_list<juce::Component*> { &wetKnob, &dryKnob, &harmonyKnob, &spaceKnob, &killDrySwitch })
        addAndMakeVisible (child);

    wetAttachment = attachSlider (parameters, ParamID::id (ParamID::mixWet), wetKnob.slider);
    dryAttachment = attachSlider (parameters, ParamID::id (ParamID::mixDry), dryKnob.slider);
    harmonyAttachment = attachSlider (parameters, ParamID::id (ParamID::mixHarmony), harmonyKnob.slider);
    spaceAttachment = attachSlider (parameters, ParamID::id (ParamID::mixSpace), spaceKnob.slider);
    // Buttons have no helper in ModulePanel, so the attachment is built directly; it keeps the
    // switch's toggle state in step with the parameter.
    killDryAttachment = std::make_unique<ButtonAttachment> (parameters, ParamID::id (ParamID::mixKillDry), killDrySwitch);
}

void MixModuleComponent::paint (juce::Graphics& g)
{
    paintCard (g, *this);
}

void MixModuleComponent::resized()
{
    // A 110 px wide panel, as the editor's layout gives it, leaves 98 px of content after the 6 px
    // margin on each side.
    auto area = contentArea (*this, 6);
    const auto width = area.getWidth();

    layOutHeaderRow (area, headerLabel);
    skipGap (area, 4);
    // The 10 px inset on both sides narrows the 98 px row to 78 px for the wet knob.
    wetKnob.setBounds (insetHorizontally (takeRow (area, 80), 10));
    skipGap (area, 4);

    // The content width is passed as areaWidth, so with 98 px the sends get 32, 32 and the
    // remaining 34 px.
    const auto sends = splitInThree (takeRow (area, 50), width);
    dryKnob.setBounds (sends.first);
    harmonyKnob.setBounds (sends.second);
    spaceKnob.setBounds (sends.third);
    skipGap (area, 4);

    killDrySwitch.setBounds (takeRow (area, 20));
}
