/*
 * Tests OrvaneLookAndFeel in the dark and the light theme: its colour table, and its drawing
 * routines for text buttons, toggles, combo boxes, labels, linear and rotary sliders and group
 * outlines. Each drawing is rendered into a small image, usually over the palette background, and
 * probed at chosen pixels with a colour tolerance. The fixture applies the theme through
 * ScopedTheme before it builds the look-and-feel, so the colour table built at construction
 * matches that theme. A later theme change reaches the table only after applyPaletteColours is
 * called.
 */
#include "support/ScreenshotHelpers.h"
#include "ui/OrvaneLookAndFeel.h"
#include "ui/ThemeState.h"

#include <gtest/gtest.h>

using orvane::test::pixelNear;
using orvane::test::renderDrawing;

namespace
{
/** Each look-and-feel case runs in the dark and in the light theme. */
struct LookAndFeelTest : testing::TestWithParam<bool>
{
    // theme is declared before lookAndFeel, so the theme is already switched when the
    // look-and-feel is built and reads its colours.
    LookAndFeelTest()
        : theme (GetParam())
    {
    }

    const ThemePalette& palette() const { return currentTheme().palette; }
    juce::Colour backdrop() const { return palette().background; }

    orvane::test::ScopedTheme theme;
    OrvaneLookAndFeel lookAndFeel;
};

// Gives each instance a readable suffix, Dark or Light.
std::string themeName (const testing::TestParamInfo<bool>& info)
{
    return info.param ? "Light" : "Dark";
}

/** Pixel at a point of a rotary slider 60 px square drawn at a position. */
juce::Image drawKnob (OrvaneLookAndFeel& lookAndFeel, juce::Slider& slider, int size, float position, juce::Colour backdrop)
{
    // Draws the knob with its arc running from 1.2 pi to 2.8 pi radians, 1.6 pi wide. Position 0
    // lies at the arc's start and position 1 at its end.
    return renderDrawing (size, size, backdrop, [&] (juce::Graphics& g)
                          { lookAndFeel.drawRotarySlider (g, 0, 0, size, size, position, juce::MathConstants<float>::pi * 1.2f, juce::MathConstants<float>::pi * 2.8f, slider); });
}
} // namespace

TEST_P (LookAndFeelTest, ColourTableFollowsThePalette)
{
    const auto& p = palette();

    struct Entry
    {
        int colourId;
        juce::Colour expected;
    };

    // The alpha bytes give fixed fractions of the accent: 153/255 = 0.6 for the track, 76/255 ≈
    // 0.3 for a highlighted menu row, and 102/255 = 0.4 for a toggled button.
    const Entry entries[] = {
        { juce::Slider::backgroundColourId, p.control },
        { juce::Slider::thumbColourId, p.accent },
        { juce::Slider::trackColourId, p.accent.withAlpha ((juce::uint8) 153) },
        { juce::Slider::rotarySliderFillColourId, p.accent },
        { juce::Slider::rotarySliderOutlineColourId, p.outline },
        { juce::ComboBox::backgroundColourId, p.control },
        { juce::ComboBox::textColourId, p.text },
        { juce::ComboBox::outlineColourId, p.outline },
        { juce::ComboBox::arrowColourId, p.textDim },
        { juce::PopupMenu::backgroundColourId, p.panel },
        { juce::PopupMenu::textColourId, p.text },
        { juce::PopupMenu::highlightedBackgroundColourId, p.accent.withAlpha ((juce::uint8) 76) },
        { juce::TextButton::buttonColourId, p.control },
        { juce::TextButton::buttonOnColourId, p.accent.withAlpha ((juce::uint8) 102) },
        { juce::TextButton::textColourOffId, p.textDim },
        { juce::TextButton::textColourOnId, p.accent },
        { juce::ToggleButton::textColourId, p.text },
        { juce::ToggleButton::tickColourId, p.accent },
        { juce::ToggleButton::tickDisabledColourId, p.textDim },
        { juce::Label::textColourId, p.text },
        { juce::GroupComponent::outlineColourId, p.outline },
        { juce::GroupComponent::textColourId, p.textDim },
    };

    // The id is printed with each mismatch, so one failing entry can be found without stopping the
    // rest.
    for (const auto& entry : entries)
        EXPECT_EQ (lookAndFeel.findColour (entry.colourId), entry.expected) << "colour id " << entry.colourId;
}

