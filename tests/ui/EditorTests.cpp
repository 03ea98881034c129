/*
 * Tests the editor that OrvaneProcessor creates: its default size and resize limits, where
 * computeLayout puts each child at the three allowed sizes, what it paints in each theme, live
 * theme switching, how it feeds and sanitises meter levels, the motion scope trace and the delayed
 * tour overlay. Each test gets a fresh processor from the fixture and opens editors from it. Some
 * tests call the editor's timer callback directly, so meter and scope values move without a
 * running message loop. Pixel checks render components to images and compare them with palette
 * colours, within a small colourDistance tolerance for anti-aliased or blended pixels.
 */
#include "engine/OrvaneProcessor.h"
#include "engine/ParameterIds.h"
#include "support/ComponentSearch.h"
#include "support/MessagePump.h"
#include "support/ScopedTemporaryHome.h"
#include "support/ScreenshotHelpers.h"
#include "ui/LevelMeterComponent.h"
#include "ui/MotionModuleComponent.h"
#include "ui/OrvaneEditor.h"
#include "ui/OutputModuleComponent.h"
#include "ui/ThemeState.h"
#include "ui/TopBarComponent.h"
#include "ui/TourFlag.h"
#include "ui/TourOverlay.h"
#include "ui/VellspaceComponent.h"
#include "ui/WaveScopeComponent.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <thread>

namespace
{
using namespace orvane::test;

// Editors are held in local unique_ptrs inside the test body, so they are destroyed before the
// fixture and its processor when the test returns.
class EditorTest : public ::testing::Test
{
protected:
    std::unique_ptr<OrvaneEditor> openEditor()
    {
        // createEditor returns a base-class pointer, and dynamic_cast turns anything that is not
        // an OrvaneEditor into null. The editor is never added to the desktop, so these tests work
        // on an off-screen component.
        return std::unique_ptr<OrvaneEditor> (dynamic_cast<OrvaneEditor*> (processor.createEditor()));
    }

    // One call stands for one interval of the editor's timer. Tests step meters and the scope this
    // way, so nothing depends on real time passing.
    static void tick (OrvaneEditor& editor) { static_cast<juce::Timer&> (editor).timerCallback(); }

    static OutputModuleComponent& outputPanelOf (OrvaneEditor& editor)
    {
        // ASSERT_* macros can only be used in functions that return void, so the lookup is checked
        // with EXPECT_NE instead.
        auto* panel = findComponent<OutputModuleComponent> (editor, false);
        EXPECT_NE (panel, nullptr);
        return *panel;
    }

    OrvaneProcessor processor;
};

TEST_F (EditorTest, ProcessorCreatesTheEditorAtItsDefaultSize)
{
    auto editor = openEditor();
    ASSERT_NE (editor, nullptr);
    // The default size also sets the ratio: the constrainer test below expects 1400/920 as the
    // fixed aspect ratio.
    EXPECT_EQ (editor->getWidth(), 1400);
    EXPECT_EQ (editor->getHeight(), 920);
    EXPECT_TRUE (processor.hasEditor());
}

TEST_F (EditorTest, ResizesOnlyWithinItsLimitsAtTheFixedRatio)
{
    auto editor = openEditor();
    EXPECT_TRUE (editor->isResizable());

    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 1050);
    EXPECT_EQ (constrainer->getMinimumHeight(), 690);
    EXPECT_EQ (constrainer->getMaximumWidth(), 2800);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1840);
    // 1400/920, 1050/690 and 2800/1840 all reduce to 35/23, so the minimum and maximum sizes lie
    // exactly on the fixed ratio.
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1400.0 / 920.0);

    struct Request
    {
        int width, height, expectedWidth, expectedHeight;
    };

    // 5000x5000 is clamped down to the maximum and 400x300 up to the minimum. 2100x1380 is 1.5
    // times the default size, already on the ratio, so it must pass through unchanged.
    for (const auto& request : { Request { 5000, 5000, 2800, 1840 }, Request { 400, 300, 1050, 690 }, Request { 2100, 1380, 2100, 1380 } })
    {
        editor->setBoundsConstrained ({ 0, 0, request.width, request.height });
        EXPECT_EQ (editor->getWidth(), request.expectedWidth) << request.width << "x" << request.height;
        EXPECT_EQ (editor->getHeight(), request.expectedHeight) << request.width << "x" << request.height;
    }

    // 1800x900 has ratio 2.0, off the fixed ratio, so the constrainer must change one side. Only
    // closeness within 0.003 is required because the adjusted side is rounded to whole pixels.
    editor->setBoundsConstrained ({ 0, 0, 1800, 900 });
    EXPECT_NEAR (static_cast<double> (editor->getWidth()) / editor->getHeight(), 1400.0 / 920.0, 0.003);
}

