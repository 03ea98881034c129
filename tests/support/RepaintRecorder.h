#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvane::test
{
/** Collects the areas a top-level component (an editor without a window) is
    asked to repaint, as a window would, and paints just those areas.

    It sits in the framework's cached-image slot, which a component consults
    for every repaint of itself or of a descendant; a top-level component is
    still painted by its own paint routine, so nothing drawn changes. */
class RepaintRecorder : private juce::CachedComponentImage
{
public:
    /** Starts recording for a top-level component; the component owns the recorder. */
    static RepaintRecorder& attachTo (juce::Component& topLevel)
    {
        // Repaints of a hidden component go nowhere; a window shows its editor.
        topLevel.setVisible (true);
        auto* recorder = new RepaintRecorder (topLevel);
        topLevel.setCachedComponentImage (recorder);
        recorder->clear();
        return *recorder;
    }

    const juce::RectangleList<int>& getRegion() const noexcept { return region; }
    void clear() { region.clear(); }

    /** Paints the recorded areas into an image of the component's size, the
        way a window's repaint does, and clears the record. */
    void paintRecordedArea (juce::Image& target)
    {
        auto area = region;
        area.clipTo (component.getLocalBounds());
        clear();

        if (area.isEmpty())
            return;

        juce::LowLevelGraphicsSoftwareRenderer context (target, {}, area);
        juce::Graphics g (context);
        component.paintEntireComponent (g, true);
    }

private:
    explicit RepaintRecorder (juce::Component& topLevel)
        : component (topLevel)
    {
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        region.add (component.getLocalBounds());
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        region.add (area);
        return true;
    }
    void releaseResources() override {}

    juce::Component& component;
    juce::RectangleList<int> region;
};

/** Fires the running timers of a component tree that are due in the given
    33 ms tick (a 66 ms timer every other tick), in tree order, as the message
    loop would within that period. Timers held as a private base are out of
    reach here and are fired by their caller. */
inline void fireTimersDueInTick (juce::Component& root, int tickIndex)
{
    constexpr int tickMs = 33;

    if (auto* timer = dynamic_cast<juce::Timer*> (&root); timer != nullptr && timer->isTimerRunning())
        if (tickIndex % juce::jmax (1, timer->getTimerInterval() / tickMs) == 0)
            timer->timerCallback();

    for (auto* child : root.getChildren())
        fireTimersDueInTick (*child, tickIndex);
}
} // namespace orvane::test
