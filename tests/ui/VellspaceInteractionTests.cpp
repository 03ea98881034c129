/*
 * Drives VellspaceComponent, a field of seven spheres bound to the processor's parameter tree, by
 * calling its mouse, timer and menu handlers directly. A fixture builds a real OrvaneProcessor and
 * a 610 x 481 field and sets parameters through the tree. It calls timerCallback by hand wherever
 * the field must read them again, since the shown tests see sphere positions, fades, sway and
 * shimmer emission change on ticks. Tests compare parameter values, sphere state and screen
 * positions with values worked out from the field's mapping: a 1 px inset, x across the inner
 * width, and y from 5 % below the top to 10 % above the bottom. HostRecorder checks what a
 * double-click reports to the host.
 */
#include "engine/OrvaneProcessor.h"
#include "support/MouseTestHelpers.h"
#include "ui/VellspaceComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using orvane::test::mouseEventAt;
using orvane::test::wheelDelta;

namespace
{
// Positions in the field's sphere list, also used as sphere numbers for ParamID::sphereX. A later
// entry is picked before an earlier one beneath it.
enum Sphere
{
    dry,
    voiceA,
    voiceB,
    dual,
    delay,
    shimmer,
    core
};

// Point parameters are stored in steps of 0.001.
constexpr float parameterStep = 0.001f;

// Relies on each sphere's X, Y and Z parameters being consecutive indices, so axisIndex 0, 1 and 2
// pick X, Y and Z.
ParamID::Index axis (int sphere, int axisIndex) { return static_cast<ParamID::Index> (ParamID::sphereX (sphere) + axisIndex); }

/** Counts what the host hears from the plug-in's parameters. */
struct HostRecorder : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { changedIndices.add (index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    // Begin and end both count here, so a change made without gestures leaves gestures at 0.
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestures; }

    juce::Array<int> changedIndices;
    int gestures = 0;
};
} // namespace

class VellspaceFieldTest : public ::testing::Test
{
protected:
    // The first tick makes sphere positions reflect the tree before any test runs.
    VellspaceFieldTest()
    {
        field.setSize (610, 481);
        field.timerCallback();
    }