TEST_P (LookAndFeelTest, ThemeSwitchReachesTheTableOnlyAfterApplying)
{
    // before is a copy, so it keeps the old theme's colours after the flip below.
    const auto before = palette();
    // Flips the theme to the one this instance did not start in.
    currentTheme().setLightTheme (currentTheme().isLight != 0 ? 0 : 1);
    const auto after = palette();

    // The table still holds the old control colour, because flipping the theme alone does not
    // rebuild it.
    EXPECT_EQ (lookAndFeel.findColour (juce::ComboBox::backgroundColourId), before.control);

    lookAndFeel.applyPaletteColours();
    EXPECT_EQ (lookAndFeel.findColour (juce::ComboBox::backgroundColourId), after.control);
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::backgroundColourId), after.panel);
    EXPECT_EQ (lookAndFeel.findColour (juce::Label::textColourId), after.text);
}

TEST_P (LookAndFeelTest, ToggledTextButtonShowsAccentFillOutlineAndSheen)
{
    juce::TextButton button ("Go");
    button.setBounds (0, 0, 120, 30);
    button.setToggleState (true, juce::dontSendNotification);

    // Renders only the button's background, for a toggled button, with or without hover and never
    // pressed.
    const auto draw = [&] (bool highlighted)
    {
        return renderDrawing (120, 30, backdrop(), [&] (juce::Graphics& g)
                              { lookAndFeel.drawButtonBackground (g, button, {}, highlighted, false); });
    };

    const auto image = draw (false);
    // The plain toggled fill is the accent at alpha 64, about 25 %, over the backdrop.
    const auto accentFill = palette().accent.withAlpha ((juce::uint8) 64);

    // Near the bottom the sheen has faded: only the accent fill is left.
    EXPECT_TRUE (pixelNear (image, 60, 27, backdrop().overlaidWith (accentFill), 12));

    // The sheen adds accent towards the top.
    const auto top = image.getPixelAt (60, 2);
    const auto bottom = image.getPixelAt (60, 27);
    // The top pixel must sit closer to the accent than the bottom one, which shows the sheen is a
    // gradient fading downward.
    EXPECT_LT (orvane::test::colourDistance (top, palette().accent),
               orvane::test::colourDistance (bottom, palette().accent));

    // Outline at the left edge in accent at alpha 178.
    EXPECT_TRUE (pixelNear (image, 0, 15, backdrop().overlaidWith (palette().accent.withAlpha ((juce::uint8) 178)), 40));

    // Hovering brightens the fill.
    const auto hovered = draw (true).getPixelAt (60, 27);
    // The same bottom pixel must be brighter when hovered, so the brightening reaches the fill
    // itself, not only the sheen.
    EXPECT_GT (hovered.getPerceivedBrightness(), bottom.getPerceivedBrightness());
}

TEST_P (LookAndFeelTest, PlainTextButtonUsesControlAndDarkensWhenDown)
{
    juce::TextButton button ("Go");
    button.setBounds (0, 0, 120, 30);

    const auto up = renderDrawing (120, 30, backdrop(), [&] (juce::Graphics& g)
                                   { lookAndFeel.drawButtonBackground (g, button, {}, false, false); });
    const auto down = renderDrawing (120, 30, backdrop(), [&] (juce::Graphics& g)
                                     { lookAndFeel.drawButtonBackground (g, button, {}, false, true); });

    EXPECT_TRUE (pixelNear (up, 60, 15, palette().control, 3));
    // Pressing darkens the control colour by 0.1, within 3 per channel.
    EXPECT_TRUE (pixelNear (down, 60, 15, palette().control.darker (0.1f), 3));
}

TEST_P (LookAndFeelTest, ToggleButtonDrawsPillWithKnobAtEitherEnd)
{
    juce::ToggleButton toggle ("Sync");
    toggle.setBounds (0, 0, 100, 24);

    const auto draw = [&]
    {
        return renderDrawing (100, 24, backdrop(), [&] (juce::Graphics& g)
                              { lookAndFeel.drawToggleButton (g, toggle, false, false); });
    };

    // y = 4: the knob's centre is at (4 + 6.72, 11) off and (18.56 + 6.72, 11) on.
    const auto off = draw();
    // Off: x 10 sits on the knob, centred near 10.7, in textDim; x 25 shows the empty pill in the
    // control colour.
    EXPECT_TRUE (pixelNear (off, 10, 11, palette().textDim));
    EXPECT_TRUE (pixelNear (off, 25, 11, palette().control));

    toggle.setToggleState (true, juce::dontSendNotification);
    const auto on = draw();
    // On: the knob moves to near x 25.3 in full accent, and the pill behind it, at x 8, fills with
    // accent at alpha 89 (about 35 %).
    EXPECT_TRUE (pixelNear (on, 25, 11, palette().accent));
    EXPECT_TRUE (pixelNear (on, 8, 11, backdrop().overlaidWith (palette().accent.withAlpha ((juce::uint8) 89)), 12));
}

