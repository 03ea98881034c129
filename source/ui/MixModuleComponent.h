/*
 * Declares the mix panel: a large wet knob, small dry, harmony and space knobs, a kill-dry switch
 * and a header. One attachment per control is declared after the controls, so the attachments are
 * destroyed first and the panel's parameter state must outlive it.
 */
#pragma once

#include "ModulePanel.h"
#include "VellSmallKnob.h"
#include "VellSwitch.h"

/** Wet and dry levels, the harmony and space sends and the kill-dry switch. */
class MixModuleComponent : public juce::Component
{
public:
    explicit MixModuleComponent (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState& parameters;

    VellKnob wetKnob { "WET", false };
    VellSmallKnob dryKnob { "DRY" };
    VellSmallKnob harmonyKnob { "HARM" };
    VellSmallKnob spaceKnob { "SPACE" };
    VellSwitch killDrySwitch { "KILL DRY" };
    juce::Label headerLabel;

    std::unique_ptr<ModulePanel::SliderAttachment> wetAttachment, dryAttachment, harmonyAttachment, spaceAttachment;
    std::unique_ptr<ModulePanel::ButtonAttachment> killDryAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixModuleComponent)
};