    // Takes a plain value, converts it to the parameter's 0 to 1 range and notifies the host, as
    // an automation change would.
    void set (ParamID::Index index, float plainValue)
    {
        auto* parameter = processor.apvts.getParameter (ParamID::id (index));
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    // Reads the plain value straight from the raw atomic, without waiting for a tick.
    float get (ParamID::Index index) const { return processor.apvts.getRawParameterValue (ParamID::id (index))->load(); }

    void placeSphere (int sphere, float x, float y, float z)
    {
        set (axis (sphere, 0), x);
        set (axis (sphere, 1), y);
        set (axis (sphere, 2), z);
        // Ticks once so the spheres move to the new values before anything is measured.
        field.timerCallback();
    }

    const SpherePoint& sphereAt (int index) const { return field.getSpheres()[(size_t) index]; }
    juce::Point<float> centreOf (int index) const { return field.sphereToScreen (sphereAt (index)); }

    // Remembers the press so later drags report it as their mouse-down position, as a real drag
    // would.
    void press (juce::Point<float> position, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        pressPosition = position;
        field.mouseDown (mouseEventAt (field, position, mods, position));
    }

    void dragTo (juce::Point<float> position, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        field.mouseDrag (mouseEventAt (field, position, mods, pressPosition));
    }

    void wheel (juce::Point<float> position, float deltaY)
    {
        field.mouseWheelMove (mouseEventAt (field, position, {}, position), wheelDelta (deltaY));
    }

    void doubleClick (juce::Point<float> position)
    {
        field.mouseDoubleClick (mouseEventAt (field, position, juce::ModifierKeys::leftButtonModifier, position, 2));
    }

    OrvaneProcessor processor;
    VellspaceComponent field { processor.apvts };
    juce::Point<float> pressPosition;

    // Inner area of a 610 x 481 field.
    const float innerWidth = 608.0f;
    const float innerHeight = 479.0f;
};

TEST_F (VellspaceFieldTest, FirstTickShowsTheParameterDefaults)
{
    // Default x, y and z of each sphere, in enum order.
    const float expected[7][3] = { { 0.5f, 0.15f, 0.5f }, { 0.22f, 0.55f, 0.5f }, { 0.78f, 0.55f, 0.5f }, { 0.5f, 0.35f, 0.5f }, { 0.68f, 0.72f, 0.5f }, { 0.32f, 0.82f, 0.5f }, { 0.5f, 0.5f, 0.5f } };

    for (int i = 0; i < 7; ++i)
    {
        EXPECT_NEAR (sphereAt (i).x, expected[i][0], 1.0e-6f) << sphereAt (i).caption;
        EXPECT_NEAR (sphereAt (i).y, expected[i][1], 1.0e-6f) << sphereAt (i).caption;
        EXPECT_NEAR (sphereAt (i).z, expected[i][2], 1.0e-6f) << sphereAt (i).caption;
    }

    // y = 1 lies 5 % of the inner height below the top, y = 0 lies 10 % above the bottom.
    EXPECT_FLOAT_EQ (centreOf (core).x, 1.0f + 0.5f * innerWidth);
    // CORE's y of 0.5 maps to 1 + 0.05 * 479 + 0.5 * 0.85 * 479 = 228.525.
    EXPECT_FLOAT_EQ (centreOf (core).y, 1.0f + 0.05f * innerHeight + 0.5f * 0.85f * innerHeight);
}

TEST_F (VellspaceFieldTest, PressPicksTheTopmostActiveSphereWithinReach)
{
    // DELAY right on top of SHIMMER: the later one in the list wins.
    placeSphere (delay, 0.32f, 0.82f, 0.5f);
    press (centreOf (shimmer));
    EXPECT_EQ (field.getSelectedIndex(), (int) shimmer);
    EXPECT_TRUE (sphereAt (shimmer).selected);
    EXPECT_FALSE (sphereAt (delay).selected);

    // With SHIMMER's module off, the press falls through to DELAY beneath it.
    set (ParamID::spaceEnabled, 0.0f);
    field.timerCallback();
    press (centreOf (shimmer));
    EXPECT_EQ (field.getSelectedIndex(), (int) delay);

    // The reach is the table radius + 6 px, strictly; z does not enlarge it.
    const auto reach = sphereAt (dual).radius + 6.0f;
    // 0.1 px inside the reach still hits DUAL.
    press (centreOf (dual) + juce::Point<float> (reach - 0.1f, 0.0f));
    EXPECT_EQ (field.getSelectedIndex(), (int) dual);

    // Exactly at the reach misses. A miss, even with the right button, clears the selection.
    press (centreOf (dual) + juce::Point<float> (reach, 0.0f), juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (field.getSelectedIndex(), -1);
    for (const auto& sphere : field.getSpheres())
        EXPECT_FALSE (sphere.selected) << sphere.caption;
}

// dx and dy are in inner widths and heights. Screen y grows downwards, so a negative dy raises the
// y parameter.
struct DragCase
{
    const char* name;
    float startX, startY;
    float dxInWidths, dyInHeights;
    bool fine;
    float expectedX, expectedY;
};

class VellspaceDragTest : public VellspaceFieldTest, public ::testing::WithParamInterface<DragCase>
{
};

TEST_P (VellspaceDragTest, MovesTheSphereParametersByTheMouseDistance)
{
    const auto& c = GetParam();
    placeSphere (dual, c.startX, c.startY, 0.5f);

    // Shift selects fine mode, which moves the sphere by 0.15 of the mouse distance.
    const auto mods = c.fine ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier)
                             : juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto start = centreOf (dual);
    press (start, mods);
    // For example, FineHalfHeightUpwards gives 0.35 + 0.15 * 0.5 = 0.425, and BelowTheFloorClamps
    // holds 0.35 - 1 at 0.
    dragTo (start + juce::Point<float> (c.dxInWidths * innerWidth, c.dyInHeights * innerHeight), mods);

    EXPECT_NEAR (get (ParamID::dualX), c.expectedX, parameterStep);
    EXPECT_NEAR (get (ParamID::dualY), c.expectedY, parameterStep);
    EXPECT_NEAR (get (ParamID::dualZ), 0.5f, 1.0e-6f);
    // A dragged sphere glows at 0.8.
    EXPECT_FLOAT_EQ (sphereAt (dual).glow, 0.8f);

    // Nothing else moved.
    EXPECT_NEAR (get (ParamID::dryX), 0.5f, 1.0e-6f);
    EXPECT_NEAR (get (ParamID::coreY), 0.5f, 1.0e-6f);
}

// Each case's name becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P (Drags,
                          VellspaceDragTest,
                          ::testing::Values (DragCase { "FullWidthRightStopsAtTheEdge", 0.9f, 0.35f, 1.0f, 0.0f, false, 1.0f, 0.35f },
                                             DragCase { "FineFullWidth", 0.5f, 0.35f, 1.0f, 0.0f, true, 0.65f, 0.35f },
                                             DragCase { "FineHalfHeightUpwards", 0.5f, 0.35f, 0.0f, -0.5f, true, 0.5f, 0.425f },
                                             DragCase { "UpAndLeft", 0.5f, 0.35f, -0.25f, -0.25f, false, 0.25f, 0.6f },
                                             DragCase { "BelowTheFloorClamps", 0.5f, 0.35f, 0.0f, 1.0f, false, 0.5f, 0.0f }),
                          [] (const ::testing::TestParamInfo<DragCase>& caseInfo)
                          { return std::string (caseInfo.param.name); });

