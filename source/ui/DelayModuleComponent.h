/*
 * Declares the delay panel's controls: two knobs, two small knobs, a mode box and two switches,
 * each with a slot for an attachment to a parameter in the shared state.
 */
#pragma once

#include "ModulePanel.h"
#include "VellComboBox.h"
#include "VellSmallKnob.h"
#include "VellSwitch.h"

/** Delay mode, time, feedback, tone, ducking and ping-pong. */
class DelayModuleComponent : public juce::Component
{
public:
    explicit DelayModuleComponent (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    /* Held by reference, so the state must outlive the panel. */
    juce::AudioProcessorValueTreeState& parameters;

    VellSwitch enableSwitch { "ON" };
    VellKnob timeKnob { "TIME", false };
    VellKnob feedbackKnob { "FEEDBACK", false };
    VellComboBox modeBox { "Mode" };
    VellSmallKnob toneKnob { "TONE" };
    VellSmallKnob duckKnob { "DUCK" };
    VellSwitch pingPongSwitch { "PING PONG" };
    juce::Label headerLabel;

    /* Declared after every control, so reverse-order destruction drops these before the controls
       they were built on. */
    std::unique_ptr<ModulePanel::ComboBoxAttachment> modeAttachment;
    std::unique_ptr<ModulePanel::SliderAttachment> timeAttachment, feedbackAttachment, toneAttachment, duckAttachment;
    std::unique_ptr<ModulePanel::ButtonAttachment> pingPongAttachment, enableAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DelayModuleComponent)
};
