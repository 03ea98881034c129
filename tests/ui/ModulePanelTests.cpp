/*
 * Tests the ten module panels, each built on the processor's parameter state. The tests cover
 * child layout at known sizes, layout and painting at zero size, the themed card, the two-way
 * binding of each knob, switch and choice box to its parameter, tooltips, header captions, the
 * output gain readout and the polling of the EQ graph. makePanel builds a panel from a name, and
 * findChild finds a child from a "kind:text" key, so each case is written as plain data. Each test
 * gets its own processor, and changes made through setParameter notify listeners the way a host or
 * preset change would, so the panels must follow them.
 */
#include "engine/OrvaneProcessor.h"
#include "engine/ParameterIds.h"
#include "support/ComponentSearch.h"
#include "support/ScreenshotHelpers.h"
#include "ui/DelayModuleComponent.h"
#include "ui/DualVoiceModuleComponent.h"
#include "ui/DynamicsModuleComponent.h"
#include "ui/EQModuleComponent.h"
#include "ui/FilterModuleComponent.h"
#include "ui/HarmonyModuleComponent.h"
#include "ui/MasterModuleComponent.h"
#include "ui/MixModuleComponent.h"
#include "ui/MotionModuleComponent.h"
#include "ui/OutputModuleComponent.h"
#include "ui/ThemeState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace orvane::test;

// Returns null for an unknown name. Callers either assert on the result or rely on passing one of
// the ten names.
std::unique_ptr<juce::Component> makePanel (const std::string& kind, juce::AudioProcessorValueTreeState& state)
{
    if (kind == "Motion")
        return std::make_unique<MotionModuleComponent> (state);
    if (kind == "Filter")
        return std::make_unique<FilterModuleComponent> (state);
    if (kind == "Harmony")
        return std::make_unique<HarmonyModuleComponent> (state);
    if (kind == "Mix")
        return std::make_unique<MixModuleComponent> (state);
    if (kind == "Dynamics")
        return std::make_unique<DynamicsModuleComponent> (state);
    if (kind == "EQ")
        return std::make_unique<EQModuleComponent> (state);
    if (kind == "DualVoice")
        return std::make_unique<DualVoiceModuleComponent> (state);
    if (kind == "Delay")
        return std::make_unique<DelayModuleComponent> (state);
    if (kind == "Output")
        return std::make_unique<OutputModuleComponent> (state);
    if (kind == "Master")
        return std::make_unique<MasterModuleComponent> (state);
    return nullptr;
}

/** A child named as "knob:CUTOFF", "switch:ON", "box:Filter Type", "label:FILTER",
    "scope", "graph", "meter:IN" / "meter:OUT" (first / second meter) or "readout". */
juce::Component* findChild (juce::Component& panel, const std::string& key)
{
    // A key with no colon gives an empty text and a kind equal to the whole key. "knob:CUTOFF"
    // gives kind "knob" and text "CUTOFF"; "scope" gives kind "scope".
    const auto colon = key.find (':');
    const auto kind = key.substr (0, colon);
    const juce::String text = colon == std::string::npos ? juce::String() : juce::String (key.substr (colon + 1));

    if (kind == "knob")
        return findKnob (panel, text);
    if (kind == "switch")
        return findSwitch (panel, text);
    if (kind == "box")
        return findBox (panel, text);
    if (kind == "label")
        return findOwnLabel (panel, text);
    if (kind == "scope")
        return findComponent<WaveScopeComponent> (panel);
    if (kind == "graph")
        return findComponent<EQGraphComponent> (panel);

    // The meters and the readout are reached as members of the output panel; for any other panel
    // these keys give null.
    if (auto* output = dynamic_cast<OutputModuleComponent*> (&panel))
    {
        if (key == "meter:IN")
            return &output->inputMeter;
        if (key == "meter:OUT")
            return &output->outputMeter;
        if (key == "readout")
            return &output->gainReadout;
    }

    return nullptr;
}

struct ChildPlacement
{
    std::string child;
    juce::Rectangle<int> bounds;
};

struct PanelLayoutCase
{
    std::string panel;
    // The size the panel is given before its children are measured.
    int width, height;
    std::vector<ChildPlacement> children;
};

class ModulePanelTest : public ::testing::Test
{
protected:
    OrvaneProcessor processor;