TEST_P (LookAndFeelTest, ComboBoxHasControlBodyAndDownArrowAndPlacesItsText)
{
    juce::ComboBox box;
    box.setBounds (0, 0, 140, 26);

    const auto image = renderDrawing (140, 26, backdrop(), [&] (juce::Graphics& g)
                                      { lookAndFeel.drawComboBox (g, 140, 26, false, 0, 0, 0, 0, box); });

    // x 40 lies well inside the body, clear of the text and of the arrow near the right edge.
    EXPECT_TRUE (pixelNear (image, 40, 13, palette().control));
    EXPECT_TRUE (pixelNear (image, 128, 12, palette().textDim, 40)); // inside the arrow's upper part
    EXPECT_TRUE (pixelNear (image, 128, 5, palette().control));      // above the arrow

    juce::Label label;
    // The label is placed from x 6 to 122 and given a 12.5 px font, the same size that
    // collectTexts uses as the design font for box items.
    lookAndFeel.positionComboBoxText (box, label);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (6, 1, 116, 24)) << "ends 2 px before the arrow";
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 12.5f);
}

TEST_P (LookAndFeelTest, LabelTextIsOpaqueWhenEnabledAndHalfWhenDisabled)
{
    // The image starts transparent, so the highest alpha found is the text's own opacity. The
    // colour is given alpha 0x40 to show that the enabled look draws the text fully opaque
    // regardless.
    juce::Label label ({}, "H");
    label.setBounds (0, 0, 60, 60);
    label.setFont (juce::Font (48.0f, juce::Font::bold));
    label.setColour (juce::Label::textColourId, palette().text.withAlpha ((juce::uint8) 0x40));

    const auto maximumAlpha = [&]
    {
        const auto image = renderDrawing (60, 60, juce::Colours::transparentBlack, [&] (juce::Graphics& g)
                                          { lookAndFeel.drawLabel (g, label); });
        int alpha = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                alpha = juce::jmax (alpha, (int) image.getPixelAt (x, y).getAlpha());
        return alpha;
    };

    EXPECT_EQ (maximumAlpha(), 255);

    label.setEnabled (false);
    // Disabled text is drawn at half opacity, 128 give or take 1.
    EXPECT_NEAR (maximumAlpha(), 128, 1);
}

TEST_P (LookAndFeelTest, NonVerticalLinearStylesDrawHorizontally)
{
    juce::Slider slider;

    // LinearBar and LinearBarVertical must both be drawn as a horizontal track like
    // LinearHorizontal, with the thumb at x 150 of 200.
    for (const auto style : { juce::Slider::LinearHorizontal, juce::Slider::LinearBar, juce::Slider::LinearBarVertical })
    {
        const auto image = renderDrawing (200, 30, backdrop(), [&] (juce::Graphics& g)
                                          { lookAndFeel.drawLinearSlider (g, 0, 0, 200, 30, 150.0f, 0.0f, 0.0f, style, slider); });

        // Value from the track's start to the thumb at x 150, on the middle row.
        const auto value = backdrop().overlaidWith (palette().accent.withAlpha ((juce::uint8) 178));
        EXPECT_TRUE (pixelNear (image, 60, 15, value, 12)) << "style " << (int) style;
        EXPECT_TRUE (pixelNear (image, 170, 15, palette().control, 6)) << "style " << (int) style;
        // Row 5 lies above the track, so it shows only the backdrop.
        EXPECT_TRUE (pixelNear (image, 60, 5, backdrop(), 3)) << "style " << (int) style;
    }
}

TEST_P (LookAndFeelTest, VerticalSliderFillsFromThumbDown)
{
    juce::Slider slider;
    // The thumb sits at y 60 of 200: y 150, below it, shows the value fill, and y 30, above it,
    // shows the bare control track.
    const auto image = renderDrawing (30, 200, backdrop(), [&] (juce::Graphics& g)
                                      { lookAndFeel.drawLinearSlider (g, 0, 0, 30, 200, 60.0f, 0.0f, 0.0f, juce::Slider::LinearVertical, slider); });

    const auto value = backdrop().overlaidWith (palette().accent.withAlpha ((juce::uint8) 178));
    EXPECT_TRUE (pixelNear (image, 15, 150, value, 12));
    EXPECT_TRUE (pixelNear (image, 15, 30, palette().control, 6));
}

