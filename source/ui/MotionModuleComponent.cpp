/*
 * Builds the motion modulator panel: a header with an "ON" switch, a type box, the wave scope, and
 * rate and depth knobs side by side, each control bound to a parameter. resized() stacks them as
 * rows within a 5 px margin.
 */
#include "MotionModuleComponent.h"

#include "engine/ParameterIds.h"

using namespace ModulePanel;

MotionModuleComponent::MotionModuleComponent (juce::AudioProcessorValueTreeState& state)
    : parameters (state)
{
    setUpHeaderLabel (*this, headerLabel, "VELL MOTION");
    setUpEnableSwitch (*this, enableSwitch);

    // The texts get ids 1 to 5 in this order, and the combo box attachment matches the selection
    // to the parameter by this order.
    addItems (typeBox, { "LFO", "Envelope", "Step", "Random", "Orbit" });

    for (auto* child : std::initializer_list<juce::Component*> { &typeBox, &rateKnob, &depthKnob, &scope })
        addAndMakeVisible (child);

    typeAttachment = std::make_unique<ComboBoxAttachment> (parameters, ParamID::id (ParamID::motionType), typeBox);
    rateAttachment = attachSlider (parameters, ParamID::id (ParamID::motionRate), rateKnob.slider);
    depthAttachment = attachSlider (parameters, ParamID::id (ParamID::motionDepth), depthKnob.slider);
    enableAttachment = std::make_unique<ButtonAttachment> (parameters, ParamID::id (ParamID::motionEnabled), enableSwitch);
}

void MotionModuleComponent::paint (juce::Graphics& g)
{
    paintCard (g, *this);
}

void MotionModuleComponent::resized()
{
    // At the editor's default size this panel is 274 px wide, so the content is 264 px.
    auto area = contentArea (*this, 5);
    const auto width = area.getWidth();

    layOutHeaderRow (area, headerLabel, enableSwitch);
    skipGap (area, 3);
    typeBox.setBounds (takeRow (area, 17));
    skipGap (area, 4);
    scope.setBounds (takeRow (area, 28));
    skipGap (area, 4);

    // With 264 px of content, the rate and depth knobs get 132 px each.
    const auto [rateArea, depthArea] = splitInTwo (takeRow (area, 62), width);
    rateKnob.setBounds (rateArea);
    depthKnob.setBounds (depthArea);
}