TEST_F (VellspaceFieldTest, DragFromEmptySpaceChangesNothing)
{
    // 5 px from the left at mid-height is beyond every sphere's reach.
    press ({ 5.0f, 240.0f });
    dragTo ({ 300.0f, 100.0f });

    for (int index = ParamID::dryX; index <= ParamID::coreZ; ++index)
    {
        const auto* parameter = processor.apvts.getParameter (ParamID::id ((ParamID::Index) index));
        // Compares normalised values, so every sphere coordinate must still be at its default.
        EXPECT_FLOAT_EQ (parameter->getValue(), parameter->getDefaultValue()) << parameter->paramID;
    }

    EXPECT_EQ (field.getSelectedIndex(), -1);
    EXPECT_TRUE (field.getParticles().empty());
}

TEST_F (VellspaceFieldTest, DragOnAFieldWithoutInnerAreaIsIgnored)
{
    // After the 1 px inset on each side, each size leaves no inner width, no inner height, or
    // neither.
    for (auto size : { juce::Point<int> (2, 300), juce::Point<int> (300, 2), juce::Point<int> (0, 0) })
    {
        field.setSize (size.x, size.y);
        // The press still selects CORE, so only the drag's handling of an empty inner area is
        // under test.
        press (centreOf (core));
        ASSERT_EQ (field.getSelectedIndex(), (int) core) << size.toString();
        dragTo (centreOf (core) + juce::Point<float> (40.0f, -30.0f));
        // Returning to the press point makes the offset zero as well as the size.
        dragTo (centreOf (core)); // 0 / 0

        for (auto index : { ParamID::coreX, ParamID::coreY, ParamID::coreZ })
        {
            EXPECT_TRUE (std::isfinite (get (index))) << size.toString();
            // Coordinates stay finite and at their 0.5 default.
            EXPECT_FLOAT_EQ (get (index), 0.5f) << size.toString();
        }
    }
}

