#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** A trace of the last 512 values written into its ring, oldest at the left.
    Its own 33 ms timer repaints it when values written since have changed the trace.

    Message thread only: a writer on another thread hands its values over
    first and pushes them from the message thread. */
class WaveScopeComponent : public juce::Component,
                           public juce::Timer
{
public:
    static constexpr int ringSize = 512;

    WaveScopeComponent();
    ~WaveScopeComponent() override;

    /** Stores one value (expected in -1..1) at the write position and moves on.
        Non-finite values are stored as 0. */
    void pushSample (float value) noexcept;

    void paint (juce::Graphics&) override;
    void timerCallback() override;

    float getSample (int indexFromOldest) const noexcept;

private:
    std::array<float, ringSize> samples {};
    int writeIndex = 0;

    // How many of the newest values are equal; a run as long as the ring is a flat line.
    int sameValueRun = ringSize;
    bool traceChanged = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveScopeComponent)
};
