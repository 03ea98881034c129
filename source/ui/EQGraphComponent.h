#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** An illustrative response curve of the four EQ band gains on a
    20 Hz to 20 kHz logarithmic axis, +-12 dB filling 0.4 of the height. */
class EQGraphComponent : public juce::Component
{
public:
    EQGraphComponent();

    /** Gains in decibels; repaints when any of them changed. */
    void setBandGains (float low, float mid, float high, float presence);

    void paint (juce::Graphics&) override;

    /** The 201-point curve over an area, 0 dB on its middle line. */
    juce::Path buildResponsePath (juce::Rectangle<float> area) const;

    /** The curve's summed gain in decibels at a frequency. */
    float responseAt (float frequencyHz) const noexcept;

    float getLowGain() const noexcept { return lowGain; }
    float getMidGain() const noexcept { return midGain; }
    float getHighGain() const noexcept { return highGain; }
    float getPresenceGain() const noexcept { return presenceGain; }

private:
    float lowGain = 0.0f;
    float midGain = 0.0f;
    float highGain = 0.0f;
    float presenceGain = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQGraphComponent)
};