// One parameterised case: a window size and the rectangle every child is expected to get at that
// size.
struct EditorLayoutCase
{
    int width, height;
    OrvaneEditor::Layout expected;
};

class EditorLayoutTest : public EditorTest,
                         public ::testing::WithParamInterface<EditorLayoutCase>
{
};

TEST_P (EditorLayoutTest, PlacesEveryChildOnTheGrid)
{
    const auto& layoutCase = GetParam();
    const auto& expected = layoutCase.expected;
    // computeLayout is static, so the pure geometry is checked first, without an editor.
    const auto layout = OrvaneEditor::computeLayout (layoutCase.width, layoutCase.height);

    // Each actual/expected pair carries a name, so a failed comparison says which child is wrong.
    const std::vector<std::pair<const char*, std::pair<juce::Rectangle<int>, juce::Rectangle<int>>>> rows {
        { "topBar", { layout.topBar, expected.topBar } },
        { "filterPanel", { layout.filterPanel, expected.filterPanel } },
        { "harmonyPanel", { layout.harmonyPanel, expected.harmonyPanel } },
        { "spaceLabel", { layout.spaceLabel, expected.spaceLabel } },
        { "vellspace", { layout.vellspace, expected.vellspace } },
        { "mixPanel", { layout.mixPanel, expected.mixPanel } },
        { "eqPanel", { layout.eqPanel, expected.eqPanel } },
        { "outputPanel", { layout.outputPanel, expected.outputPanel } },
        { "delayPanel", { layout.delayPanel, expected.delayPanel } },
        { "dualVoicePanel", { layout.dualVoicePanel, expected.dualVoicePanel } },
        { "motionPanel", { layout.motionPanel, expected.motionPanel } },
        { "dynamicsPanel", { layout.dynamicsPanel, expected.dynamicsPanel } },
        { "masterPanel", { layout.masterPanel, expected.masterPanel } },
        { "footerLabel", { layout.footerLabel, expected.footerLabel } },
        { "tourOverlay", { layout.tourOverlay, expected.tourOverlay } },
    };

    for (const auto& [name, rectangles] : rows)
        EXPECT_EQ (rectangles.first, rectangles.second) << name;

    // The children of a window of that size sit where the layout says.
    auto editor = openEditor();
    // Resizing makes the editor lay out its children. The real child bounds must then match the
    // same expected rectangles that computeLayout was checked against.
    editor->setSize (layoutCase.width, layoutCase.height);

    // A missing child maps to the impossible rectangle (-1, -1, 0, 0), so the comparison fails
    // with a readable value instead of dereferencing null.
    const auto boundsOf = [&editor] (auto* child)
    { return child != nullptr ? child->getBounds() : juce::Rectangle<int> { -1, -1, 0, 0 }; };
    EXPECT_EQ (boundsOf (findComponent<TopBarComponent> (*editor, false)), expected.topBar);
    EXPECT_EQ (boundsOf (findComponent<FilterModuleComponent> (*editor, false)), expected.filterPanel);
    EXPECT_EQ (boundsOf (findComponent<HarmonyModuleComponent> (*editor, false)), expected.harmonyPanel);
    // Labels have no type of their own, so the section label is found by its text.
    EXPECT_EQ (boundsOf (findOwnLabel (*editor, "SPACE")), expected.spaceLabel);
    EXPECT_EQ (boundsOf (findComponent<VellspaceComponent> (*editor, false)), expected.vellspace);
    EXPECT_EQ (boundsOf (findComponent<MixModuleComponent> (*editor, false)), expected.mixPanel);
    EXPECT_EQ (boundsOf (findComponent<EQModuleComponent> (*editor, false)), expected.eqPanel);
    EXPECT_EQ (boundsOf (findComponent<OutputModuleComponent> (*editor, false)), expected.outputPanel);
    EXPECT_EQ (boundsOf (findComponent<DelayModuleComponent> (*editor, false)), expected.delayPanel);
    EXPECT_EQ (boundsOf (findComponent<DualVoiceModuleComponent> (*editor, false)), expected.dualVoicePanel);
    EXPECT_EQ (boundsOf (findComponent<MotionModuleComponent> (*editor, false)), expected.motionPanel);
    EXPECT_EQ (boundsOf (findComponent<DynamicsModuleComponent> (*editor, false)), expected.dynamicsPanel);
    EXPECT_EQ (boundsOf (findComponent<MasterModuleComponent> (*editor, false)), expected.masterPanel);
    // The footer label is found by its exact UTF-8 text, the same literal the footer test below
    // uses.
    EXPECT_EQ (boundsOf (findOwnLabel (*editor, juce::CharPointer_UTF8 ("TOLVIK LABS  \xc2\xa9  2026"))), expected.footerLabel);
    EXPECT_EQ (boundsOf (findComponent<TourOverlay> (*editor, false)), expected.tourOverlay);

    if (screenshotsRequested())
        renderAndKeep (*editor, "editor-" + juce::String (layoutCase.width) + "x" + juce::String (layoutCase.height));
}