TEST_F (VellspaceFieldTest, ShiftChangedMidDragScalesOnlyTheMovementAfterIt)
{
    const auto coarse = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto fine = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    const auto start = centreOf (core);
    const auto to = [&] (float dx, float dy, juce::ModifierKeys mods)
    {
        dragTo (start + juce::Point<float> (dx, dy), mods);
        return juce::Point<float> (sphereAt (core).x, sphereAt (core).y);
    };

    press (start);
    // 120 px coarse moves x by 120 / 608, about 0.1974.
    auto expected = juce::Point<float> (0.5f + 120.0f / innerWidth, 0.5f);
    auto position = to (120.0f, 0.0f, coarse);
    EXPECT_NEAR (position.x, expected.x, 1.0e-5f);
    EXPECT_NEAR (get (ParamID::coreX), expected.x, parameterStep);
    field.timerCallback(); // ticks go on during a drag

    // Shift and one pixel more: CORE moves on by 0.15 px, not back towards the press.
    expected += { 0.15f / innerWidth, 0.0f };
    position = to (121.0f, 0.0f, fine);
    EXPECT_NEAR (position.x, expected.x, 1.0e-5f);
    EXPECT_NEAR (get (ParamID::coreX), expected.x, parameterStep);

    // A further 40 px right and 30 px up at 0.15; y rises because moving up on screen raises the
    // parameter.
    expected += { 0.15f * 40.0f / innerWidth, 0.15f * 30.0f / innerHeight };
    position = to (161.0f, -30.0f, fine);
    EXPECT_NEAR (position.x, expected.x, 1.0e-5f);
    EXPECT_NEAR (position.y, expected.y, 1.0e-5f);
    field.timerCallback();

    // Shift released: full steps again from where the sphere is, with no jump.
    expected += { 1.0f / innerWidth, 0.0f };
    position = to (162.0f, -30.0f, coarse);
    EXPECT_NEAR (position.x, expected.x, 1.0e-5f);
    EXPECT_NEAR (position.y, expected.y, 1.0e-5f);

    // From (162, -30) to (102, 10): 60 px left and 40 px down, at full scale.
    expected += { -60.0f / innerWidth, -40.0f / innerHeight };
    position = to (102.0f, 10.0f, coarse);
    EXPECT_NEAR (position.x, expected.x, 1.0e-5f);
    EXPECT_NEAR (position.y, expected.y, 1.0e-5f);
    EXPECT_NEAR (get (ParamID::coreY), expected.y, parameterStep);

    // A new press starts afresh, with Shift held from the start.
    press (centreOf (core), fine);
    // Start of the new drag. Fine mode applies to the whole distance, so a full inner width adds
    // 0.15.
    const auto pressedAt = juce::Point<float> (sphereAt (core).x, sphereAt (core).y);
    dragTo (pressPosition + juce::Point<float> (innerWidth, 0.0f), fine);
    EXPECT_NEAR (sphereAt (core).x, pressedAt.x + 0.15f, 1.0e-5f);
}

TEST_F (VellspaceFieldTest, DragEmitsAParticleOnlyAwayFromThePressPoint)
{
    const auto start = centreOf (dual);
    const auto fine = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);

    press (start);
    // 0.001 of the inner width is 0.608 px, too close to the press for a particle.
    dragTo (start + juce::Point<float> (0.001f * innerWidth, 0.0f));
    EXPECT_EQ (field.getParticles().size(), 0u);

    // 1.824 px from the press is far enough: one particle.
    dragTo (start + juce::Point<float> (0.003f * innerWidth, 0.0f));
    EXPECT_EQ (field.getParticles().size(), 1u);

    // Measured from the press, not from the previous event.
    dragTo (start + juce::Point<float> (0.0025f * innerWidth, 0.0f));
    // 1.52 px from the press still emits, though the mouse moved back.
    EXPECT_EQ (field.getParticles().size(), 2u);

    // Shift scales the move but not the test.
    press (centreOf (dual), fine);
    // About 1.44 px of mouse travel emits the third particle, though the sphere moves only a
    // fraction of that.
    dragTo (pressPosition + juce::Point<float> (0.0f, 0.003f * innerHeight), fine);
    EXPECT_EQ (field.getParticles().size(), 3u);
}

struct WheelCase
{
    // deltaY is the wheel's vertical delta. Z changes by 0.15 times it and stays within 0 to 1.
    float startZ, deltaY, expectedZ;
};

