/*
 * Paints the custom controls (knob, switch, combo box, glow button) without a window and samples
 * pixels against the active palette. The parameterised fixture ControlTest selects the light or
 * dark theme through ScopedTheme before each body runs and puts dark back afterwards. The
 * instantiation at the end runs every TEST_P once per theme. Plain TESTs cover layout, setup and
 * timer behaviour that do not depend on the theme. Pixel checks allow a tolerance summed over the
 * three channels, because antialiasing and gradients blur exact colours.
 */
#include "support/ScreenshotHelpers.h"
#include "ui/OrvaneLookAndFeel.h"
#include "ui/ThemeState.h"
#include "ui/VellButton.h"
#include "ui/VellComboBox.h"
#include "ui/VellKnob.h"
#include "ui/VellSmallKnob.h"
#include "ui/VellSwitch.h"

#include <gtest/gtest.h>

using orvane::test::pixelNear;
using orvane::test::renderComponent;

namespace
{
// Names each instance by its theme, so test output reads Light or Dark instead of a numeric index.
std::string themeName (const testing::TestParamInfo<bool>& info)
{
    return info.param ? "Light" : "Dark";
}

// The theme member is built from GetParam() in the constructor, so each TEST_P body already runs
// under the chosen palette, and it is restored when the fixture is destroyed.
struct ControlTest : testing::TestWithParam<bool>
{
    ControlTest()
        : theme (GetParam())
    {
    }

    const ThemePalette& palette() const { return currentTheme().palette; }
    // Controls are rendered over the panel colour, so translucent drawing composites as it would
    // on the editor's surface.
    juce::Colour backdrop() const { return palette().panel; }

    orvane::test::ScopedTheme theme;
};

/** Paints a glow button with a chosen hover/pressed look into an image. */
juce::Image paintButton (VellButton& button, juce::Colour backdrop, bool highlighted = false, bool down = false)
{
    // Calls paintButton directly rather than paintEntireComponent, so a test can force the hover
    // and pressed looks without any mouse state.
    return orvane::test::renderDrawing (button.getWidth(), button.getHeight(), backdrop, [&] (juce::Graphics& g)
                                        { button.paintButton (g, highlighted, down); });
}

// A rough brightness used to compare pressed or hovered paints against idle; black gives 0 and
// white gives 765.
int channelSum (juce::Colour colour)
{
    return colour.getRed() + colour.getGreen() + colour.getBlue();
}
} // namespace

//==============================================================================
TEST (VellKnobLayout, CaptionStripDependsOnSizeAndHeight)
{
    struct Case
    {
        bool small;
        int height;
        juce::Rectangle<int> caption, slider;
    };

    // Each case gives the small flag, the height and the expected caption and slider rectangles
    // for a 50-wide knob: at height 60 the caption strip is 14 px for a regular knob and 12 px for
    // a small one, while at height 10 the caption takes the whole height and the slider is left
    // zero-high.
    const Case cases[] = {
        { false, 60, { 0, 46, 50, 14 }, { 0, 0, 50, 46 } },
        { true, 60, { 0, 48, 50, 12 }, { 0, 0, 50, 48 } },
        { false, 10, { 0, 0, 50, 10 }, { 0, 0, 50, 0 } },
    };

    for (const auto& c : cases)
    {
        VellKnob knob ("Mix", c.small);
        knob.setBounds (0, 0, 50, c.height);
        EXPECT_EQ (knob.caption.getBounds(), c.caption) << "small " << c.small << ", height " << c.height;
        EXPECT_EQ (knob.slider.getBounds(), c.slider) << "small " << c.small << ", height " << c.height;
    }
}