// The three cases are the default, minimum and maximum sizes, and each brace list follows Layout's
// member order. At 1400 wide the five bottom panels are 274 px each with 4 px gaps: 7 + 5*274 +
// 4*4 = 1393 = 1400 - 7. The footer row starts at 920 - 38 = 882.
INSTANTIATE_TEST_SUITE_P (
    AllowedSizes,
    EditorLayoutTest,
    ::testing::Values (
        EditorLayoutCase { 1400, 920, { { 0, 0, 1400, 76 }, { 5, 80, 155, 497 }, { 165, 80, 155, 497 }, { 325, 80, 610, 16 }, { 325, 96, 610, 481 }, { 940, 80, 110, 497 }, { 1055, 80, 175, 497 }, { 1235, 80, 160, 497 }, { 7, 581, 274, 297 }, { 285, 581, 274, 297 }, { 563, 581, 274, 297 }, { 841, 581, 274, 297 }, { 1119, 581, 274, 297 }, { 1120, 882, 268, 38 }, { 0, 0, 1400, 920 } } },
        EditorLayoutCase { 1050, 690, { { 0, 0, 1050, 76 }, { 5, 80, 155, 354 }, { 165, 80, 155, 354 }, { 325, 80, 260, 16 }, { 325, 96, 260, 338 }, { 590, 80, 110, 354 }, { 705, 80, 175, 354 }, { 885, 80, 160, 354 }, { 7, 438, 204, 210 }, { 215, 438, 204, 210 }, { 423, 438, 204, 210 }, { 631, 438, 204, 210 }, { 839, 438, 204, 210 }, { 770, 652, 268, 38 }, { 0, 0, 1050, 690 } } },
        EditorLayoutCase { 2800, 1840, { { 0, 0, 2800, 76 }, { 5, 80, 155, 1067 }, { 165, 80, 155, 1067 }, { 325, 80, 2010, 16 }, { 325, 96, 2010, 1051 }, { 2340, 80, 110, 1067 }, { 2455, 80, 175, 1067 }, { 2635, 80, 160, 1067 }, { 7, 1151, 554, 647 }, { 565, 1151, 554, 647 }, { 1123, 1151, 554, 647 }, { 1681, 1151, 554, 647 }, { 2239, 1151, 554, 647 }, { 2520, 1802, 268, 38 }, { 0, 0, 2800, 1840 } } }),
    [] (const auto& testInfo)
    { return std::to_string (testInfo.param.width) + "x" + std::to_string (testInfo.param.height); });

// The width steps through 1050..2800 by 25. The left column takes 5+155+5+155+5 = 325 px and the
// right column takes 5+110+5+175+5+160+5 = 465 px, so the sphere field gets width - 790. At 1400
// that is 610 px.
TEST (EditorLayout, OnlyTheSphereColumnAndBottomRowGrowWithTheWidth)
{
    for (int width = 1050; width <= 2800; width += 25)
    {
        // The height follows the fixed ratio, rounded. For example, width 1075 gives 1075*920/1400
        // = 706.43, so the height is 706.
        const auto height = juce::roundToInt (width * 920.0 / 1400.0);
        const auto layout = OrvaneEditor::computeLayout (width, height);

        EXPECT_EQ (layout.mixPanel.getWidth(), 110) << width;
        EXPECT_EQ (layout.eqPanel.getWidth(), 175) << width;
        EXPECT_EQ (layout.outputPanel.getWidth(), 160) << width;
        EXPECT_EQ (layout.vellspace.getWidth(), width - 790) << width;
        EXPECT_EQ (layout.outputPanel.getRight(), width - 5) << width;
        EXPECT_EQ (layout.masterPanel.getRight(), width - 7) << width;
    }
}

