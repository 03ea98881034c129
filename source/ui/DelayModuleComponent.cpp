/*
 * Panel for the delay module: a header with an enable switch, a mode box, four knobs and a
 * ping-pong switch. Each control is bound to its delay parameter through an attachment that keeps
 * control and parameter in step both ways. The constructor fills and attaches the controls, and
 * resized stacks them top to bottom in fixed-height rows.
 */
#include "DelayModuleComponent.h"

#include "engine/ParameterIds.h"

using namespace ModulePanel;

DelayModuleComponent::DelayModuleComponent (juce::AudioProcessorValueTreeState& state)
    : parameters (state)
{
    setUpHeaderLabel (*this, headerLabel, "DELAY");
    setUpEnableSwitch (*this, enableSwitch);

    // The item order must follow the delayMode choice order, because the attachment maps item
    // positions to choice indices. The items are added before the attachment is made, so it can
    // select the current choice.
    addItems (modeBox, { "Stereo", "Ping Pong", "Multi Tap", "Reverse", "Shimmer Echo" });

    for (auto* child : std::initializer_list<juce::Component*> { &timeKnob, &feedbackKnob, &modeBox, &toneKnob, &duckKnob, &pingPongSwitch })
        addAndMakeVisible (child);

    modeAttachment = std::make_unique<ComboBoxAttachment> (parameters, ParamID::id (ParamID::delayMode), modeBox);
    timeAttachment = attachSlider (parameters, ParamID::id (ParamID::delayTime), timeKnob.slider);
    feedbackAttachment = attachSlider (parameters, ParamID::id (ParamID::delayFeedback), feedbackKnob.slider);
    toneAttachment = attachSlider (parameters, ParamID::id (ParamID::delayTone), toneKnob.slider);
    duckAttachment = attachSlider (parameters, ParamID::id (ParamID::delayDucking), duckKnob.slider);
    pingPongAttachment = std::make_unique<ButtonAttachment> (parameters, ParamID::id (ParamID::delayPingPong), pingPongSwitch);
    enableAttachment = std::make_unique<ButtonAttachment> (parameters, ParamID::id (ParamID::delayEnabled), enableSwitch);
}

void DelayModuleComponent::paint (juce::Graphics& g)
{
    paintCard (g, *this);
}

void DelayModuleComponent::resized()
{
    auto area = contentArea (*this, 5);
    const auto width = area.getWidth();

    layOutHeaderRow (area, headerLabel, enableSwitch);
    skipGap (area, 3);
    modeBox.setBounds (takeRow (area, 17));
    skipGap (area, 4);

    // Each pair shares one row, split using the width measured before the header row was taken.
    const auto [timeArea, feedbackArea] = splitInTwo (takeRow (area, 62), width);
    timeKnob.setBounds (timeArea);
    feedbackKnob.setBounds (feedbackArea);
    skipGap (area, 4);

    const auto [toneArea, duckArea] = splitInTwo (takeRow (area, 45), width);
    toneKnob.setBounds (toneArea);
    duckKnob.setBounds (duckArea);
    skipGap (area, 4);

    pingPongSwitch.setBounds (takeRow (area, 18));
}
