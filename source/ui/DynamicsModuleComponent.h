/*
 * Declares the dynamics panel: four knobs, an on switch and a header, plus one attachment slot per
 * control, declared after the controls so they are torn down first.
 */
#pragma once

#include "ModulePanel.h"
#include "VellSmallKnob.h"
#include "VellSwitch.h"

/** Compressor threshold, ratio, attack and release. */
class DynamicsModuleComponent : public juce::Component
{
public:
    explicit DynamicsModuleComponent (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    /* Held by reference; the state must outlive this panel. */
    juce::AudioProcessorValueTreeState& parameters;

    VellSwitch enableSwitch { "ON" };
    VellKnob thresholdKnob { "THRESHOLD", false };
    VellKnob ratioKnob { "RATIO", false };
    VellSmallKnob attackKnob { "ATTACK" };
    VellSmallKnob releaseKnob { "RELEASE" };
    juce::Label headerLabel;

    std::unique_ptr<ModulePanel::SliderAttachment> thresholdAttachment, ratioAttachment, attackAttachment, releaseAttachment;
    std::unique_ptr<ModulePanel::ButtonAttachment> enableAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynamicsModuleComponent)
};