    // Converts the plain value to the 0..1 range and notifies, so the change reaches listeners as
    // a host or preset change would.
    void setParameter (ParamID::Index index, float plainValue)
    {
        auto* parameter = processor.apvts.getParameter (ParamID::id (index));
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    // Reads the stored plain value, not the normalised one.
    float rawValue (ParamID::Index index) { return processor.apvts.getRawParameterValue (ParamID::id (index))->load(); }
};

class ModulePanelLayoutTest : public ModulePanelTest,
                              public ::testing::WithParamInterface<PanelLayoutCase>
{
};

TEST_P (ModulePanelLayoutTest, PlacesEveryChildInItsRow)
{
    const auto& layoutCase = GetParam();
    auto panel = makePanel (layoutCase.panel, processor.apvts);
    ASSERT_NE (panel, nullptr);
    // Setting the size runs resized, which lays out the children measured below.
    panel->setSize (layoutCase.width, layoutCase.height);

    for (const auto& placement : layoutCase.children)
    {
        auto* child = findChild (*panel, placement.child);
        ASSERT_NE (child, nullptr) << placement.child;
        EXPECT_EQ (child->getBounds(), placement.bounds) << layoutCase.panel << " " << placement.child;
    }
}

// Each case lists the exact bounds expected for each child. Filter at 155 px wide leaves 143 px
// inside 6 px margins, split 71 and 72 between its knobs. Delay at height 100 shows the row limit:
// the TIME row shrinks from 62 to 52 px to end at y 95, and every row below it collapses to height
// 0 at y 95 instead of going negative. The names read, for example, Delay274x100.
INSTANTIATE_TEST_SUITE_P (
    KnownSizes,
    ModulePanelLayoutTest,
    ::testing::Values (
        PanelLayoutCase { "Filter", 155, 497, { { "switch:ON", { 103, 6, 46, 14 } }, { "label:FILTER", { 6, 6, 97, 14 } }, { "box:Filter Type", { 6, 20, 143, 18 } }, { "knob:CUTOFF", { 6, 42, 71, 70 } }, { "knob:RESONANCE", { 77, 42, 72, 70 } }, { "knob:DRIVE", { 6, 116, 71, 50 } }, { "knob:ENV", { 77, 116, 72, 50 } }, { "switch:SERIES", { 8, 166, 139, 20 } } } },
        PanelLayoutCase { "Harmony", 155, 497, { { "box:Key", { 6, 20, 69, 18 } }, { "box:Scale", { 75, 20, 71, 18 } }, { "box:Voice A", { 6, 41, 69, 18 } }, { "box:Voice B", { 75, 41, 71, 18 } }, { "knob:VOL A", { 6, 63, 71, 70 } }, { "knob:VOL B", { 77, 63, 72, 70 } }, { "knob:SPREAD", { 6, 137, 71, 50 } }, { "knob:HUMAN", { 77, 137, 72, 50 } } } },
        PanelLayoutCase { "Mix", 110, 497, { { "label:MIX", { 6, 6, 98, 14 } }, { "knob:WET", { 16, 24, 78, 80 } }, { "knob:DRY", { 6, 108, 32, 50 } }, { "knob:HARM", { 38, 108, 32, 50 } }, { "knob:SPACE", { 70, 108, 34, 50 } }, { "switch:KILL DRY", { 6, 162, 98, 20 } } } },
        PanelLayoutCase { "EQ", 175, 497, { { "box:EQ Preset", { 6, 22, 163, 18 } }, { "graph", { 6, 44, 163, 55 } }, { "knob:LOW", { 6, 103, 54, 65 } }, { "knob:MID", { 60, 103, 54, 65 } }, { "knob:HIGH", { 114, 103, 55, 65 } } } },
        PanelLayoutCase { "Delay", 274, 297, { { "box:Mode", { 5, 22, 264, 17 } }, { "knob:TIME", { 5, 43, 132, 62 } }, { "knob:FEEDBACK", { 137, 43, 132, 62 } }, { "knob:TONE", { 5, 109, 132, 45 } }, { "knob:DUCK", { 137, 109, 132, 45 } }, { "switch:PING PONG", { 5, 158, 264, 18 } } } },
        PanelLayoutCase { "Delay", 274, 100, { { "knob:TIME", { 5, 43, 132, 52 } }, { "knob:FEEDBACK", { 137, 43, 132, 52 } }, { "knob:TONE", { 5, 95, 132, 0 } }, { "knob:DUCK", { 137, 95, 132, 0 } }, { "switch:PING PONG", { 5, 95, 264, 0 } } } },
        PanelLayoutCase { "Output", 200, 300, { { "label:LEVELS", { 6, 6, 55, 14 } }, { "readout", { 61, 6, 133, 14 } }, { "meter:IN", { 117, 24, 34, 270 } }, { "meter:OUT", { 155, 24, 38, 270 } }, { "knob:GAIN", { 6, 24, 106, 65 } }, { "switch:LIMITER", { 6, 95, 106, 20 } } } },
        PanelLayoutCase { "Motion", 274, 297, { { "box:Type", { 5, 22, 264, 17 } }, { "scope", { 5, 43, 264, 28 } }, { "knob:RATE", { 5, 75, 132, 62 } }, { "knob:DEPTH", { 137, 75, 132, 62 } } } },
        PanelLayoutCase { "Master", 274, 297, { { "box:Style", { 5, 22, 264, 17 } }, { "knob:SATURATE", { 5, 45, 132, 65 } }, { "knob:WIDTH", { 137, 45, 132, 65 } } } },
        PanelLayoutCase { "Dynamics", 274, 297, { { "switch:ON", { 223, 5, 46, 14 } }, { "knob:THRESHOLD", { 5, 23, 132, 62 } }, { "knob:RATIO", { 137, 23, 132, 62 } }, { "knob:ATTACK", { 5, 89, 132, 48 } }, { "knob:RELEASE", { 137, 89, 132, 48 } } } },
        PanelLayoutCase { "DualVoice", 274, 297, { { "label:DUAL VOICE", { 5, 5, 218, 14 } }, { "knob:DETUNE", { 5, 23, 132, 62 } }, { "knob:WIDTH", { 137, 23, 132, 62 } }, { "knob:DRIFT", { 5, 89, 132, 48 } }, { "knob:DELAY", { 137, 89, 132, 48 } } } }),
    [] (const auto& testInfo)
    { return testInfo.param.panel + std::to_string (testInfo.param.width) + "x" + std::to_string (testInfo.param.height); });

class EveryPanelTest : public ModulePanelTest,
                       public ::testing::WithParamInterface<std::string>
{
};

TEST_P (EveryPanelTest, ZeroSizeLaysOutEmptyChildrenAndPaintsSafely)
{
    auto panel = makePanel (GetParam(), processor.apvts);
    panel->setSize (0, 0);
    // A new panel is already 0 x 0, so setSize does not change the size and does not call resized.
    // The explicit call makes sure the zero-size layout actually runs.
    panel->resized();

    for (auto* child : panel->getChildren())
        EXPECT_TRUE (child->getBounds().isEmpty());

    // Paints into a 1 x 1 image; the test passes as long as painting completes.
    juce::Image image (juce::Image::ARGB, 1, 1, true);
    juce::Graphics g (image);
    panel->paintEntireComponent (g, true);
}

TEST_P (EveryPanelTest, PaintsTheCardInTheCurrentTheme)
{
    for (const bool light : { false, true })
    {
        ScopedTheme theme (light);
        const auto& palette = currentTheme().palette;
        // A fresh panel is built inside each theme's scope, so it takes that theme's colours when
        // constructed.
        auto panel = makePanel (GetParam(), processor.apvts);
        panel->setSize (200, 400);

        const auto image = renderComponent (*panel);
        EXPECT_EQ (image.getPixelAt (100, 390), palette.panel) << "card fill";
        EXPECT_LT (colourDistance (image.getPixelAt (100, 0), palette.outline), 4) << "card outline";
        const auto dot = palette.panel.overlaidWith (palette.accent.withAlpha (static_cast<juce::uint8> (0xcc)));
        // (191, 8) is (width - 9, 8) for a 200 px card, the same dot centre that the editor's
        // corner test probes.
        EXPECT_LT (colourDistance (image.getPixelAt (191, 8), dot), 6) << "corner dot";
    }
}

INSTANTIATE_TEST_SUITE_P (AllTen, EveryPanelTest, ::testing::Values ("Motion", "Filter", "Harmony", "Mix", "Dynamics", "EQ", "DualVoice", "Delay", "Output", "Master"));

TEST_F (ModulePanelTest, EveryControlIsBoundToItsParameter)
{
    struct Binding
    {
        std::string panel, child;
        ParamID::Index parameter;
    };

    const std::vector<Binding> bindings {
        { "Motion", "switch:ON", ParamID::motionEnabled },
        { "Motion", "box:Type", ParamID::motionType },
        { "Motion", "knob:RATE", ParamID::motionRate },
        { "Motion", "knob:DEPTH", ParamID::motionDepth },
        { "Filter", "box:Filter Type", ParamID::filterType },
        { "Filter", "knob:CUTOFF", ParamID::filterCutoff },
        { "Filter", "knob:RESONANCE", ParamID::filterResonance },
        { "Filter", "knob:DRIVE", ParamID::filterDrive },
        { "Filter", "knob:ENV", ParamID::filterEnvAmount },
        { "Filter", "switch:SERIES", ParamID::filterSeries },
        { "Filter", "switch:ON", ParamID::filterEnabled },
        { "Harmony", "switch:ON", ParamID::harmonyEnabled },
        { "Harmony", "box:Key", ParamID::harmonyKey },
        { "Harmony", "box:Scale", ParamID::harmonyScale },
        { "Harmony", "box:Voice A", ParamID::harmonyVoiceAInterval },
        { "Harmony", "box:Voice B", ParamID::harmonyVoiceBInterval },
        { "Harmony", "knob:VOL A", ParamID::harmonyVoiceALevel },
        { "Harmony", "knob:VOL B", ParamID::harmonyVoiceBLevel },
        { "Harmony", "knob:SPREAD", ParamID::harmonySpread },
        { "Harmony", "knob:HUMAN", ParamID::harmonyHumanize },
        { "Mix", "knob:WET", ParamID::mixWet },
        { "Mix", "knob:DRY", ParamID::mixDry },
        { "Mix", "knob:HARM", ParamID::mixHarmony },
        { "Mix", "knob:SPACE", ParamID::mixSpace },
        { "Mix", "switch:KILL DRY", ParamID::mixKillDry },
        { "Dynamics", "switch:ON", ParamID::dynamicsEnabled },
        { "Dynamics", "knob:THRESHOLD", ParamID::dynamicsCompThreshold },
        { "Dynamics", "knob:RATIO", ParamID::dynamicsRatio },
        { "Dynamics", "knob:ATTACK", ParamID::dynamicsAttack },
        { "Dynamics", "knob:RELEASE", ParamID::dynamicsRelease },
        { "EQ", "switch:ON", ParamID::eqEnabled },
        { "EQ", "box:EQ Preset", ParamID::eqPreset },
        { "EQ", "knob:LOW", ParamID::eqLowGain },
        { "EQ", "knob:MID", ParamID::eqMidGain },
        { "EQ", "knob:HIGH", ParamID::eqHighGain },
        { "DualVoice", "switch:ON", ParamID::dualEnabled },
        { "DualVoice", "knob:DETUNE", ParamID::dualDetune },
        { "DualVoice", "knob:WIDTH", ParamID::dualWidth },
        { "DualVoice", "knob:DRIFT", ParamID::dualDrift },
        { "DualVoice", "knob:DELAY", ParamID::dualDelayMs },
        { "Delay", "switch:ON", ParamID::delayEnabled },
        { "Delay", "knob:TIME", ParamID::delayTime },
        { "Delay", "knob:FEEDBACK", ParamID::delayFeedback },
        { "Delay", "box:Mode", ParamID::delayMode },
        { "Delay", "knob:TONE", ParamID::delayTone },
        { "Delay", "knob:DUCK", ParamID::delayDucking },
        { "Delay", "switch:PING PONG", ParamID::delayPingPong },
        { "Output", "knob:GAIN", ParamID::outputGain },
        { "Output", "switch:LIMITER", ParamID::outputLimiter },
        { "Master", "switch:ON", ParamID::masterEnabled },
        { "Master", "box:Style", ParamID::masterStyle },
        { "Master", "knob:SATURATE", ParamID::masterSaturate },
        { "Master", "knob:WIDTH", ParamID::masterWidth },
    };

    for (const auto& binding : bindings)
    {
        SCOPED_TRACE (binding.panel + " " + binding.child);
        auto panel = makePanel (binding.panel, processor.apvts);
        panel->setSize (300, 400);
        auto* parameter = processor.apvts.getParameter (ParamID::id (binding.parameter));
        const auto& range = parameter->getNormalisableRange();

        // The child's type picks the check: knobs and switches must follow the parameter both
        // ways, and boxes must also match the number of choices.
        if (auto* knob = dynamic_cast<VellKnob*> (findChild (*panel, binding.child)))
        {
            // The knob takes the parameter's range, and a turn of the knob moves the parameter.
            EXPECT_DOUBLE_EQ (knob->slider.getMinimum(), range.start);
            EXPECT_DOUBLE_EQ (knob->slider.getMaximum(), range.end);
            // snapToLegalValue turns 73 % of the range into a value the parameter can really hold.
            // The tolerance is 0.1 % of the span, so a span of 30 allows 0.03.
            const auto target = range.snapToLegalValue (range.convertFrom0to1 (0.73f));
            knob->slider.setValue (target, juce::sendNotificationSync);
            EXPECT_NEAR (rawValue (binding.parameter), target, 1e-3 * (range.end - range.start));

            // A change made elsewhere (automation, a preset) turns the knob.
            const auto other = range.snapToLegalValue (range.convertFrom0to1 (0.21f));
            setParameter (binding.parameter, other);
            EXPECT_NEAR (knob->slider.getValue(), other, 1e-3 * (range.end - range.start));
        }
        else if (auto* button = dynamic_cast<VellSwitch*> (findChild (*panel, binding.child)))
        {
            // A switch's parameter counts as on above 0.5.
            const auto wasOn = rawValue (binding.parameter) > 0.5f;
            EXPECT_EQ (button->getToggleState(), wasOn);
            button->setToggleState (! wasOn, juce::sendNotificationSync);
            EXPECT_EQ (rawValue (binding.parameter) > 0.5f, ! wasOn);

            // Setting the parameter back to its old state, as automation would, must turn the
            // switch back.
            setParameter (binding.parameter, wasOn ? 1.0f : 0.0f);
            EXPECT_EQ (button->getToggleState(), wasOn);
        }
        else if (auto* box = dynamic_cast<VellComboBox*> (findChild (*panel, binding.child)))
        {
            auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter);
            ASSERT_NE (choice, nullptr);
            EXPECT_EQ (box->getNumItems(), choice->choices.size());

            // Item ids are the index plus 1, so selecting id count picks the last index. With
            // three items, id 3 stores 2.
            const auto lastIndex = box->getNumItems() - 1;
            box->setSelectedId (lastIndex + 1, juce::sendNotificationSync);
            EXPECT_EQ (static_cast<int> (rawValue (binding.parameter)), lastIndex);

            // A plain value of 1 for a choice parameter is index 1, so the box must show its
            // second item.
            setParameter (binding.parameter, 1.0f);
            EXPECT_EQ (box->getSelectedItemIndex(), 1);
        }
        else
        {
            // Reached when the key finds no child, or a child of a type not handled above.
            ADD_FAILURE() << "no such control";
        }
    }
}