TEST_F (EditorTest, FooterNamesTheMakerAndAFixedYear)
{
    auto editor = openEditor();
    auto* footer = findOwnLabel (*editor, juce::CharPointer_UTF8 ("TOLVIK LABS  \xc2\xa9  2026"));
    ASSERT_NE (footer, nullptr);
    // The year is a constant of the editor, not read from the clock, so the label text and this
    // lookup stay stable.
    EXPECT_EQ (OrvaneEditor::copyrightYear, 2026);
    EXPECT_TRUE (footer->getFont().isBold());
    EXPECT_FLOAT_EQ (footer->getFont().getHeight(), 13.0f);
    EXPECT_EQ (footer->getJustificationType(), juce::Justification::centredLeft);
}

// The window's own painting: gradient, grid, footer band, the panels' cards and accent headers.
class EditorPixelTest : public EditorTest,
                        public ::testing::WithParamInterface<bool>
{
};

// The test runs once per theme. The theme is set before the editor opens, so the editor paints in
// that theme from its first frame.
TEST_P (EditorPixelTest, RendersTheThemeAt1400x920)
{
    const bool light = GetParam();
    ScopedTheme theme (light);
    const auto& palette = currentTheme().palette;
    auto editor = openEditor();

    const auto image = renderAndKeep (*editor, light ? "editor-light" : "editor-dark");
    ASSERT_EQ (image.getWidth(), 1400);
    ASSERT_EQ (image.getHeight(), 920);

    // The expected background is a vertical gradient from a colour 5 % brighter at the top down to
    // the palette background. backgroundAt(y) interpolates by y/920, so row 460 is halfway between
    // the two.
    const auto top = palette.background.brighter (0.05f);
    const auto backgroundAt = [&] (int y)
    { return top.interpolatedWith (palette.background, static_cast<float> (y) / 920.0f); };

    // Between the filter and harmony panels, off the grid.
    EXPECT_LT (colourDistance (image.getPixelAt (162, 301), backgroundAt (301)), 4);

    // A grid line is the background with a faint outline over it.
    const auto gridLine = backgroundAt (320).overlaidWith (palette.outline.withAlpha (static_cast<juce::uint8> (15)));
    // x 162 lies in the 5 px gap between the filter panel (5..159) and the harmony panel (165..).
    // Row 320 falls on a grid line, which is the background overlaid with the outline colour at
    // alpha 15.
    EXPECT_LT (colourDistance (image.getPixelAt (162, 320), gridLine), 4);

    // The footer band darkens whatever lies under it.
    const auto band = backgroundAt (901).overlaidWith (palette.background.darker (0.18f).withAlpha (static_cast<juce::uint8> (140)));
    // (601, 901) is below the bottom row, which ends at 878, and left of the footer label, which
    // starts at 1120. So only the band over the gradient shows there.
    EXPECT_LT (colourDistance (image.getPixelAt (601, 901), band), 4);

    // Inside the filter panel, below its controls: the card colour.
    EXPECT_EQ (image.getPixelAt (82, 480), palette.panel);

    // Somewhere in the "FILTER" header the text is drawn in the accent.
    const auto hasColourNear = [&image] (juce::Rectangle<int> area, juce::Colour wanted, int tolerance)
    {
        // The scan returns on the first pixel within tolerance. An empty area never enters the
        // loop and counts as not found.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (colourDistance (image.getPixelAt (x, y), wanted) <= tolerance)
                    return true;
        return false;
    };

    // Text is anti-aliased, so the header and footer get loose tolerances of 40 and 60. The meter
    // area (1240, 110) lies inside the output panel, which spans x 1235..1394, and there the plain
    // control colour must appear almost exactly.
    EXPECT_TRUE (hasColourNear ({ 11, 86, 60, 14 }, palette.accent, 40)) << "header text in the accent";
    EXPECT_TRUE (hasColourNear ({ 1120, 882, 268, 38 }, palette.textDim, 60)) << "footer text in the dim text colour";
    EXPECT_TRUE (hasColourNear ({ 1240, 110, 150, 300 }, palette.control, 2)) << "level meters";

    // The maker logo ends 8 pixels left of the footer text; only the light theme's is wide enough to reach x 1049.
    const auto hasInk = [&] (juce::Rectangle<int> area)
    {
        // The band colour is worked out per row because the gradient under it changes with y.
        const auto bandColour = [&] (int y)
        { return backgroundAt (y).overlaidWith (palette.background.darker (0.18f).withAlpha (static_cast<juce::uint8> (140))); };

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (colourDistance (image.getPixelAt (x, y), bandColour (y)) > 40)
                    return true;
        return false;
    };

    // Ink is any pixel more than 40 away from the band. The footer text starts at 1120, so a logo
    // ending 8 px before it stops at 1112, and x 1081..1110 falls inside the logo in both themes.
    EXPECT_TRUE (hasInk ({ 1081, 886, 30, 30 })) << "logo beside the footer text";
    // A 64 px logo ending at 1112 starts at 1049, so it reaches this strip. A 39 px logo starts
    // near 1074 and leaves x 1049..1060 empty, so ink here must match the light parameter.
    EXPECT_EQ (hasInk ({ 1049, 886, 12, 30 }), light) << "64 px wide in the light theme, 39 px in the dark one";
    // x 1113..1118 is the 8 px clear gap before the footer text, so no ink may appear in either
    // theme.
    EXPECT_FALSE (hasInk ({ 1113, 886, 6, 30 })) << "8 px clear before the footer text";
}