TEST_P (LookAndFeelTest, KnobDrawsAccentArcOverOutlineTrack)
{
    juce::Slider slider;

    // Twelve o'clock lies on the arc (1.2 pi to 2.8 pi); radius 26 for a 60 px knob.
    const auto empty = drawKnob (lookAndFeel, slider, 60, 0.0f, backdrop());
    // At position 0, the top of the ring (30, 4) shows only the outline track.
    EXPECT_TRUE (pixelNear (empty, 30, 4, palette().outline, 30));

    const auto full = drawKnob (lookAndFeel, slider, 60, 1.0f, backdrop());
    EXPECT_TRUE (pixelNear (full, 30, 4, palette().accent, 30));

    // At position 0 no value arc (nor its glow) is drawn, even at the arc's start.
    EXPECT_EQ (empty.getPixelAt (30, 1), backdrop());
}

TEST_P (LookAndFeelTest, AccentOverrideRecoloursArcAndPointerButNotTrack)
{
    juce::Slider slider;
    // The override is a hex ARGB string, the same form the gallery's knob carries.
    slider.getProperties().set ("accentOverride", "ff00e7ff");
    const juce::Colour cyan (0xff00e7ff);

    const auto half = drawKnob (lookAndFeel, slider, 60, 0.5f, backdrop());
    EXPECT_TRUE (pixelNear (half, 30, 4, cyan, 30));               // value arc at the top
    EXPECT_TRUE (pixelNear (half, 30, 24, cyan, 40));              // pointer points straight up at 0.5
    EXPECT_TRUE (pixelNear (half, 52, 43, palette().outline, 40)); // the track at 120 degrees stays outline
}

TEST_P (LookAndFeelTest, OverrideWithoutHexDigitsHidesArcAndPointer)
{
    juce::Slider slider;
    // At full position the top still shows only the outline, so neither the arc nor the accent is
    // drawn.
    slider.getProperties().set ("accentOverride", "none");

    const auto image = drawKnob (lookAndFeel, slider, 60, 1.0f, backdrop());
    EXPECT_TRUE (pixelNear (image, 30, 4, palette().outline, 30));
}

TEST_P (LookAndFeelTest, KnobsNarrowerThan44UseTheSmallBody)
{
    juce::Slider slider;

    // Small (43 px): body radius 13.5 around x 21.5; normal (44 px): radius 12 around x 22.
    // Pixel column 8 lies inside the small body and outside the normal one.
    const auto small = renderDrawing (43, 44, juce::Colours::transparentBlack, [&] (juce::Graphics& g)
                                      { lookAndFeel.drawRotarySlider (g, 0, 0, 43, 44, 0.0f, 3.77f, 8.8f, slider); });
    const auto normal = renderDrawing (44, 44, juce::Colours::transparentBlack, [&] (juce::Graphics& g)
                                       { lookAndFeel.drawRotarySlider (g, 0, 0, 44, 44, 0.0f, 3.77f, 8.8f, slider); });

    EXPECT_GT (small.getPixelAt (9, 22).getAlpha(), 200);
    EXPECT_EQ (normal.getPixelAt (8, 22).getAlpha(), 0);
}

TEST_P (LookAndFeelTest, GroupOutlineFillsPanelAndCutsTheTitle)
{
    juce::GroupComponent group;
    // The title is DELAY, set to the left, and the outline passes behind it.
    const auto image = renderDrawing (200, 100, backdrop(), [&] (juce::Graphics& g)
                                      { lookAndFeel.drawGroupComponentOutline (g, 200, 100, "DELAY", juce::Justification::left, group); });

    EXPECT_TRUE (pixelNear (image, 100, 60, palette().panel));
    EXPECT_TRUE (pixelNear (image, 100, 3, backdrop())); // above the outline, right of the title
    EXPECT_TRUE (pixelNear (image, 150, 8, palette().outline, 30));
    EXPECT_TRUE (pixelNear (image, 11, 8, palette().panel, 6)); // the title's cut in the outline
}

// Runs every LookAndFeelTest case twice: with false for the dark theme and true for the light one.
INSTANTIATE_TEST_SUITE_P (BothThemes, LookAndFeelTest, testing::Bool(), themeName);