TEST_F (ModulePanelTest, ScaleBoxShowsItsOwnShortTextsByPosition)
{
    HarmonyModuleComponent panel (processor.apvts);
    auto* box = findBox (panel, "Scale");
    ASSERT_NE (box, nullptr);

    // Id 2 is index 1, which the box shows as its own short text "Nat. Minor". Setting the
    // parameter to index 9 must show "Chromatic".
    box->setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (box->getText(), "Nat. Minor");
    EXPECT_EQ (static_cast<int> (rawValue (ParamID::harmonyScale)), 1);

    setParameter (ParamID::harmonyScale, 9.0f);
    EXPECT_EQ (box->getText(), "Chromatic");
}

TEST_F (ModulePanelTest, OnlyTheEnableSwitchesCarryTooltips)
{
    for (const std::string kind : { "Motion", "Filter", "Harmony", "Mix", "Dynamics", "EQ", "DualVoice", "Delay", "Output", "Master" })
    {
        auto panel = makePanel (kind, processor.apvts);
        auto* enable = findSwitch (*panel, "ON");
        // Mix and Output have no enable switch, and the Filter switch's tooltip names its module.
        const auto expected = kind == "Filter" ? "Enable / disable the Filter module" : "Enable / disable this module";

        if (kind == "Mix" || kind == "Output")
        {
            EXPECT_EQ (enable, nullptr) << kind;
        }
        else
        {
            ASSERT_NE (enable, nullptr) << kind;
            EXPECT_EQ (enable->getTooltip(), juce::String (expected)) << kind;
        }

        for (auto* child : panel->getChildren())
        {
            if (child == enable)
                continue;

            // Checks each child and also its first child, which covers controls that keep their
            // inner widget as a child. A child with no children is simply checked twice.
            for (auto* component : { child, child->getNumChildComponents() > 0 ? child->getChildComponent (0) : child })
            {
                if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (component))
                {
                    EXPECT_TRUE (client->getTooltip().isEmpty()) << kind;
                }
            }
        }
    }
}

