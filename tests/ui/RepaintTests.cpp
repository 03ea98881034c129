/*
 * Checks that the editor at rest, the level meter, the wave scope and the EQ graph each ask for
 * repaints only where and when what they show changes. Each test attaches a RepaintRecorder to one
 * component, drives its timer callbacks by explicit calls instead of waiting on the message loop,
 * and reads the recorded dirty region between ticks. repaintedAnything both reads and clears that
 * region, so each check covers only the ticks since the previous one.
 */
#include "engine/OrvaneProcessor.h"
#include "engine/ParameterIds.h"
#include "support/ComponentSearch.h"
#include "support/RepaintRecorder.h"
#include "support/ScopedTemporaryHome.h"
#include "ui/EQGraphComponent.h"
#include "ui/EQModuleComponent.h"
#include "ui/LevelMeterComponent.h"
#include "ui/OrvaneEditor.h"
#include "ui/TopBarComponent.h"
#include "ui/VellspaceComponent.h"
#include "ui/WaveScopeComponent.h"

#include <gtest/gtest.h>

using orvane::test::RepaintRecorder;

namespace
{
// Reports whether any region was recorded since the last clear, then clears it, so back-to-back
// calls never count the same repaint twice.
bool repaintedAnything (RepaintRecorder& recorder)
{
    const auto any = ! recorder.getRegion().isEmpty();
    recorder.clear();
    return any;
}
} // namespace

TEST (EditorAtRest, RepaintsTheSphereFieldAndThePulsingButtonOnly)
{
    orvane::test::ScopedTemporaryHome home;
    OrvaneProcessor processor;
    std::unique_ptr<OrvaneEditor> editor (dynamic_cast<OrvaneEditor*> (processor.createEditor()));
    auto* field = orvane::test::findComponent<VellspaceComponent> (*editor);
    auto* topBar = orvane::test::findComponent<TopBarComponent> (*editor, false);
    ASSERT_NE (field, nullptr);
    ASSERT_NE (topBar, nullptr);

    auto& recorder = RepaintRecorder::attachTo (*editor);
    // The tick index is captured by value and advanced on every call, so fireTimersDueInTick sees
    // 0, 1, 2 and so on; the field's own timer is then called directly, so its animation steps
    // once per tick.
    auto tick = [&, index = 0]() mutable
    {
        orvane::test::fireTimersDueInTick (*editor, index++);
        field->timerCallback();
    };

    // No audio, nothing touched: past the opening frames only the field's animation
    // and the randomiser's pulse move.
    for (int i = 0; i < 10; ++i)
        tick();

    for (int i = 0; i < 30; ++i)
    {
        recorder.clear();
        tick();

        // Clipping to the editor's bounds drops any part of a request that reaches outside the
        // editor, which could not show anyway.
        auto region = recorder.getRegion();
        region.clipTo (editor->getLocalBounds());
        EXPECT_TRUE (region.containsRectangle (field->getBounds())) << "tick " << i << ": the stars twinkle all over the field";

        // The whole top bar is allowed because the pulsing randomiser button sits inside it;
        // whatever remains after both subtractions is a stray repaint.
        region.subtract (field->getBounds());
        region.subtract (topBar->getBounds());
        EXPECT_TRUE (region.isEmpty()) << "tick " << i << ": repainted beyond the field and the top bar, at "
                                       << region.getBounds().toString();
    }
}

