/*
 * Declares the filter panel's controls and attachment slots; the type box, four knobs and two
 * switches are members, so they live exactly as long as the panel.
 */
#pragma once

#include "ModulePanel.h"
#include "VellComboBox.h"
#include "VellSmallKnob.h"
#include "VellSwitch.h"

/** Multimode filter: type, cutoff, resonance, drive, envelope amount and series routing. */
class FilterModuleComponent : public juce::Component
{
public:
    explicit FilterModuleComponent (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    /* Held by reference; the state must outlive this panel. */
    juce::AudioProcessorValueTreeState& parameters;

    VellComboBox typeBox { "Filter Type" };
    VellKnob cutoffKnob { "CUTOFF", false };
    VellKnob resonanceKnob { "RESONANCE", false };
    VellSmallKnob driveKnob { "DRIVE" };
    VellSmallKnob envKnob { "ENV" };
    VellSwitch seriesSwitch { "SERIES" };
    VellSwitch enableSwitch { "ON" };
    juce::Label headerLabel;

    /* The attachments come after every control, so reverse destruction removes them before the
       controls. */
    std::unique_ptr<ModulePanel::ComboBoxAttachment> typeAttachment;
    std::unique_ptr<ModulePanel::SliderAttachment> cutoffAttachment, resonanceAttachment, driveAttachment, envAttachment;
    std::unique_ptr<ModulePanel::ButtonAttachment> seriesAttachment, enableAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterModuleComponent)
};
