#include "VellButton.h"

#include "ThemeState.h"

#include <cmath>

namespace
{
/** Alpha from a 0..1 fraction: clamped, then scaled and rounded. */
juce::uint8 alphaFromFraction (float fraction)
{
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
    startTimer (33);
}

void VellButton::timerCallback()
{
    constexpr auto twoPi = juce::MathConstants<float>::twoPi;
    constexpr auto tickSeconds = 1.0f / 30.0f;

    pulsePhase += pulseRateHz * tickSeconds * twoPi;
    if (pulsePhase > twoPi)
        pulsePhase -= twoPi;

    // The glow reaches past the button, into what the parent paints.
    if (auto* parent = getParentComponent())
        parent->repaint (getBoundsInParent().expanded (glowReach));
    else
        repaint();
}

juce::Rectangle<float> VellButton::getBody() const noexcept
{
    return { 1.0f, 1.0f, juce::jmax ((float) getWidth() - 2.0f, 0.0f), juce::jmax ((float) getHeight() - 2.0f, 0.0f) };
}

float VellButton::getCorner() const noexcept
{
    return pillShape == 1 ? getBody().getHeight() / 2.0f : 5.0f;
}

juce::Colour VellButton::getAccent() const noexcept
{
    return overrideColour.getAlpha() == 255 ? overrideColour : currentTheme().palette.accent;
}

float VellButton::getPulse() const noexcept
{
    return pulsing ? 0.5f + 0.5f * std::sin (pulsePhase) : 0.0f;
}

const VellButton::GlowMasks& VellButton::getGlowMasks()
{
    const auto body = getBody();
    const auto corner = getCorner();

    if (glowMasks.wide.isValid() && glowMasks.body == body && glowMasks.corner == corner)
        return glowMasks;

    juce::Path outline;
    outline.addRoundedRectangle (body, corner);

    // The same blur a drop shadow of the outline draws, kept as an alpha mask.
    const auto makeMask = [&outline] (int radius, juce::Point<int>& origin)
    {
        const auto area = outline.getBounds().getSmallestIntegerContainer().expanded (radius + 1);
        origin = area.getPosition();

        auto shape = outline;
        shape.applyTransform (juce::AffineTransform::translation ((float) -origin.x, (float) -origin.y));

        juce::Image mask (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
        juce::Graphics g (mask);
        juce::DropShadow (juce::Colours::white, radius, {}).drawForPath (g, shape);
        return mask;
    };

    glowMasks.body = body;
    glowMasks.corner = corner;
    glowMasks.wide = makeMask (14, glowMasks.wideOrigin);
    glowMasks.narrow = makeMask (6, glowMasks.narrowOrigin);
    return glowMasks;
}

void VellButton::drawGlow (juce::Graphics& g, juce::Point<int> buttonOrigin)
{
    const auto& masks = getGlowMasks();
    const auto accent = getAccent();
    const auto g2 = 0.45f + 0.45f * getPulse();

    g.setColour (accent.withAlpha (alphaFromFraction (0.3f * g2)));
    g.drawImageAt (masks.wide, buttonOrigin.x + masks.wideOrigin.x, buttonOrigin.y + masks.wideOrigin.y, true);
    g.setColour (accent.withAlpha (alphaFromFraction (0.55f * g2)));
    g.drawImageAt (masks.narrow, buttonOrigin.x + masks.narrowOrigin.x, buttonOrigin.y + masks.narrowOrigin.y, true);
}

void VellButton::paintGlowAround (juce::Graphics& parentGraphics)
{
    if (! pulsing || ! isVisible())
        return;

    // Everything outside the button; the button paints the glow within its bounds.
    juce::Graphics::ScopedSaveState savedState (parentGraphics);
    parentGraphics.excludeClipRegion (getBounds());
    drawGlow (parentGraphics, getPosition());
}

void VellButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto& theme = currentTheme().palette;
    const auto toggledOn = getToggleState();
    const auto accent = getAccent();

    const auto body = getBody();
    const auto W = body.getWidth();
    const auto H = body.getHeight();
    const auto corner = getCorner();
    const auto p = getPulse();

    auto top = theme.control.brighter (0.22f);
    auto mid = theme.control;
    auto bottom = theme.control.darker (0.28f);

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
        drawGlow (g, {});

    const juce::Rectangle<float> gloss (3.0f, 2.5f, juce::jmax (W - 4.0f, 0.0f), juce::jmax (juce::jmin (H, 0.42f * H) - 3.0f, 0.0f));
    if (! gloss.isEmpty())
    {
        g.setGradientFill ({ juce::Colours::white.withAlpha (static_cast<juce::uint8> (0x29)), 0.0f, gloss.getY(), juce::Colours::white.withAlpha (static_cast<juce::uint8> (0)), 0.0f, gloss.getBottom(), false });
        g.fillRoundedRectangle (gloss, corner);
    }

    const auto shadeHeight = juce::jmin (H, 0.3f * H);
    const juce::Rectangle<float> shade (3.0f, H + 2.0f - shadeHeight, juce::jmax (W - 4.0f, 0.0f), juce::jmax (shadeHeight - 2.0f, 0.0f));
    if (! shade.isEmpty())
    {
        g.setGradientFill ({ juce::Colours::transparentBlack, 0.0f, shade.getY(), juce::Colours::black.withAlpha (static_cast<juce::uint8> (0x2e)), 0.0f, shade.getBottom(), false });
        g.fillRoundedRectangle (shade, corner);
    }

    const auto content = toggledOn ? accent : (shouldDrawButtonAsHighlighted ? theme.text : theme.textDim);

    if (iconPainter)
    {
        const auto side = juce::jmin (W, H) * iconScale;
        iconPainter (g, { W / 2.0f + 1.0f - side / 2.0f, H / 2.0f + 1.0f - side / 2.0f, side, side }, content);
        return;
    }

    g.setColour (content);
    g.setFont (juce::Font (11.5f, juce::Font::bold));
    g.drawFittedText (getButtonText(), getLocalBounds(), juce::Justification::centred, 1);
}
