#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** A two-bar peak meter from -60 to 0 dB with a held peak line per channel.
    Fed every 33 ms by the editor; decays on its own timer, which repaints
    whenever the bars show something new.

    Message thread only. */
class LevelMeterComponent : public juce::Component,
                            public juce::Timer
{
public:
    /** Levels above this (+24 dB) are treated as faults of the feed, not music. */
    static constexpr float maximumLevel = 16.0f;

    LevelMeterComponent();
    ~LevelMeterComponent() override;

    void setLabel (const juce::String& text);

    /** Raises the displayed levels (linear gain) and restarts a peak's hold
        when it is exceeded. Non-finite values count as silence. */
    void setLevels (float left, float right);

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    const juce::String& getLabel() const noexcept { return label; }
    float getLevelLeft() const noexcept { return levelLeft; }
    float getLevelRight() const noexcept { return levelRight; }
    float getPeakLeft() const noexcept { return peakLeft; }
    float getPeakRight() const noexcept { return peakRight; }

    static constexpr int peakHoldTicks = 60;
    static constexpr float decayPerTick = 0.92f;

private:
    /** What the bars show: per channel the fill position, whether it is hot, and
        the peak line's position (-1 when there is none). */
    using BarsShown = std::array<float, 6>;
    BarsShown barsShown() const noexcept;

    void paintBar (juce::Graphics&, float x, float top, float barWidth, float barHeight, float level, float peak) const;

    juce::String label;
    float levelLeft = 0.0f;
    float levelRight = 0.0f;
    float peakLeft = 0.0f;
    float peakRight = 0.0f;
    float holdLeft = 0.0f;
    float holdRight = 0.0f;
    BarsShown lastBarsShown = barsShown();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelMeterComponent)
};