TEST (LevelMeterRepaint, FollowsTheBarsAndLeavesAHeldPeakOverSilenceAlone)
{
    LevelMeterComponent meter;
    meter.setSize (30, 200);
    auto& recorder = RepaintRecorder::attachTo (meter);

    meter.timerCallback();
    // No levels have been set yet, so the first tick must find nothing to draw.
    EXPECT_FALSE (repaintedAnything (recorder)) << "a silent meter shows nothing new";

    // -54 dB: a short bar under a peak line. The bar falls below -60 dB within ten ticks,
    // while the peak holds for sixty.
    meter.setLevels (0.002f, 0.002f);
    meter.timerCallback();
    // The first non-silent tick marks the whole meter, not just the bar's strip.
    EXPECT_EQ (recorder.getRegion().getBounds(), meter.getLocalBounds());
    recorder.clear();

    int ticksWithRepaint = 0;
    // Numbering starts at 2 because the tick above was the first with sound; a repaint after tick
    // 10 would mean the held peak line is being redrawn while nothing moves.
    for (int tick = 2; tick <= 55; ++tick)
    {
        meter.timerCallback();
        if (repaintedAnything (recorder))
        {
            ++ticksWithRepaint;
            EXPECT_LE (tick, 10) << "the bar is gone and the peak holds: nothing moves";
        }
    }
    EXPECT_GT (ticksWithRepaint, 5) << "the falling bar is drawn as it falls";

    // Once the hold ends the peak line falls, and then disappears.
    bool peakFell = false;
    for (int tick = 56; tick <= 100; ++tick)
    {
        meter.timerCallback();
        // repaintedAnything comes first in the expression so the recorder is cleared on every
        // tick, even after peakFell is already true.
        peakFell = repaintedAnything (recorder) || peakFell;
    }
    EXPECT_TRUE (peakFell);

    for (int tick = 0; tick < 10; ++tick)
    {
        meter.timerCallback();
        EXPECT_FALSE (repaintedAnything (recorder)) << "silent again";
    }

    // Full scale on the left channel alone, with the right silent, must still trigger a repaint.
    meter.setLevels (1.0f, 0.0f);
    meter.timerCallback();
    EXPECT_TRUE (repaintedAnything (recorder));
}

TEST (WaveScopeRepaint, FollowsTheTraceOnly)
{
    WaveScopeComponent scope;
    scope.setSize (256, 40);
    auto& recorder = RepaintRecorder::attachTo (scope);

    scope.timerCallback();
    EXPECT_FALSE (repaintedAnything (recorder)) << "nothing written";

    scope.pushSample (0.0f);
    scope.timerCallback();
    EXPECT_FALSE (repaintedAnything (recorder)) << "a flat line fed its own value stays the same line";

    scope.pushSample (0.5f);
    scope.timerCallback();
    // The jump from 0 to 0.5 marks the whole scope.
    EXPECT_EQ (recorder.getRegion().getBounds(), scope.getLocalBounds());
    recorder.clear();

    // The step moves left with every value until it leaves the ring.
    for (int i = 1; i < WaveScopeComponent::ringSize; ++i)
    {
        // Each zero pushed shifts the single 0.5 value one slot toward the oldest end; after
        // ringSize - 1 pushes it sits in the oldest slot, and the push below drops it.
        scope.pushSample (0.0f);
        scope.timerCallback();
        ASSERT_TRUE (repaintedAnything (recorder)) << "value " << i;
    }

    scope.pushSample (0.0f);
    scope.timerCallback();
    EXPECT_TRUE (repaintedAnything (recorder)) << "the last of the step leaves the ring";

    scope.pushSample (0.0f);
    scope.timerCallback();
    EXPECT_FALSE (repaintedAnything (recorder)) << "flat again";

    // Several values between two ticks make one repaint.
    scope.pushSample (0.25f);
    scope.pushSample (0.0f);
    scope.timerCallback();
    scope.timerCallback();
    // Two values pushed before one tick produce a single rectangle, and the second call, with
    // nothing new pushed, is expected to add none.
    EXPECT_EQ (recorder.getRegion().getNumRectangles(), 1);
}

TEST (EQGraphRepaint, FollowsTheGainsOnly)
{
    orvane::test::ScopedTemporaryHome home;
    OrvaneProcessor processor;
    EQModuleComponent panel (processor.apvts);
    panel.setSize (175, 497);
    auto* graph = orvane::test::findComponent<EQGraphComponent> (panel);
    ASSERT_NE (graph, nullptr);
    auto& recorder = RepaintRecorder::attachTo (*graph);

    // The panel polls the gains every 66 ms.
    static_cast<juce::Timer&> (panel).timerCallback();
    EXPECT_FALSE (repaintedAnything (recorder)) << "unchanged gains";

    // Normalised 0.75 on the mid gain is expected to reach the graph as +6 dB.
    processor.apvts.getParameter (ParamID::id (ParamID::eqMidGain))->setValueNotifyingHost (0.75f);
    static_cast<juce::Timer&> (panel).timerCallback();
    EXPECT_TRUE (repaintedAnything (recorder));
    EXPECT_FLOAT_EQ (graph->getMidGain(), 6.0f);

    // A second poll with the same gain must not repaint, so the graph is redrawn on a change of
    // gain and not on every poll.
    static_cast<juce::Timer&> (panel).timerCallback();
    EXPECT_FALSE (repaintedAnything (recorder));
}