class VellspaceWheelTest : public VellspaceFieldTest, public ::testing::WithParamInterface<WheelCase>
{
};

TEST_P (VellspaceWheelTest, TurnsDepthOnly)
{
    const auto& c = GetParam();
    placeSphere (delay, 0.68f, 0.72f, c.startZ);

    wheel (centreOf (delay), c.deltaY);

    EXPECT_NEAR (get (ParamID::delayZ), c.expectedZ, parameterStep);
    EXPECT_NEAR (get (ParamID::delayX), 0.68f, 1.0e-6f);
    EXPECT_NEAR (get (ParamID::delayY), 0.72f, 1.0e-6f);
    EXPECT_FLOAT_EQ (sphereAt (delay).glow, 0.8f);
}

// 0.95 + 0.075 and 0.05 - 0.075 are held at 1 and 0. The last two stay inside: 0.5 ± 0.15 * 50 /
// 256, about 0.5 ± 0.0293.
INSTANTIATE_TEST_SUITE_P (Wheel,
                          VellspaceWheelTest,
                          ::testing::Values (WheelCase { 0.95f, 0.5f, 1.0f },
                                             WheelCase { 0.05f, -0.5f, 0.0f },
                                             WheelCase { 0.5f, 50.0f / 256.0f, 0.5f + 0.15f * 50.0f / 256.0f },
                                             WheelCase { 0.5f, -50.0f / 256.0f, 0.5f - 0.15f * 50.0f / 256.0f }));

TEST_F (VellspaceFieldTest, WheelNeverStoresTheSwayedPosition)
{
    set (ParamID::vellspaceMotionAmount, 1.0f);
    // Motion must be on and the amount above zero for the sway checked below.
    field.setMotionEnabled (true);
    field.timerCallback();

    const auto storedX = get (ParamID::delayX);
    // The gap above 0.002 makes a stored swayed x distinguishable from the stored value.
    ASSERT_GT (std::abs (sphereAt (delay).x - storedX), 0.002f) << "the sphere should be swayed";

    wheel (centreOf (delay), 50.0f / 256.0f);

    EXPECT_FLOAT_EQ (get (ParamID::delayX), storedX);
    EXPECT_NEAR (get (ParamID::delayZ), 0.5f + 0.15f * 50.0f / 256.0f, parameterStep);
}

TEST_F (VellspaceFieldTest, WheelAwayFromEverySphereChangesNothing)
{
    wheel ({ 5.0f, 240.0f }, 0.5f);
    for (int i = 0; i < 7; ++i)
        EXPECT_FLOAT_EQ (get (axis (i, 2)), 0.5f);
}

TEST_F (VellspaceFieldTest, DoubleClickResetsTheSphereWithoutGestures)
{
    placeSphere (delay, 0.1f, 0.2f, 0.9f);
    // Attached only around the double-click, so the changes made while placing the sphere are not
    // counted.
    HostRecorder host;
    processor.addListener (&host);

    doubleClick (centreOf (delay));
    processor.removeListener (&host);

    // X, Y and Z are each reported once, in that order, with no begin or end gesture.
    EXPECT_EQ (host.changedIndices, juce::Array<int> ({ ParamID::delayX, ParamID::delayY, ParamID::delayZ }));
    EXPECT_EQ (host.gestures, 0);
    // The reset throws 8 particles and lights the sphere fully.
    EXPECT_EQ (field.getParticles().size(), 8u);
    EXPECT_FLOAT_EQ (sphereAt (delay).glow, 1.0f);

    // The sphere itself follows at the next tick.
    EXPECT_FLOAT_EQ (sphereAt (delay).x, 0.1f);
    field.timerCallback();
    EXPECT_NEAR (sphereAt (delay).x, 0.68f, 1.0e-6f);
    EXPECT_NEAR (sphereAt (delay).y, 0.72f, 1.0e-6f);
    EXPECT_NEAR (sphereAt (delay).z, 0.5f, 1.0e-6f);
}

