/*
 * Declares the master panel: an "ON" switch, a style box, saturate and width knobs and a header
 * label, with one attachment pointer per control. The parameter state is held by reference, so it
 * must outlive the panel.
 */
#pragma once

#include "ModulePanel.h"
#include "VellComboBox.h"
#include "VellKnob.h"
#include "VellSwitch.h"

/** Master style, saturation and width. */
class MasterModuleComponent : public juce::Component
{
public:
    explicit MasterModuleComponent (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState& parameters;

    VellSwitch enableSwitch { "ON" };
    VellComboBox styleBox { "Style" };
    VellKnob saturateKnob { "SATURATE", false };
    VellKnob widthKnob { "WIDTH", false };
    juce::Label headerLabel;

    /* Declared after the controls, so these attachments are destroyed before the controls they
       bind. */
    std::unique_ptr<ModulePanel::ComboBoxAttachment> styleAttachment;
    std::unique_ptr<ModulePanel::SliderAttachment> saturateAttachment, widthAttachment;
    std::unique_ptr<ModulePanel::ButtonAttachment> enableAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterModuleComponent)
};