// Instances are named Dark and Light after the bool parameter.
INSTANTIATE_TEST_SUITE_P (BothThemes, EditorPixelTest, ::testing::Values (false, true), [] (const auto& testInfo)
                          { return testInfo.param ? "Light" : "Dark"; });

TEST_F (EditorTest, ThemeSwitchRecoloursTheWholeTreeAndBack)
{
    ScopedTheme dark (false);
    auto editor = openEditor();

    auto* caption = &findKnob (*editor, "CUTOFF")->caption;
    auto* header = findOwnLabel (*findComponent<FilterModuleComponent> (*editor, false), "FILTER");
    auto* box = findBox (*editor, "Filter Type");
    ASSERT_NE (header, nullptr);
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (caption->findColour (juce::Label::textColourId), makeDarkPalette().textDim);

    // The theme is switched on a live editor without reopening it. The checks below cover the
    // look-and-feel, label, combo box and readout colours across the whole tree.
    currentTheme().setLightTheme (1);
    const auto light = makeLightPalette();
    EXPECT_EQ (editor->getLookAndFeel().findColour (juce::PopupMenu::backgroundColourId), light.panel);
    EXPECT_EQ (header->findColour (juce::Label::textColourId), light.accent);
    EXPECT_EQ (caption->findColour (juce::Label::textColourId), light.textDim);
    EXPECT_EQ (box->findColour (juce::ComboBox::backgroundColourId), light.control);
    EXPECT_EQ (box->findColour (juce::ComboBox::arrowColourId), light.textDim);
    EXPECT_EQ (outputPanelOf (*editor).gainReadout.findColour (juce::Label::textColourId), light.textDim);

    // Rendering after the switch shows the panel cards are actually repainted in the new colour,
    // not just recoloured in their colour settings.
    const auto lightImage = renderAndKeep (*editor, "editor-switched-light");
    EXPECT_EQ (lightImage.getPixelAt (82, 480), light.panel);

    currentTheme().setLightTheme (0);
    const auto darkPalette = makeDarkPalette();
    EXPECT_EQ (editor->getLookAndFeel().findColour (juce::PopupMenu::backgroundColourId), darkPalette.panel);
    EXPECT_EQ (header->findColour (juce::Label::textColourId), darkPalette.accent);
    // Switching back must restore captions to the dim text colour.
    EXPECT_EQ (caption->findColour (juce::Label::textColourId), darkPalette.textDim) << "captions come back dim";
    EXPECT_EQ (renderComponent (*editor).getPixelAt (82, 480), darkPalette.panel);
}