TEST (VellKnobSetup, DialIsARotaryDragWithoutTextBox)
{
    VellSmallKnob knob ("Rate");

    EXPECT_TRUE (knob.isSmall);
    EXPECT_EQ (knob.slider.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (knob.slider.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (knob.caption.getText(), "Rate");
    EXPECT_EQ (knob.caption.getJustificationType(), juce::Justification::centred);
    EXPECT_FLOAT_EQ (knob.caption.getFont().getHeight(), 9.5f);
    // The regular knob's caption is a point larger than the small knob's 9.5.
    EXPECT_FLOAT_EQ (VellKnob ("Mix", false).caption.getFont().getHeight(), 10.5f);
}

TEST_P (ControlTest, KnobPaintsInTheCurrentAccent)
{
    OrvaneLookAndFeel lookAndFeel;
    VellKnob knob ("Mix", false);
    knob.setLookAndFeel (&lookAndFeel);
    knob.setBounds (0, 0, 60, 74);
    knob.slider.setRange (0.0, 1.0);
    // The value at the top of the range draws the full arc, so the top of the dial is covered by
    // the value arc and not only the track.
    knob.slider.setValue (1.0);

    const auto image = renderComponent (knob, backdrop());
    orvane::test::writeScreenshot (image, juce::String ("knob_") + (GetParam() ? "light" : "dark"));

    // The knob stores its accent as a hex ARGB string in the slider's properties; this formats the
    // palette accent the same way to compare.
    EXPECT_EQ (knob.slider.getProperties()["accentOverride"].toString(),
               juce::String::toHexString ((int) palette().accent.getARGB()));
    EXPECT_TRUE (pixelNear (image, 30, 4, palette().accent, 30)); // top of the value arc
    EXPECT_EQ (knob.caption.findColour (juce::Label::textColourId), palette().textDim);

    knob.setLookAndFeel (nullptr);
}

// The accent string is written when the knob paints, so each render after a theme switch should
// refresh it; the test starts in dark and ScopedTheme returns to dark afterwards.
TEST (VellKnobTheme, FirstRepaintAfterSwitchWritesTheNewAccent)
{
    orvane::test::ScopedTheme dark (false);
    OrvaneLookAndFeel lookAndFeel;
    VellKnob knob ("Mix", false);
    knob.setLookAndFeel (&lookAndFeel);
    knob.setBounds (0, 0, 60, 74);

    renderComponent (knob);
    EXPECT_EQ (knob.slider.getProperties()["accentOverride"].toString(), "ffd82cff");

    // Changes the shared theme state directly; the ScopedTheme destructor resets it so later tests
    // see dark again.
    currentTheme().setLightTheme (1);
    renderComponent (knob);
    EXPECT_EQ (knob.slider.getProperties()["accentOverride"].toString(), "ff6e4bff");

    knob.setLookAndFeel (nullptr);
}

//==============================================================================
TEST_P (ControlTest, SwitchDrawsPillKnobAndGlow)
{
    VellSwitch toggle ("ON");
    toggle.setBounds (0, 0, 46, 20);

    // Pill from y 3 to 17; the knob's centre is (9.6, 10) off and (22.4, 10) on.
    const auto off = renderComponent (toggle, backdrop());
    // Off state: the knob on the left is drawn in textDim, the pill body at x 24 in the control
    // colour, and row 1 lies above the pill so only the backdrop shows.
    EXPECT_TRUE (pixelNear (off, 9, 10, palette().textDim));
    EXPECT_TRUE (pixelNear (off, 24, 10, palette().control));
    EXPECT_TRUE (pixelNear (off, 24, 1, backdrop()));

    toggle.setToggleState (true, juce::dontSendNotification);
    const auto on = renderComponent (toggle, backdrop());
    EXPECT_TRUE (pixelNear (on, 22, 10, palette().accent));
    // On state: the knob has moved right and is drawn in the accent, while the left of the pill is
    // filled with the accent at alpha 0x4c over the backdrop, within 12 for antialiasing.
    EXPECT_TRUE (pixelNear (on, 8, 10, backdrop().overlaidWith (palette().accent.withAlpha ((juce::uint8) 0x4c)), 12));
    // The glow ring reaches 1.6 px beyond the knob, over the pill body.
    const auto glowOverBody = backdrop()
                                  .overlaidWith (palette().accent.withAlpha ((juce::uint8) 0x4c))
                                  .overlaidWith (palette().accent.withAlpha ((juce::uint8) 0x80));
    // Tolerance 30 because the glow ring fades across its width.
    EXPECT_TRUE (pixelNear (on, 15, 10, glowOverBody, 30));
}

TEST_P (ControlTest, ShortSwitchStartsItsPillAtTheTop)
{
    VellSwitch toggle ("ON");
    // At height 14, six rows less than above, the pill cannot sit three pixels down as it does in
    // a 20-high switch.
    toggle.setBounds (0, 0, 46, 14);

    const auto image = renderComponent (toggle, backdrop());
    EXPECT_TRUE (pixelNear (image, 24, 7, palette().control));
    // The pill's outline reaches row 0, showing it is placed from the top rather than centred.
    EXPECT_TRUE (pixelNear (image, 16, 0, palette().outline, 30)); // the top edge of the pill
}

TEST (VellComboBoxSetup, TextIsLeftAlignedAndEmptyWithoutSelection)
{
    VellComboBox box ("Filter Type");
    // Item IDs start at 1 and nothing is selected, so both the shown text and the placeholder stay
    // empty.
    box.addItemList ({ "Low Pass", "High Pass" }, 1);

    EXPECT_EQ (box.getName(), "Filter Type");
    EXPECT_EQ (box.getJustificationType(), juce::Justification::centredLeft);
    EXPECT_TRUE (box.getText().isEmpty());
    EXPECT_TRUE (box.getTextWhenNothingSelected().isEmpty());
}

//==============================================================================
TEST_P (ControlTest, GlowButtonBodyUsesThemeOrOpaqueOverride)
{
    VellButton button ("INIT");
    button.setBounds (0, 0, 80, 30);
    // Toggled on, so the body takes the accent tint sampled below.
    button.setToggleState (true, juce::dontSendNotification);

    // Mid-height (y 16.5 of 28 is 0.55 down the body): the accent at alpha 0x33 over the backdrop.
    const auto tinted = [&] (juce::Colour accent)
    { return backdrop().overlaidWith (accent.withAlpha ((juce::uint8) 0x33)); };

    EXPECT_TRUE (pixelNear (paintButton (button, backdrop()), 6, 16, tinted (palette().accent), 12));

    // The override is read at paint time, so the same button is simply repainted after each
    // change.
    button.setOverrideColour (juce::Colour (0x80ff0000)); // not opaque: ignored
    EXPECT_TRUE (pixelNear (paintButton (button, backdrop()), 6, 16, tinted (palette().accent), 12));

    button.setOverrideColour (juce::Colour (0xff00ff00));
    // An opaque override replaces the palette accent in the same tint.
    EXPECT_TRUE (pixelNear (paintButton (button, backdrop()), 6, 16, tinted (juce::Colour (0xff00ff00)), 12));

    // Pressed and hovered looks do not change the accent tint.
    EXPECT_EQ (paintButton (button, backdrop(), true, true).getPixelAt (6, 16),
               paintButton (button, backdrop()).getPixelAt (6, 16));
}

TEST_P (ControlTest, GlowButtonIdleBodyIsAControlGradient)
{
    VellButton button ("RNDM");
    button.setBounds (0, 0, 80, 30);

    const auto image = paintButton (button, backdrop());
    orvane::test::writeScreenshot (image, juce::String ("glow_button_idle_") + (GetParam() ? "light" : "dark"));

    // Idle and untoggled, the body at mid-height matches the control colour within 6.
    EXPECT_TRUE (pixelNear (image, 6, 16, palette().control, 6));
    // Pressed darkens the bottom; hovering brightens the top.
    EXPECT_LT (channelSum (paintButton (button, backdrop(), false, true).getPixelAt (6, 26)),
               channelSum (image.getPixelAt (6, 26)));
    // Pressed is sampled near the bottom edge (y 26) and hover near the top (y 3), the rows where
    // the test expects each change to show.
    EXPECT_GT (channelSum (paintButton (button, backdrop(), true, false).getPixelAt (6, 3)),
               channelSum (image.getPixelAt (6, 3)));
}

TEST_P (ControlTest, PillShapeRoundsTheCornersByHalfTheHeight)
{
    VellButton button ("SAVE");
    button.setBounds (0, 0, 80, 30);

    // Paints afresh on each call so the sampled pixel follows the shape setting changed between
    // the checks.
    const auto corner = [&]
    { return paintButton (button, backdrop()).getPixelAt (3, 3); };

    EXPECT_NE (corner(), backdrop()); // corner 5: (3, 3) is inside the body
    button.setPillShape (true);
    EXPECT_EQ (button.pillShape, 1);
    EXPECT_EQ (corner(), backdrop()); // corner 14: (3, 3) lies outside
    // pillShape is an int; set to 2 directly, the corner is painted again at (3, 3), so of the two
    // values tried only 1 gives the half-height rounding.
    button.pillShape = 2;
    EXPECT_NE (corner(), backdrop());
}

TEST (VellButtonPulse, PhaseAdvancesPerTickAndWraps)
{
    VellButton button ("RNDM");
    EXPECT_FALSE (button.pulsing);
    EXPECT_FALSE (button.isTimerRunning());

    button.setPulse (0.5f);
    EXPECT_TRUE (button.pulsing);
    EXPECT_TRUE (button.isTimerRunning());
    EXPECT_EQ (button.getTimerInterval(), 33);

    // Expected advance per tick: rate 0.5 times a 1/30 s tick times 2π, about 0.1047 radians.
    const auto step = 0.5f * (1.0f / 30.0f) * juce::MathConstants<float>::twoPi;
    button.timerCallback();
    EXPECT_FLOAT_EQ (button.pulsePhase, step);

    // One step below 6.3, which is just past 2π (about 6.2832), so the next tick reaches 6.3 and
    // wraps by subtracting 2π, leaving about 0.0168.
    button.pulsePhase = 6.3f - step;
    button.timerCallback();
    EXPECT_NEAR (button.pulsePhase, 6.3f - juce::MathConstants<float>::twoPi, 1.0e-5f);
}

TEST_P (ControlTest, PulsingButtonGlowsAndBrightensWithThePhase)
{
    VellButton button ("RNDM");
    button.setBounds (0, 0, 80, 30);

    // The corner pixel lies outside the rounded body: empty until the glow spreads there.
    EXPECT_EQ (paintButton (button, backdrop()).getPixelAt (0, 0), backdrop());

    button.setPulse (0.5f);
    // The crest and trough phases are painted and compared at the outside corner and at (40, 4) on
    // the body.
    button.pulsePhase = juce::MathConstants<float>::halfPi; // p = 1
    const auto bright = paintButton (button, backdrop());
    orvane::test::writeScreenshot (bright, juce::String ("glow_button_pulse_") + (GetParam() ? "light" : "dark"));

    button.pulsePhase = 1.5f * juce::MathConstants<float>::pi; // p = 0
    const auto dim = paintButton (button, backdrop());

    EXPECT_NE (bright.getPixelAt (0, 0), backdrop());
    // At the crest the corner glow lies further from the backdrop than at the trough.
    EXPECT_GT (orvane::test::colourDistance (bright.getPixelAt (0, 0), backdrop()),
               orvane::test::colourDistance (dim.getPixelAt (0, 0), backdrop()));
    // The glow also lies over the body, pulling it towards the accent at the crest.
    EXPECT_LT (orvane::test::colourDistance (bright.getPixelAt (40, 4), palette().accent),
               orvane::test::colourDistance (dim.getPixelAt (40, 4), palette().accent));
}

TEST_P (ControlTest, IconPainterReplacesTextAndGetsTheContentColour)
{
    VellButton button ("MENU");
    button.setBounds (0, 0, 40, 30);

    juce::Rectangle<float> square;
    juce::Colour colour;
    int calls = 0;
    // The painter writes into locals captured by reference, so the test can read the area and
    // colour it was handed and count the calls.
    button.setIconPainter ([&] (juce::Graphics&, juce::Rectangle<float> area, juce::Colour c)
                           {
                               square = area;
                               colour = c;
                               ++calls; });

    paintButton (button, backdrop());
    // One call per paint shows the icon is drawn once, in place of the text.
    EXPECT_EQ (calls, 1);
    EXPECT_EQ (colour, palette().textDim);
    // Body 38 x 28: side 28 * 0.55 = 15.4, centred on (20, 15).
    EXPECT_NEAR (square.getWidth(), 15.4f, 1.0e-4f);
    EXPECT_NEAR (square.getCentreX(), 20.0f, 1.0e-4f);
    EXPECT_NEAR (square.getCentreY(), 15.0f, 1.0e-4f);

    // Hover switches the content colour from textDim to text; toggling on switches it to the
    // accent.
    paintButton (button, backdrop(), true);
    EXPECT_EQ (colour, palette().text);

    button.setToggleState (true, juce::dontSendNotification);
    paintButton (button, backdrop());
    EXPECT_EQ (colour, palette().accent);
}

TEST (VellButtonEdges, TinyButtonsPaintWithoutHarm)
{
    // Strips two pixels wide or high and a single pixel, with the pulse running and advanced one
    // tick, still paint into a valid image.
    for (const auto& size : { juce::Point<int> (2, 2), juce::Point<int> (2, 30), juce::Point<int> (80, 2), juce::Point<int> (1, 1) })
    {
        VellButton button ("X");
        button.setBounds (0, 0, size.x, size.y);
        button.setPulse (1.0f);
        button.timerCallback();
        const auto image = paintButton (button, juce::Colours::black);
        EXPECT_TRUE (image.isValid());
    }
}

// testing::Bool() yields false then true, so each TEST_P runs as Dark and then as Light.
INSTANTIATE_TEST_SUITE_P (BothThemes, ControlTest, testing::Bool(), themeName);