TEST_F (ModulePanelTest, GainReadoutFollowsTheKnob)
{
    {
        OutputModuleComponent panel (processor.apvts);
        EXPECT_EQ (panel.gainReadout.getText(), "-3.2 dB");
    }

    setParameter (ParamID::outputGain, 0.0f);
    OutputModuleComponent panel (processor.apvts);
    EXPECT_EQ (panel.gainReadout.getText(), "0.0 dB");

    // Turning the knob updates both the readout and the parameter.
    panel.gainKnob.slider.setValue (-24.0, juce::sendNotificationSync);
    EXPECT_EQ (panel.gainReadout.getText(), "-24.0 dB");
    EXPECT_FLOAT_EQ (rawValue (ParamID::outputGain), -24.0f);

    // A change made outside the panel must also reach the readout.
    setParameter (ParamID::outputGain, 6.0f);
    EXPECT_EQ (panel.gainReadout.getText(), "6.0 dB");
}

TEST_F (ModulePanelTest, OutputThemeRefreshRecoloursHeaderAndReadout)
{
    OutputModuleComponent panel (processor.apvts);
    // With no ScopedTheme active, the header carries the dark palette's accent.
    EXPECT_EQ (panel.headerLabel.findColour (juce::Label::textColourId), makeDarkPalette().accent);

    ScopedTheme light (true);
    // refreshThemeColours carries the light theme to both the header and the readout.
    panel.refreshThemeColours();
    EXPECT_EQ (panel.headerLabel.findColour (juce::Label::textColourId), makeLightPalette().accent);
    EXPECT_EQ (panel.gainReadout.findColour (juce::Label::textColourId), makeLightPalette().textDim);
}