TEST_F (VellspaceFieldTest, MenuResetsMutesAndSolos)
{
    placeSphere (delay, 0.1f, 0.2f, 0.9f);

    // Dismissed menus and answers for spheres that do not exist do nothing.
    for (auto [index, result] : { std::pair<int, int> { delay, 0 }, { delay, 4 }, { 7, 3 }, { -1, 3 } })
        field.handleSphereMenuResult (index, result);
    EXPECT_FLOAT_EQ (get (ParamID::delayX), 0.1f);
    EXPECT_FALSE (sphereAt (delay).inactive);
    EXPECT_FALSE (sphereAt (delay).soloed);

    // Result 3 resets the sphere's three parameters to the defaults 0.68, 0.72 and 0.5.
    field.handleSphereMenuResult (delay, 3);
    EXPECT_NEAR (get (ParamID::delayX), 0.68f, 1.0e-6f);
    EXPECT_NEAR (get (ParamID::delayY), 0.72f, 1.0e-6f);
    EXPECT_NEAR (get (ParamID::delayZ), 0.5f, 1.0e-6f);

    // Result 2 solos the sphere.
    field.handleSphereMenuResult (delay, 2);
    EXPECT_TRUE (sphereAt (delay).soloed);

    // Mute lasts until the next tick reads the module switch again.
    field.handleSphereMenuResult (delay, 1);
    EXPECT_TRUE (sphereAt (delay).inactive);
    field.timerCallback();
    EXPECT_FALSE (sphereAt (delay).inactive);
}

TEST_F (VellspaceFieldTest, MenuOffersOnlyWhatChangesSomething)
{
    // Mute and Solo reach neither the sound nor the picture for longer than one tick.
    const auto menu = field.createSphereMenu();
    juce::StringArray enabled, disabled;

    // Sorts the item texts by enabled state, keeping menu order.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        (it.getItem().isEnabled ? enabled : disabled).add (it.getItem().text);

    EXPECT_EQ (enabled.joinIntoString (", "), "Reset to Default");
    EXPECT_EQ (disabled.joinIntoString (", "), "Mute, Solo");
}

TEST_F (VellspaceFieldTest, MenuAnswerAfterTheFieldIsGoneDoesNothing)
{
    // A second field on the same tree, so destroying it leaves the fixture's field alone.
    auto transient = std::make_unique<VellspaceComponent> (processor.apvts);
    transient->setSize (610, 481);
    auto answer = transient->makeSphereMenuCallback (delay);

    set (ParamID::delayX, 0.1f);
    transient.reset();
    // 3 is Reset to Default. Answered after its field is gone, it must leave the tree untouched.
    answer (3);

    EXPECT_FLOAT_EQ (get (ParamID::delayX), 0.1f);
}

TEST_F (VellspaceFieldTest, HostChangeMovesTheSphereWithinOneTick)
{
    set (ParamID::delayY, 0.3f);
    field.timerCallback();

    EXPECT_NEAR (sphereAt (delay).y, 0.3f, 1.0e-6f);
    // y 0.3 lies 0.7 of the 0.85 span below the top band: 1 + 23.95 + 0.7 * 407.15 = 309.955.
    EXPECT_FLOAT_EQ (centreOf (delay).y, 1.0f + 0.05f * innerHeight + 0.7f * 0.85f * innerHeight);
}

TEST_F (VellspaceFieldTest, NonFiniteHostValueLeavesTheSphereInPlace)
{
    // The framework passes a host's NaN straight into the parameter's value.
    processor.apvts.getParameter (ParamID::id (ParamID::dualY))->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE (std::isnan (get (ParamID::dualY)));

    field.timerCallback();
    // DUAL keeps its default y of 0.35 from the constructor's tick instead of taking the NaN.
    EXPECT_NEAR (sphereAt (dual).y, 0.35f, 1.0e-6f);
    EXPECT_TRUE (std::isfinite (centreOf (dual).y));
}

