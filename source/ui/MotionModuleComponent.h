#pragma once

#include "ModulePanel.h"
#include "VellComboBox.h"
#include "VellKnob.h"
#include "VellSwitch.h"
#include "WaveScopeComponent.h"

/** Motion modulator: type, rate and depth, with the wave scope. */
class MotionModuleComponent : public juce::Component
{
public:
    explicit MotionModuleComponent (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The scope that shows the motion LFO; the editor feeds it. */
    WaveScopeComponent& getScope() noexcept { return scope; }

private:
    juce::AudioProcessorValueTreeState& parameters;

    VellSwitch enableSwitch { "ON" };
    VellComboBox typeBox { "Type" };
    VellKnob rateKnob { "RATE", false };
    VellKnob depthKnob { "DEPTH", false };
    WaveScopeComponent scope;
    juce::Label headerLabel;

    std::unique_ptr<ModulePanel::ComboBoxAttachment> typeAttachment;
    std::unique_ptr<ModulePanel::SliderAttachment> rateAttachment, depthAttachment;
    std::unique_ptr<ModulePanel::ButtonAttachment> enableAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MotionModuleComponent)
};
