/*
 * Paints the glossy button and runs its optional pulse. Each setter stores a look option and
 * repaints. setPulse starts a timer whose callback advances pulsePhase and repaints. paintButton
 * turns that phase into a brightness p from 0 to 1, which lifts the body colours, the outline's
 * alpha and two SoftGlow halos. It paints in layers: gradient body, outline, glow, white gloss
 * band at the top, dark shade band at the bottom, then either the icon or the text in the content
 * colour.
 */
#include "VellButton.h"

#include "ThemeState.h"

#include <cmath>

namespace
{
/** Alpha from a 0..1 fraction: clamped, then scaled and rounded. */
juce::uint8 alphaFromFraction (float fraction)
{
    // Clamping first keeps out-of-range fractions from wrapping in the 8-bit cast; for example,
    // 0.27 gives 68.85, rounded to 69.
    if (fraction <= 0.0f)
        return 0;
    if (fraction >= 1.0f)
        return 255;
    return static_cast<juce::uint8> (juce::roundToInt (fraction * 255.0f));
}
} // namespace

VellButton::VellButton (const juce::String& buttonText)
    : juce::TextButton (buttonText)
{
}

VellButton::~VellButton()
{
    // Stopping the timer keeps any callback from repainting a button that is being destroyed.
    stopTimer();
}

void VellButton::setIconPainter (IconPainter painter)
{
    iconPainter = std::move (painter);
    repaint();
}

void VellButton::setPillShape (bool shouldBePill)
{
    pillShape = shouldBePill ? 1 : 0;
    repaint();
}

void VellButton::setOverrideColour (juce::Colour colour)
{
    overrideColour = colour;
    repaint();
}

void VellButton::setIconScale (float scale)
{
    iconScale = scale;
    repaint();
}

void VellButton::setPulse (float rateHz)
{
    pulsing = true;
    pulseRateHz = rateHz;
    // A 33 ms tick is about 30 per second, which is the tick length timerCallback assumes.
    startTimer (33);
}

void VellButton::timerCallback()
{
    constexpr auto twoPi = juce::MathConstants<float>::twoPi;
    constexpr auto tickSeconds = 1.0f / 30.0f;

    // Example: at 0.5 Hz each tick adds 0.5 × (1/30) × 2π ≈ 0.105 rad, so one glow cycle takes 60
    // ticks, about 2 s.
    pulsePhase += pulseRateHz * tickSeconds * twoPi;
    if (pulsePhase > twoPi)
        pulsePhase -= twoPi;

    repaint();
}

void VellButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto& theme = currentTheme().palette;
    const auto toggledOn = getToggleState();
    // The default override has zero alpha, so the theme's accent is used until an opaque colour is
    // set.
    const auto accent = overrideColour.getAlpha() == 255 ? overrideColour : theme.accent;

    // Inset 1 px on each side for the outline stroke, and held at zero so a tiny button draws
    // nothing negative.
    const auto W = juce::jmax ((float) getWidth() - 2.0f, 0.0f);
    const auto H = juce::jmax ((float) getHeight() - 2.0f, 0.0f);
    const juce::Rectangle<float> body (1.0f, 1.0f, W, H);
    const auto corner = pillShape == 1 ? H / 2.0f : 5.0f;
    // Maps the sine onto 0..1; a button that is not pulsing gets 0, so the brighter calls below
    // leave its colours unchanged.
    const auto p = pulsing ? 0.5f + 0.5f * std::sin (pulsePhase) : 0.0f;

    auto top = theme.control.brighter (0.22f);
    auto mid = theme.control;
    auto bottom = theme.control.darker (0.28f);

    // A toggled-on body is accent at falling alpha from top to bottom, and pressed or hover
    // shading is not applied to it.
    if (toggledOn)
    {
        top = accent.withAlpha (static_cast<juce::uint8> (0x66));
        mid = accent.withAlpha (static_cast<juce::uint8> (0x33));
        bottom = accent.withAlpha (static_cast<juce::uint8> (0x1a));
    }
    else
    {
        if (shouldDrawButtonAsDown)
        {
            top = top.darker (0.1f);
            bottom = bottom.darker (0.1f);
        }

        if (shouldDrawButtonAsHighlighted)
        {
            top = top.brighter (0.05f);
            mid = mid.brighter (0.03f);
        }
    }

    if (pulsing)
    {
        top = top.brighter (0.2f * p);
        mid = mid.brighter (0.1f * p);
    }

    // A vertical gradient down the body's centre line, with the middle colour at 55% of the
    // height.
    juce::ColourGradient bodyGradient (top, W / 2.0f + 1.0f, 1.0f, bottom, W / 2.0f + 1.0f, H + 1.0f, false);
    bodyGradient.addColour (0.55, mid);
    g.setGradientFill (bodyGradient);
    g.fillRoundedRectangle (body, corner);

    if (pulsing)
        g.setColour (accent.withAlpha (alphaFromFraction (0.55f + 0.35f * p)));
    else
        g.setColour ((toggledOn ? accent : theme.outline).withAlpha (static_cast<juce::uint8> (0xd9)));
    g.drawRoundedRectangle (body, corner, pulsing ? 1.4f : 1.0f);

    if (pulsing)
    {
        const auto g2 = 0.45f + 0.45f * p;
        juce::Path outline;
        outline.addRoundedRectangle (body, corner);
        wideGlow.draw (g, outline, getLocalBounds(), accent.withAlpha (alphaFromFraction (0.3f * g2)));
        narrowGlow.draw (g, outline, getLocalBounds(), accent.withAlpha (alphaFromFraction (0.55f * g2)));
    }

    // Example: at H 24 the gloss band is 0.42 × 24 - 3 ≈ 7.1 px tall, starting 2.5 px from the
    // top.
    const juce::Rectangle<float> gloss (3.0f, 2.5f, juce::jmax (W - 4.0f, 0.0f), juce::jmax (juce::jmin (H, 0.42f * H) - 3.0f, 0.0f));
    if (! gloss.isEmpty())
    {
        g.setGradientFill ({ juce::Colours::white.withAlpha (static_cast<juce::uint8> (0x29)), 0.0f, gloss.getY(), juce::Colours::white.withAlpha (static_cast<juce::uint8> (0)), 0.0f, gloss.getBottom(), false });
        g.fillRoundedRectangle (gloss, corner);
    }

    const auto shadeHeight = juce::jmin (H, 0.3f * H);
    // Example: at H 24 the shade is 7.2 px tall, so its rectangle starts at 26 - 7.2 = 18.8 and is
    // 5.2 px high.
    const juce::Rectangle<float> shade (3.0f, H + 2.0f - shadeHeight, juce::jmax (W - 4.0f, 0.0f), juce::jmax (shadeHeight - 2.0f, 0.0f));
    if (! shade.isEmpty())
    {
        g.setGradientFill ({ juce::Colours::transparentBlack, 0.0f, shade.getY(), juce::Colours::black.withAlpha (static_cast<juce::uint8> (0x2e)), 0.0f, shade.getBottom(), false });
        g.fillRoundedRectangle (shade, corner);
    }

    // Accent when toggled on, full text colour on hover, dim text otherwise; the icon and the
    // label both use it.
    const auto content = toggledOn ? accent : (shouldDrawButtonAsHighlighted ? theme.text : theme.textDim);

    if (iconPainter)
    {
        const auto side = juce::jmin (W, H) * iconScale;
        // A square icon area centred on the body: a 30 x 26 button has W 28 and H 24, giving a
        // side of 24 × 0.55 = 13.2.
        iconPainter (g, { W / 2.0f + 1.0f - side / 2.0f, H / 2.0f + 1.0f - side / 2.0f, side, side }, content);
        // An icon replaces the text; the label is not drawn as well.
        return;
    }

    g.setColour (content);
    g.setFont (juce::Font (11.5f, juce::Font::bold));
    g.drawFittedText (getButtonText(), getLocalBounds(), juce::Justification::centred, 1);
}