/** The pixels of two editors' renders that no visible child covers differ nowhere. */
testing::AssertionResult sameBackground (OrvaneEditor& editor, OrvaneEditor& reference)
{
    // Both editors are rendered. The editor's own bounds minus every visible direct child leaves
    // the background region, and each pixel there is compared exactly, stopping at the first
    // mismatch with its coordinates.
    const auto image = renderComponent (editor);
    const auto expected = renderComponent (reference);

    if (image.getBounds() != expected.getBounds())
        return testing::AssertionFailure() << "sizes differ";

    // The rectangles of the editor, not of the reference, decide the region. So the two must share
    // a size, which the check above enforces.
    juce::RectangleList<int> background (editor.getLocalBounds());
    for (auto* child : editor.getChildren())
        if (child->isVisible())
            background.subtract (child->getBounds());

    int compared = 0;
    for (const auto& area : background)
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x, ++compared)
                if (image.getPixelAt (x, y) != expected.getPixelAt (x, y))
                    return testing::AssertionFailure() << "differs at " << x << ", " << y;

    // If children cover the whole editor, no pixels are compared. That counts as a failure so the
    // check cannot pass without comparing anything.
    return compared > 0 ? testing::AssertionSuccess() : testing::AssertionFailure() << "no background to compare";
}

TEST_F (EditorTest, BackgroundFollowsThemeAndSizeChanges)
{
    ScopedTheme dark (false);
    auto editor = openEditor();
    // The editor paints once in the dark theme first, so the later comparisons test an editor that
    // has already painted in a different state.
    renderComponent (*editor);

    // Each reference is painted for the first time in the state it stands for.
    const auto freshEditor = [this] (int width, int height, bool withField)
    {
        // Each reference is created after the state change it stands for, so its first paint is
        // already in the target theme and size.
        auto reference = openEditor();
        reference->setSize (width, height);
        findComponent<VellspaceComponent> (*reference)->setVisible (withField);
        return reference;
    };

    currentTheme().setLightTheme (1);
    EXPECT_TRUE (sameBackground (*editor, *freshEditor (1400, 920, true))) << "after switching to light";

    editor->setSize (1050, 690);
    EXPECT_TRUE (sameBackground (*editor, *freshEditor (1050, 690, true))) << "after a resize";

    // Where the sphere field does not paint, the background shows.
    auto* field = findComponent<VellspaceComponent> (*editor);
    field->setVisible (false);
    EXPECT_TRUE (sameBackground (*editor, *freshEditor (1050, 690, false))) << "with the field hidden";
    // With the field hidden, its centre pixel must be fully opaque, meaning the editor itself
    // paints the area the field would have covered.
    EXPECT_EQ (renderComponent (*editor).getPixelAt (field->getBounds().getCentreX(), field->getBounds().getCentreY()).getAlpha(), 255);

    currentTheme().setLightTheme (0);
    EXPECT_TRUE (sameBackground (*editor, *freshEditor (1050, 690, false))) << "back in the dark theme";
}

TEST_F (EditorTest, ThemeButtonStillWorksAfterAnotherEditorClosed)
{
    ScopedTheme dark (false);
    auto first = openEditor();
    auto second = openEditor();
    // With two editors open, the shared theme holds one change callback.
    ASSERT_TRUE (currentTheme().onThemeChanged != nullptr);

    second.reset();
    // Closing the second editor clears the shared callback even though the first is still open.
    EXPECT_TRUE (currentTheme().onThemeChanged == nullptr) << "closing any editor clears the shared callback";

    auto* topBar = findComponent<TopBarComponent> (*first, false);
    ASSERT_NE (topBar, nullptr);
    // The first editor's top bar keeps its own toggle. The checks below show that this toggle
    // alone flips the theme and recolours that editor, so recolouring does not depend on the
    // cleared shared callback.
    ASSERT_TRUE (topBar->onToggleTheme != nullptr);
    auto* header = findOwnLabel (*findComponent<FilterModuleComponent> (*first, false), "FILTER");

    topBar->onToggleTheme();
    EXPECT_EQ (currentTheme().isLight, 1);
    EXPECT_EQ (header->findColour (juce::Label::textColourId), makeLightPalette().accent);
    EXPECT_EQ (first->getLookAndFeel().findColour (juce::ComboBox::backgroundColourId), makeLightPalette().control);

    topBar->onToggleTheme();
    EXPECT_EQ (currentTheme().isLight, 0);
    EXPECT_EQ (header->findColour (juce::Label::textColourId), makeDarkPalette().accent);
}

