/*
 * Tests for randomiseScene. Each test builds a fresh ProcessorHarness, randomises the scene, then
 * reads parameters back through harness.get. The checks cover four things: the bounds on sphere
 * coordinates and effect settings, the delay mode landing on 0, 1 or 4 and taking that mode's
 * MacroPresets row, parameters outside the written set and the sphere range staying untouched, and
 * exactly one silent block afterwards.
 */
#include "support/AudioTestHelpers.h"
#include "support/ProcessorHarness.h"

#include "engine/MacroPresets.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Runs one block of noise at 0.5 amplitude and reports whether both channels peak at exactly zero.
// Each call processes a block, so successive calls advance the processor.
bool nextBlockIsSilent (ProcessorHarness& harness)
{
    const auto out = harness.run (TestSignals::noise (harness.blockSize, 0.5f));
    return TestMeasures::peak (out.first) == 0.0 && TestMeasures::peak (out.second) == 0.0;
}
} // namespace

TEST (Randomise, SpheresAndEffectSettingsStayWithinTheirBounds)
{
    // Two hundred fresh harnesses give many independent draws, so a bound that is rarely broken
    // still has a good chance of being caught.
    for (int run = 0; run < 200; ++run)
    {
        ProcessorHarness harness;
        harness.processor.randomiseScene();

        for (int point = 0; point < 7; ++point)
        {
            for (int axis = 0; axis < 3; ++axis)
            {
                // Relies on each point's X, Y and Z being consecutive indices, so sphereX (point)
                // + axis selects the axis.
                const auto* id = ParamID::id (static_cast<ParamID::Index> (ParamID::sphereX (point) + axis));
                const auto value = harness.get (id);

                // Point 1's X is held in [0, 0.4] and point 2's X in [0.6, 1]; every other
                // coordinate must stay in [0.15, 0.85].
                if (axis == 0 && point == 1)
                {
                    EXPECT_GE (value, 0.0f) << id;
                    EXPECT_LE (value, 0.4f) << id;
                }
                else if (axis == 0 && point == 2)
                {
                    EXPECT_GE (value, 0.6f) << id;
                    EXPECT_LE (value, 1.0f) << id;
                }
                else
                {
                    EXPECT_GE (value, 0.15f) << id;
                    EXPECT_LE (value, 0.85f) << id;
                }
            }
        }

        const std::vector<std::tuple<const char*, float, float>> bounds {
            { "space.shimmer", 0.0f, 0.5f },
            { "space.modDepth", 0.1f, 0.4f },
            { "delay.width", 0.4f, 0.9f },
            { "dual.detune", 0.0f, 20.0f },
            { "dual.width", 0.4f, 0.95f },
            { "dual.drift", 0.0f, 0.45f },
            { "harmony.spread", 0.4f, 0.9f },
            { "harmony.humanize", 0.15f, 0.5f },
            { "harmony.formant", 0.3f, 0.7f },
        };

        // Each parameter snaps to its step, which may land on the bound itself.
        for (const auto& [id, low, high] : bounds)
        {
            EXPECT_GE (harness.get (id), low - 1.0e-5f) << id;
            EXPECT_LE (harness.get (id), high + 1.0e-5f) << id;
        }
    }
}

