/*
 * Builds the dynamics panel: the constructor labels it, shows the threshold, ratio, attack and
 * release knobs and ties them and the on switch to their parameters. resized puts the header row
 * first, then threshold and ratio in a 62 pixel row and attack and release in a 48 pixel row, with
 * 4 pixel gaps.
 */
#include "DynamicsModuleComponent.h"

#include "engine/ParameterIds.h"

using namespace ModulePanel;

DynamicsModuleComponent::DynamicsModuleComponent (juce::AudioProcessorValueTreeState& state)
    : parameters (state)
{
    setUpHeaderLabel (*this, headerLabel, "DYNAMICS");
    setUpEnableSwitch (*this, enableSwitch);

    for (auto* child : std::initializer_list<juce::Component*> { &thresholdKnob, &ratioKnob, &attackKnob, &releaseKnob })
        addAndMakeVisible (child);

    thresholdAttachment = attachSlider (parameters, ParamID::id (ParamID::dynamicsCompThreshold), thresholdKnob.slider);
    ratioAttachment = attachSlider (parameters, ParamID::id (ParamID::dynamicsRatio), ratioKnob.slider);
    attackAttachment = attachSlider (parameters, ParamID::id (ParamID::dynamicsAttack), attackKnob.slider);
    releaseAttachment = attachSlider (parameters, ParamID::id (ParamID::dynamicsRelease), releaseKnob.slider);
    // Each attachment is kept as a member for the panel's lifetime; the switch's attachment is
    // built directly rather than through attachSlider.
    enableAttachment = std::make_unique<ButtonAttachment> (parameters, ParamID::id (ParamID::dynamicsEnabled), enableSwitch);
}

void DynamicsModuleComponent::paint (juce::Graphics& g)
{
    paintCard (g, *this);
}

void DynamicsModuleComponent::resized()
{
    auto area = contentArea (*this, 5);
    const auto width = area.getWidth();

    layOutHeaderRow (area, headerLabel, enableSwitch);
    skipGap (area, 4);

    const auto [thresholdArea, ratioArea] = splitInTwo (takeRow (area, 62), width);
    thresholdKnob.setBounds (thresholdArea);
    ratioKnob.setBounds (ratioArea);
    skipGap (area, 4);

    const auto [attackArea, releaseArea] = splitInTwo (takeRow (area, 48), width);
    attackKnob.setBounds (attackArea);
    releaseKnob.setBounds (releaseArea);
}
