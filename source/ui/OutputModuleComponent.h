#pragma once

#include "LevelMeterComponent.h"
#include "ModulePanel.h"
#include "VellKnob.h"
#include "VellSwitch.h"

/** Input and output meters, output gain with its readout, and the limiter switch.
    The editor's timer feeds the two meters. */
class OutputModuleComponent : public juce::Component
{
public:
    explicit OutputModuleComponent (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Shows the gain knob's value as text, e.g. "-3.2 dB". */
    void updateGainReadout();

    /** Puts the current theme's colours back on the labels this panel colours itself. */
    void refreshThemeColours();

private:
    juce::AudioProcessorValueTreeState& parameters;

public:
    LevelMeterComponent inputMeter;
    LevelMeterComponent outputMeter;
    VellKnob gainKnob { "GAIN", false };
    VellSwitch limiterSwitch { "LIMITER" };
    juce::Label headerLabel;
    juce::Label gainReadout;

private:
    std::unique_ptr<ModulePanel::SliderAttachment> gainAttachment;
    std::unique_ptr<ModulePanel::ButtonAttachment> limiterAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputModuleComponent)
};
