/*
 * Declares the harmony panel's four boxes, four knobs, on switch and header, and one attachment
 * slot per control; the slots are declared after the controls, so they are destroyed first.
 */
#pragma once

#include "ModulePanel.h"
#include "VellComboBox.h"
#include "VellSmallKnob.h"
#include "VellSwitch.h"

/** Harmony voices: key, scale, the two voices' intervals and levels, spread and humanise. */
class HarmonyModuleComponent : public juce::Component
{
public:
    explicit HarmonyModuleComponent (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    /* Held by reference; the state must outlive this panel. */
    juce::AudioProcessorValueTreeState& parameters;

    VellSwitch enableSwitch { "ON" };
    VellComboBox keyBox { "Key" };
    VellComboBox scaleBox { "Scale" };
    VellComboBox voiceABox { "Voice A" };
    VellComboBox voiceBBox { "Voice B" };
    /* The level knobs use the larger knob type, and spread and humanise use the small one. */
    VellKnob voiceALevelKnob { "VOL A", false };
    VellKnob voiceBLevelKnob { "VOL B", false };
    VellSmallKnob spreadKnob { "SPREAD" };
    VellSmallKnob humanizeKnob { "HUMAN" };
    juce::Label headerLabel;

    std::unique_ptr<ModulePanel::ComboBoxAttachment> keyAttachment, scaleAttachment, voiceAAttachment, voiceBAttachment;
    std::unique_ptr<ModulePanel::SliderAttachment> voiceALevelAttachment, voiceBLevelAttachment, spreadAttachment, humanizeAttachment;
    std::unique_ptr<ModulePanel::ButtonAttachment> enableAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarmonyModuleComponent)
};