TEST_F (VellspaceFieldTest, ModuleSwitchFadesItsSpheresAndMakesThemUnpickable)
{
    const auto voiceCentre = centreOf (voiceA);
    // The harmony switch governs VOICE A and VOICE B.
    set (ParamID::harmonyEnabled, 0.0f);

    field.timerCallback();
    EXPECT_TRUE (sphereAt (voiceA).inactive);
    EXPECT_TRUE (sphereAt (voiceB).inactive);
    // Inactive spheres stop being pickable on the first tick, before the fade has run.
    EXPECT_EQ (field.hitTestSphere (voiceCentre), -1);

    // After nine ticks the fade is still above 0.01; the tenth takes it to 0.01 or below.
    for (int tick = 2; tick <= 9; ++tick)
        field.timerCallback();
    EXPECT_GT (sphereAt (voiceA).fade, 0.01f);
    field.timerCallback();
    EXPECT_LE (sphereAt (voiceA).fade, 0.01f);

    set (ParamID::harmonyEnabled, 1.0f);
    // Pickable again at once, while the fade climbs back over ten ticks.
    field.timerCallback();
    EXPECT_EQ (field.hitTestSphere (voiceCentre), (int) voiceA);
    for (int tick = 2; tick <= 10; ++tick)
        field.timerCallback();
    EXPECT_GE (sphereAt (voiceA).fade, 0.999f);

    // DRY and CORE have no switch.
    EXPECT_FALSE (sphereAt (dry).inactive);
    EXPECT_FALSE (sphereAt (core).inactive);
}

TEST_F (VellspaceFieldTest, SwayOnlyWithMotionAndAmount)
{
    set (ParamID::vellspaceMotionAmount, 1.0f);
    // Amount alone, with motion left off, gives no sway.
    for (int tick = 0; tick < 20; ++tick)
    {
        field.timerCallback();
        EXPECT_FLOAT_EQ (sphereAt (dual).x, get (ParamID::dualX));
    }

    field.setMotionEnabled (true);
    // Motion on with zero amount gives none either.
    set (ParamID::vellspaceMotionAmount, 0.0f);
    for (int tick = 0; tick < 20; ++tick)
    {
        field.timerCallback();
        EXPECT_FLOAT_EQ (sphereAt (dual).x, get (ParamID::dualX));
    }

    // At the right edge the sway can only go left, and it never accumulates.
    set (ParamID::vellspaceMotionAmount, 1.0f);
    placeSphere (dual, 1.0f, 0.35f, 0.5f);
    auto leftmost = 1.0f;
    // Over 200 ticks x stays within [0.95, 1] and dips below 0.96 at least once, while the stored
    // parameter keeps 1.
    for (int tick = 0; tick < 200; ++tick)
    {
        field.timerCallback();
        EXPECT_LE (sphereAt (dual).x, 1.0f);
        EXPECT_GE (sphereAt (dual).x, 1.0f - 0.05f - 1.0e-6f);
        leftmost = std::min (leftmost, sphereAt (dual).x);
    }
    EXPECT_LT (leftmost, 0.96f);
    EXPECT_FLOAT_EQ (get (ParamID::dualX), 1.0f);
}

TEST_F (VellspaceFieldTest, ParticleListIsCutToItsOldest)
{
    // 150 + 50 reaches 200 without trimming.
    field.spawnParticles ({ 10.0f, 10.0f }, 150);
    field.spawnParticles ({ 20.0f, 20.0f }, 50);
    EXPECT_EQ (field.getParticles().size(), 200u);

    // The 201st particle takes the list over its limit, and it is cut back to the first 150 added,
    // all at x 10.
    field.spawnParticles ({ 30.0f, 30.0f }, 1);
    ASSERT_EQ (field.getParticles().size(), 150u);
    for (const auto& particle : field.getParticles())
        EXPECT_FLOAT_EQ (particle.x, 10.0f);
}