TEST (Randomise, TheDelayEndsInOneOfThreeModesAndFollowsIt)
{
    std::set<int> modesSeen;

    for (int run = 0; run < 120; ++run)
    {
        ProcessorHarness harness;

        // Every other run, the processor already sits in a mode the randomiser may pick.
        const bool modeAlreadySet = run % 2 == 1;
        if (modeAlreadySet)
        {
            // Going to mode 1 and back leaves mode 0. Setting delay.time afterwards leaves 900,
            // which survives only if the mode does not change again.
            harness.set ("delay.mode", 1.0f);
            harness.set ("delay.mode", 0.0f);
            harness.set ("delay.time", 900.0f);
        }

        const auto modeBefore = harness.get ("delay.mode");
        harness.processor.randomiseScene();

        const auto mode = static_cast<int> (harness.get ("delay.mode"));
        modesSeen.insert (mode);
        ASSERT_TRUE (mode == 0 || mode == 1 || mode == 4) << mode;

        // The table row is expected whenever the run started from defaults or the draw changed the
        // mode. A run that started at 0 and drew 0 again keeps its own values.
        const bool listenerActed = ! modeAlreadySet || static_cast<float> (mode) != modeBefore;
        // The mode value indexes delayModeTable directly, so mode 4 needs a table of at least five
        // rows.
        const auto row = MacroPresets::delayModeTable[static_cast<size_t> (mode)];

        if (listenerActed)
        {
            EXPECT_NEAR (harness.get ("delay.time"), row.time, 1.0e-3f);
            EXPECT_NEAR (harness.get ("delay.feedback"), row.feedback, 1.0e-6f);
            EXPECT_NEAR (harness.get ("delay.tone"), row.tone, 1.0e-6f);
            EXPECT_NEAR (harness.get ("delay.ducking"), row.ducking, 1.0e-6f);
            // A nonzero pingPong entry in the row maps to 1, zero maps to 0.
            EXPECT_EQ (harness.get ("delay.pingPong"), row.pingPong != 0 ? 1.0f : 0.0f);
        }
        else
        {
            // A draw at the top of its range can land a float step above it once snapped.
            constexpr float step = 1.0e-6f;
            EXPECT_LE (harness.get ("delay.feedback"), 0.475f + step);
            EXPECT_GE (harness.get ("delay.tone"), 0.3f - step);
            EXPECT_LE (harness.get ("delay.tone"), 0.8f + step);
            // With no mode change, the 900 set earlier must still be there.
            EXPECT_NEAR (harness.get ("delay.time"), 900.0f, 1.0e-3f);
        }
    }

    // Across 120 runs, each of the three modes must appear at least once.
    EXPECT_EQ (modesSeen, (std::set<int> { 0, 1, 4 }));
}

TEST (Randomise, LeavesEverythingElseAlone)
{
    ProcessorHarness harness;
    harness.set ("filter.cutoff", 2500.0f);
    harness.set ("harmony.key", 7.0f);
    harness.set ("mix.wet", 0.42f);
    harness.set ("delay.mode", 4.0f);

    std::vector<float> before;
    // Snapshots every parameter by index before randomising, for exact comparison afterwards.
    for (int i = 0; i < ParamID::count; ++i)
        before.push_back (harness.get (ParamID::id (static_cast<ParamID::Index> (i))));

    harness.processor.randomiseScene();

    const std::set<int> written { ParamID::spaceShimmer, ParamID::spaceModDepth, ParamID::delayFeedback, ParamID::delayTone, ParamID::delayWidth, ParamID::dualDetune, ParamID::dualWidth, ParamID::dualDrift, ParamID::harmonySpread, ParamID::harmonyHumanize, ParamID::harmonyFormant, ParamID::delayMode, ParamID::delayTime, ParamID::delayDucking, ParamID::delayPingPong };

    for (int i = 0; i < ParamID::count; ++i)
    {
        const auto* id = ParamID::id (static_cast<ParamID::Index> (i));
        // Sphere coordinates span dryX through coreZ inclusive and are randomised, so they are
        // excluded.
        const bool isSphere = i >= ParamID::dryX && i <= ParamID::coreZ;

        if (written.count (i) == 0 && ! isSphere)
        {
            EXPECT_EQ (harness.get (id), before[static_cast<size_t> (i)]) << id;
        }
    }
}

TEST (Randomise, SilencesOneBlock)
{
    ProcessorHarness harness;
    harness.makeDryRig();
    ASSERT_FALSE (nextBlockIsSilent (harness));

    harness.processor.randomiseScene();
    // The dry rig is applied again after randomising, so the new random settings do not decide
    // whether the block is silent.
    harness.makeDryRig();
    EXPECT_TRUE (nextBlockIsSilent (harness));
    // The block after the silent one carries signal again, so the mute lasts exactly one block.
    EXPECT_FALSE (nextBlockIsSilent (harness));
}
