#pragma once

#include "EQGraphComponent.h"
#include "ModulePanel.h"
#include "VellComboBox.h"
#include "VellKnob.h"
#include "VellSwitch.h"

#include <array>
#include <atomic>

/** Equaliser preset and band gains, with the response graph. The graph polls
    the four band gains every 66 ms, so gains set by the presets show too. */
class EQModuleComponent : public juce::Component,
                          public juce::Timer
{
public:
    explicit EQModuleComponent (juce::AudioProcessorValueTreeState& state);
    ~EQModuleComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void timerCallback() override;

    juce::AudioProcessorValueTreeState& parameters;

    VellSwitch enableSwitch { "ON" };
    VellComboBox presetBox { "EQ Preset" };
    EQGraphComponent graph;
    VellKnob lowKnob { "LOW", false };
    VellKnob midKnob { "MID", false };
    VellKnob highKnob { "HIGH", false };
    juce::Label headerLabel;

    std::unique_ptr<ModulePanel::ComboBoxAttachment> presetAttachment;
    std::unique_ptr<ModulePanel::SliderAttachment> lowAttachment, midAttachment, highAttachment;
    std::unique_ptr<ModulePanel::ButtonAttachment> enableAttachment;

    // Low, mid, high and presence gains in dB; looked up once, read on every tick.
    std::array<std::atomic<float>*, 4> bandGains {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQModuleComponent)
};