TEST_F (EditorTest, MeterFeedPassesLevelsAndRejectsFaultyOnes)
{
    auto editor = openEditor();
    auto& output = outputPanelOf (*editor);

    // The levels are written straight into the processor's public fields. One editor tick must
    // copy in-range values to the meters unchanged.
    processor.inputLevelLeft = 0.5f;
    processor.inputLevelRight = 0.25f;
    processor.outputLevelLeft = 0.125f;
    processor.outputLevelRight = 1.0f;
    tick (*editor);

    EXPECT_FLOAT_EQ (output.inputMeter.getLevelLeft(), 0.5f);
    EXPECT_FLOAT_EQ (output.inputMeter.getLevelRight(), 0.25f);
    EXPECT_FLOAT_EQ (output.outputMeter.getLevelLeft(), 0.125f);
    EXPECT_FLOAT_EQ (output.outputMeter.getLevelRight(), 1.0f);

    struct FaultCase
    {
        float level, shown;
    };

    // sanitiseLevel maps NaN, both infinities and negative values to 0, and caps large finite
    // values at 16. For example, 1e30 is shown as 16 and -2 as 0.
    for (const auto& fault : { FaultCase { std::numeric_limits<float>::quiet_NaN(), 0.0f },
                               FaultCase { std::numeric_limits<float>::infinity(), 0.0f },
                               FaultCase { -std::numeric_limits<float>::infinity(), 0.0f },
                               FaultCase { 1.0e30f, 16.0f },
                               FaultCase { -2.0f, 0.0f } })
        EXPECT_FLOAT_EQ (OrvaneEditor::sanitiseLevel (fault.level), fault.shown) << fault.level;
}

TEST_F (EditorTest, AbsurdLevelsDoNotPinTheMeters)
{
    auto editor = openEditor();
    auto& output = outputPanelOf (*editor);

    // The same cases go through the real path, from the processor fields through one editor tick
    // into the meters.
    processor.inputLevelLeft = std::numeric_limits<float>::infinity();
    processor.inputLevelRight = std::numeric_limits<float>::quiet_NaN();
    processor.outputLevelLeft = 1.0e30f;
    processor.outputLevelRight = 0.0f;
    tick (*editor);

    EXPECT_FLOAT_EQ (output.inputMeter.getLevelLeft(), 0.0f);
    EXPECT_FLOAT_EQ (output.inputMeter.getLevelRight(), 0.0f);
    EXPECT_FLOAT_EQ (output.outputMeter.getLevelLeft(), 16.0f);

    processor.outputLevelLeft = 0.0f;
    // The meter's own timer handles decay, separately from the editor timer that feeds it.
    auto& meterTimer = static_cast<juce::Timer&> (output.outputMeter);

    for (int i = 0; i < 40; ++i)
        meterTimer.timerCallback();

    // After the capped value of 16 and a new level of 0, 40 meter ticks must bring the left level
    // below 1.
    EXPECT_LT (output.outputMeter.getLevelLeft(), 1.0f) << "a capped fault decays below full scale within 40 ticks";
}

// Rows of a rendered scope that its trace touches: the trace's vertical extent.
int traceHeight (const juce::Image& image, juce::Colour background)
{
    // top starts past the last row and bottom starts at -1. Any pixel more than 60 away from the
    // background widens the range. No trace returns 0, and trace pixels on rows 5 and 7 give the
    // inclusive extent 3.
    int top = image.getHeight(), bottom = -1;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (colourDistance (image.getPixelAt (x, y), background) > 60)
            {
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y);
            }

    return bottom < 0 ? 0 : bottom - top + 1;
}

