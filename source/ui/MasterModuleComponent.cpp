/*
 * Builds the master panel: a style box with five choices and saturation and width knobs, each tied
 * to its parameter along with the on switch. resized stacks the header, a 17 pixel style row and
 * one 65 pixel row split between the two knobs.
 */
#include "MasterModuleComponent.h"

#include "engine/ParameterIds.h"

using namespace ModulePanel;

// The state is kept by reference and must outlive the panel.
MasterModuleComponent::MasterModuleComponent (juce::AudioProcessorValueTreeState& state)
    : parameters (state)
{
    setUpHeaderLabel (*this, headerLabel, "MASTER");
    setUpEnableSwitch (*this, enableSwitch);

    addItems (styleBox, { "Clean", "Soft Tube", "Tape", "Wide Cinema", "Vintage Pedal" });

    for (auto* child : std::initializer_list<juce::Component*> { &styleBox, &saturateKnob, &widthKnob })
        addAndMakeVisible (child);

    styleAttachment = std::make_unique<ComboBoxAttachment> (parameters, ParamID::id (ParamID::masterStyle), styleBox);
    saturateAttachment = attachSlider (parameters, ParamID::id (ParamID::masterSaturate), saturateKnob.slider);
    widthAttachment = attachSlider (parameters, ParamID::id (ParamID::masterWidth), widthKnob.slider);
    enableAttachment = std::make_unique<ButtonAttachment> (parameters, ParamID::id (ParamID::masterEnabled), enableSwitch);
}

void MasterModuleComponent::paint (juce::Graphics& g)
{
    paintCard (g, *this);
}

void MasterModuleComponent::resized()
{
    auto area = contentArea (*this, 5);
    const auto width = area.getWidth();

    layOutHeaderRow (area, headerLabel, enableSwitch);
    // Gaps of 3 and 6 pixels frame the style box, wider below it than above.
    skipGap (area, 3);
    styleBox.setBounds (takeRow (area, 17));
    skipGap (area, 6);

    const auto [saturateArea, widthArea] = splitInTwo (takeRow (area, 65), width);
    saturateKnob.setBounds (saturateArea);
    widthKnob.setBounds (widthArea);
}
