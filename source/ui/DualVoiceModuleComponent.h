/*
 * Declares the dual voice panel with its four knobs, on switch and header, and one attachment slot
 * per control; the controls come before the attachments, so the attachments are destroyed first.
 */
#pragma once

#include "ModulePanel.h"
#include "VellSmallKnob.h"
#include "VellSwitch.h"

/** Doubler detune, width, drift and delay. */
class DualVoiceModuleComponent : public juce::Component
{
public:
    explicit DualVoiceModuleComponent (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    /* Held by reference, so the state must outlive this panel. */
    juce::AudioProcessorValueTreeState& parameters;

    VellSwitch enableSwitch { "ON" };
    VellKnob detuneKnob { "DETUNE", false };
    VellKnob widthKnob { "WIDTH", false };
    VellSmallKnob driftKnob { "DRIFT" };
    VellSmallKnob delayKnob { "DELAY" };
    juce::Label headerLabel;

    std::unique_ptr<ModulePanel::SliderAttachment> detuneAttachment, widthAttachment, driftAttachment, delayAttachment;
    std::unique_ptr<ModulePanel::ButtonAttachment> enableAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DualVoiceModuleComponent)
};