TEST_F (VellspaceFieldTest, ParticlesRiseFadeAndDie)
{
    field.spawnParticles ({ 100.0f, 100.0f }, 1);
    // Copied, since the tick below changes the list in place.
    const auto born = field.getParticles().front();
    EXPECT_FLOAT_EQ (born.life, 1.0f);
    EXPECT_GE (born.diameter, 1.0f);
    EXPECT_LT (born.diameter, 3.0f);

    // No shimmer emission while the test watches one particle.
    set (ParamID::spaceShimmer, 0.0f);
    set (ParamID::coreZ, 0.0f);

    field.timerCallback();
    const auto& moved = field.getParticles().front();
    EXPECT_FLOAT_EQ (moved.x, born.x + born.vx);
    EXPECT_FLOAT_EQ (moved.y, born.y + born.vy);
    // Each tick multiplies vy by 0.97 and then subtracts 0.03, pulling particles upwards on
    // screen.
    EXPECT_FLOAT_EQ (moved.vy, born.vy * 0.97f - 0.03f);
    // Alpha starts at 0.8 and keeps 98 % of itself each tick.
    EXPECT_FLOAT_EQ (moved.alpha, 0.8f * 0.98f);

    // Fifty ticks in all leave every particle alive.
    for (int tick = 0; tick < 49; ++tick)
        field.timerCallback();
    for (const auto& particle : field.getParticles())
        EXPECT_GT (particle.life, 0.0f);
}

TEST_F (VellspaceFieldTest, ShimmerEmitsFasterWithMoreShimmerAndDepth)
{
    // Sets the parameters first, then builds a fresh field so its emission starts from zero, and
    // counts particles after the given ticks.
    const auto countAfter = [this] (float shimmerValue, float depth, int ticks)
    {
        set (ParamID::spaceShimmer, shimmerValue);
        set (ParamID::coreZ, depth);
        VellspaceComponent fresh (processor.apvts);
        fresh.setSize (610, 481);
        for (int tick = 0; tick < ticks; ++tick)
            fresh.timerCallback();
        return fresh.getParticles().size();
    };

    // Threshold 1 s: two particles every 30 ticks.
    EXPECT_EQ (countAfter (0.0f, 0.0f, 29), 0u);
    // 60 ticks cross the 1 s threshold twice, giving 4 particles.
    EXPECT_EQ (countAfter (0.0f, 0.0f, 60), 4u);
    // Threshold 1/13 s: two particles every third tick.
    EXPECT_EQ (countAfter (1.0f, 1.0f, 30), 20u);
}

TEST_F (VellspaceFieldTest, ShimmerSparksStartAtTheShimmerSphereInTheTighterFrame)
{
    set (ParamID::spaceShimmer, 1.0f);
    set (ParamID::coreZ, 1.0f);

    // Two ticks accumulate less than 1/13 s, the third emits.
    for (int tick = 0; tick < 3 && field.getParticles().empty(); ++tick)
        field.timerCallback();

    // One emission makes two sparks, both at the same point.
    ASSERT_EQ (field.getParticles().size(), 2u);

    // The spark frame is inset by 8 px instead of 1.
    const auto& sphere = sphereAt (shimmer);
    // x = 8 + x * (610 - 16). y uses the same 5 % and 85 % mapping as the sphere field, over 481 -
    // 16.
    const auto expectedX = 8.0f + sphere.x * (610.0f - 16.0f);
    const auto expectedY = 8.0f + 0.05f * (481.0f - 16.0f) + (1.0f - sphere.y) * 0.85f * (481.0f - 16.0f);

    for (const auto& particle : field.getParticles())
    {
        EXPECT_FLOAT_EQ (particle.x, expectedX);
        EXPECT_FLOAT_EQ (particle.y, expectedY);
    }
}

TEST_F (VellspaceFieldTest, LevelsMakeDryAndCoreGlow)
{
    // DRY's glow comes out at 0.8 from a level of 0.4, and CORE's at 0.4 from 0.2; DUAL stays
    // dark.
    field.setLevels (0.4f, 0.2f, 0.6f);
    field.timerCallback();
    EXPECT_FLOAT_EQ (sphereAt (dry).glow, 0.8f);
    EXPECT_FLOAT_EQ (sphereAt (core).glow, 0.4f);
    EXPECT_FLOAT_EQ (sphereAt (dual).glow, 0.0f);
}