TEST_F (ModulePanelTest, HeadersAreBoldAccentCaptions)
{
    // Output's header reads LEVELS, Motion's reads VELL MOTION, and EQ's reads EQUALIZER.
    for (const auto& [kind, title] : std::vector<std::pair<std::string, juce::String>> {
             { "Motion", "VELL MOTION" },
             { "Filter", "FILTER" },
             { "Harmony", "HARMONY" },
             { "Mix", "MIX" },
             { "Dynamics", "DYNAMICS" },
             { "EQ", "EQUALIZER" },
             { "DualVoice", "DUAL VOICE" },
             { "Delay", "DELAY" },
             { "Output", "LEVELS" },
             { "Master", "MASTER" } })
    {
        auto panel = makePanel (kind, processor.apvts);
        auto* header = findOwnLabel (*panel, title);
        ASSERT_NE (header, nullptr) << kind;
        EXPECT_TRUE (header->getFont().isBold());
        // Every header uses a 10 px bold font, coloured in the current accent.
        EXPECT_FLOAT_EQ (header->getFont().getHeight(), 10.0f);
        EXPECT_EQ (header->findColour (juce::Label::textColourId), currentTheme().palette.accent);
    }
}
TEST_F (ModulePanelTest, EqGraphFollowsAllFourBandGainsOnEachTick)
{
    EQModuleComponent panel (processor.apvts);
    auto* graph = findComponent<EQGraphComponent> (panel);
    ASSERT_NE (graph, nullptr);
    EXPECT_FLOAT_EQ (graph->getPresenceGain(), 0.0f);

    setParameter (ParamID::eqLowGain, 4.0f);
    setParameter (ParamID::eqMidGain, -3.0f);
    setParameter (ParamID::eqHighGain, 2.5f);
    setParameter (ParamID::eqPresenceGain, 6.0f);
    EXPECT_FLOAT_EQ (graph->getPresenceGain(), 0.0f) << "the graph polls; it does not listen";

    // Calls the panel's timer callback once through its juce::Timer base, standing in for one tick
    // without running the message loop.
    static_cast<juce::Timer&> (panel).timerCallback();
    EXPECT_FLOAT_EQ (graph->getLowGain(), 4.0f);
    EXPECT_FLOAT_EQ (graph->getMidGain(), -3.0f);
    EXPECT_FLOAT_EQ (graph->getHighGain(), 2.5f);
    EXPECT_FLOAT_EQ (graph->getPresenceGain(), 6.0f);
    EXPECT_TRUE (panel.isTimerRunning());
    // A 66 ms interval, about 15 polls a second.
    EXPECT_EQ (panel.getTimerInterval(), 66);
}
} // namespace