TEST_F (EditorTest, MotionScopeTracesTheLfoAndLiesFlatWhileMotionIsOff)
{
    constexpr double sampleRate = 48000.0;
    // The processor is prepared for stereo at 48 kHz with 512-sample blocks, so processBlock can
    // run.
    processor.setPlayConfigDetails (2, 2, sampleRate, 512);
    processor.prepareToPlay (sampleRate, 512);

    struct Case
    {
        const char* name;
        float enabled, depth;
        bool moves;
    };

    for (const auto& c : { Case { "motion on", 1.0f, 1.0f, true }, Case { "motion off", 0.0f, 1.0f, false }, Case { "depth 0", 1.0f, 0.0f, false } })
    {
        SCOPED_TRACE (c.name);

        // Each plain value is converted to the parameter's 0..1 range and set with host
        // notification before the editor opens. The rate is held at 1 in every case, so only the
        // enabled and depth values differ.
        for (const auto& [id, value] : { std::pair { ParamID::motionEnabled, c.enabled }, { ParamID::motionDepth, c.depth }, { ParamID::motionRate, 1.0f } })
        {
            auto* parameter = processor.apvts.getParameter (ParamID::id (id));
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        }

        auto editor = openEditor();
        auto* panel = findComponent<MotionModuleComponent> (*editor, false);
        ASSERT_NE (panel, nullptr);
        auto& scope = panel->getScope();
        // The scope needs more than 20 px so the 70 % and 3 px thresholds below can tell a swing
        // from a flat line.
        ASSERT_GT (scope.getHeight(), 20);

        // Three seconds of audio, one editor tick per 33 ms of it.
        juce::AudioBuffer<float> block (2, 400);
        juce::MidiBuffer midi;

        // Four 400-sample blocks make 1600 samples, which is 33.3 ms at 48 kHz, per editor tick.
        // 90 ticks give 144000 samples, which is 3 s.
        for (int tickIndex = 0; tickIndex < 90; ++tickIndex)
        {
            for (int i = 0; i < 4; ++i)
            {
                block.clear();
                processor.processBlock (block, midi);
            }

            tick (*editor);
        }

        const auto background = currentTheme().palette.panel;
        // The scope is rendered over the panel colour, so traceHeight measures only the trace.
        const auto image = renderComponent (scope, background);
        const auto extent = traceHeight (image, background);

        // A moving trace must span more than 7/10 of the scope height. For example, a 100 px scope
        // needs an extent of at least 71 rows.
        if (c.moves)
        {
            writeScreenshot (renderComponent (*panel), "motion-panel-scope-moving");
            // A full-depth LFO swings between 10 % and 90 % of the height.
            EXPECT_GT (extent, scope.getHeight() * 7 / 10);
        }
        else
        {
            // When motion is off or has zero depth, the line must still be drawn but stay within 3
            // rows.
            EXPECT_GT (extent, 0) << "the line is drawn";
            EXPECT_LE (extent, 3) << "a flat line";
        }
    }
}

TEST_F (EditorTest, TourStartsAfterOpeningAndClosedEditorsAreLeftAlone)
{
    // The tour check runs under a temporary home, so shouldShowTour reports the tour as due.
    ScopedTemporaryHome home;
    ASSERT_TRUE (shouldShowTour());

    auto editor = openEditor();
    // An editor opened and closed at once must not cancel or disturb the pending tour of the
    // editor still open.
    openEditor().reset(); // a host that opens and closes the window at once

    auto* overlay = findComponent<TourOverlay> (*editor, false);
    ASSERT_NE (overlay, nullptr);
    // The overlay is hidden when the editor opens, because the tour starts later.
    EXPECT_FALSE (overlay->isVisible());

    // The framework's timer thread counts down only while messages flow, so keep them flowing.
    const auto giveUpAt = juce::Time::getMillisecondCounter() + 3000;

    // The loop waits up to 3 s, sleeping 10 ms at a time and pumping messages between sleeps.
    while (! overlay->isVisible() && juce::Time::getMillisecondCounter() < giveUpAt)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
        deliverPendingMessages();
    }

    ASSERT_TRUE (overlay->isVisible());
    // Step highlights use the 1400x920 layout. Step 2 is the filter panel and step 4 the sphere
    // field. Step 8 spans the whole bottom row, from x 7 to 1393, which is 1386 px wide.
    ASSERT_EQ (overlay->getSteps().size(), 11u);
    EXPECT_EQ (overlay->getSteps()[2].highlight, juce::Rectangle<int> (5, 80, 155, 497));
    EXPECT_EQ (overlay->getSteps()[4].highlight, juce::Rectangle<int> (325, 96, 610, 481));
    EXPECT_EQ (overlay->getSteps()[8].highlight, juce::Rectangle<int> (7, 581, 1386, 297));
    // The overlay covers the whole editor, the same as layout.tourOverlay.
    EXPECT_EQ (overlay->getBounds(), editor->getLocalBounds());
}
} // namespace
