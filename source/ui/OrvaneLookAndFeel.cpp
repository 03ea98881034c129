/*
 * Draws the editor's controls flat and rounded in the current theme's colours by overriding
 * LookAndFeel_V4 drawing hooks. Most drawing methods read the palette anew through palette(), so a
 * theme change shows on the next repaint. applyPaletteColours() copies the palette into the
 * framework's colour table for colours looked up by id, such as a label's text colour, and has to
 * run again after each theme change. Rotary sliders are drawn in two steps, drawValueArc then
 * drawKnobBody, and both take the colour from knobAccent, so a per-slider override tints the arc
 * and the pointer alike. Popup menus get a fixed row height rather than the height of the box that
 * opens them.
 */
#include "OrvaneLookAndFeel.h"

#include "TextFitting.h"
#include "ThemeState.h"

namespace
{
// Looks up the current theme on every call instead of caching it, so drawing uses whatever theme
// is active at paint time.
const ThemePalette& palette()
{
    return currentTheme().palette;
}

// Takes alpha as a byte from 0 to 255 rather than a fraction; for example 153 gives 153/255, 60
// percent opacity.
juce::Colour withAlphaByte (juce::Colour colour, int alpha)
{
    return colour.withAlpha (static_cast<juce::uint8> (alpha));
}

juce::Rectangle<float> insetHalfPixel (float width, float height)
{
    // A 1 px stroke centred on a whole-pixel edge would spill half outside the component;
    // insetting by half a pixel keeps it inside. For example, width 40 gives a 39 px wide
    // rectangle starting at 0.5, and sizes below 1 px clamp to zero.
    return { 0.5f, 0.5f, juce::jmax (width - 1.0f, 0.0f), juce::jmax (height - 1.0f, 0.0f) };
}

/** The knob's accent: the slider's "accentOverride" text read as hex ARGB, or the theme accent. */
juce::Colour knobAccent (const juce::Slider& slider)
{
    // The property is parsed as hex text each time the knob is drawn; a text with no hex digits
    // gives 0, which is fully transparent.
    if (const auto* value = slider.getProperties().getVarPointer ("accentOverride"))
        return juce::Colour (static_cast<juce::uint32> (value->toString().getHexValue32()));

    return palette().accent;
}

juce::PathStrokeType roundedStroke (float thickness)
{
    // Curved joins and rounded caps are used for both value-arc strokes, so the ends of the arc
    // are round.
    return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}
} // namespace

OrvaneLookAndFeel::OrvaneLookAndFeel()
{
    // Fills the colour table at construction, so colour-id lookups work before any theme change.
    applyPaletteColours();
}

void OrvaneLookAndFeel::applyPaletteColours()
{
    const auto& p = palette();

    // These entries serve lookups by id through findColour, for example drawLabel's
    // Label::textColourId; most methods below take their colours straight from the palette
    // instead.
    setColour (juce::Slider::backgroundColourId, p.control);
    setColour (juce::Slider::thumbColourId, p.accent);
    setColour (juce::Slider::trackColourId, withAlphaByte (p.accent, 153));
    setColour (juce::Slider::rotarySliderFillColourId, p.accent);
    setColour (juce::Slider::rotarySliderOutlineColourId, p.outline);
    setColour (juce::ComboBox::backgroundColourId, p.control);
    setColour (juce::ComboBox::textColourId, p.text);
    setColour (juce::ComboBox::outlineColourId, p.outline);
    setColour (juce::ComboBox::arrowColourId, p.textDim);
    setColour (juce::PopupMenu::backgroundColourId, p.panel);
    setColour (juce::PopupMenu::textColourId, p.text);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, withAlphaByte (p.accent, 76));
    setColour (juce::TextButton::buttonColourId, p.control);
    setColour (juce::TextButton::buttonOnColourId, withAlphaByte (p.accent, 102));
    setColour (juce::TextButton::textColourOffId, p.textDim);
    setColour (juce::TextButton::textColourOnId, p.accent);
    setColour (juce::ToggleButton::textColourId, p.text);
    setColour (juce::ToggleButton::tickColourId, p.accent);
    setColour (juce::ToggleButton::tickDisabledColourId, p.textDim);
    setColour (juce::Label::textColourId, p.text);
    setColour (juce::GroupComponent::outlineColourId, p.outline);
    setColour (juce::GroupComponent::textColourId, p.textDim);
}

//==============================================================================
void OrvaneLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto& p = palette();
    const auto area = insetHalfPixel ((float) button.getWidth(), (float) button.getHeight());
    const auto isOn = button.getToggleState();
    constexpr auto corner = 5.0f;

    // The on state takes precedence over down: a toggled button shows a faint accent fill (alpha
    // 64) whether pressed or not, and only an off button darkens when pressed.
    auto fill = isOn ? withAlphaByte (p.accent, 64) : (shouldDrawButtonAsDown ? p.control.darker (0.1f) : p.control);

    // Hover brightens whichever fill was chosen, on or off.
    if (shouldDrawButtonAsHighlighted)
        fill = fill.brighter (0.08f);

    g.setColour (fill);
    g.fillRoundedRectangle (area, corner);

    g.setColour (isOn ? withAlphaByte (p.accent, 178) : p.outline);
    g.drawRoundedRectangle (area, corner, 1.0f);

    // An on button gets an overlay drawn within the same rounded shape, fading from a faint accent
    // at the top edge to transparent at the bottom.
    if (isOn)
    {
        const auto centreX = area.getCentreX();
        g.setGradientFill ({ withAlphaByte (p.accent, 38), centreX, 0.5f, juce::Colours::transparentBlack, centreX, (float) button.getHeight() - 0.5f, false });
        g.fillRoundedRectangle (area, corner);
    }
}

void OrvaneLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto& p = palette();
    // The colour comes from the toggle state and the palette, not from the button's
    // textColourOn/Off ids.
    g.setColour (button.getToggleState() ? p.accent : p.text);
    g.setFont (juce::Font (12.0f, juce::Font::bold));
    // Allows at most one line; drawFittedText squeezes or shortens a text that is wider than the
    // button.
    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1);
}

void OrvaneLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto& p = palette();
    const auto isOn = button.getToggleState();
    // Centres the 16 px track vertically; for example, a 24 px high button gives y = 4.
    const auto y = ((float) button.getHeight() - 16.0f) / 2.0f;
    const juce::Rectangle<float> track (2.0f, y, 32.0f, 16.0f);

    g.setColour (isOn ? withAlphaByte (p.accent, 89) : p.control);
    g.fillRoundedRectangle (track, 8.0f);

    g.setColour (isOn ? p.accent : p.outline);
    g.drawRoundedRectangle (track, 8.0f, 1.0f);

    // When off, the knob starts at x 4, 2 px inside the track's left edge at 2. When on, it ends
    // at 18.56 + 13.44 = 32, 2 px inside the track's right edge at 34. Vertically, (16 − 13.44) /
    // 2 = 1.28 px of track shows above and below it.
    constexpr auto knobDiameter = 13.44f;
    g.setColour (isOn ? p.accent : p.textDim);
    g.fillEllipse (isOn ? 18.56f : 4.0f, y + 1.28f, knobDiameter, knobDiameter);

    g.setColour (shouldDrawButtonAsHighlighted ? p.text : p.textDim);
    g.setFont (g.getCurrentFont().withHeight (11.0f));
    // The text starts at x 38, 4 px right of the track, and stops 2 px before the right edge.
    g.drawText (button.getButtonText(), juce::Rectangle<int> (38, 0, button.getWidth() - 40, button.getHeight()), juce::Justification::centredLeft, false);
}

//==============================================================================
void OrvaneLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox&)
{
    const auto& p = palette();
    const auto w = (float) width;
    const auto h = (float) height;

    g.setColour (p.control);
    // The fill uses the full bounds, while the outline uses the half-pixel inset so its 1 px line
    // stays inside.
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 5.0f);

    g.setColour (p.outline);
    g.drawRoundedRectangle (insetHalfPixel (w, h), 5.0f, 1.0f);

    // The arrow scales with the box height: for a 24 px box, a = 7.2, so the triangle spans y 9.84
    // to 14.88 and x from w − 16 to w − 8, with its point at w − 12.
    const auto a = 0.3f * h;
    juce::Path arrow;
    arrow.addTriangle (w - 16.0f, h / 2.0f - 0.3f * a, w - 8.0f, h / 2.0f - 0.3f * a, w - 12.0f, h / 2.0f + 0.4f * a);
    g.setColour (p.textDim);
    g.fillPath (arrow);
}

void OrvaneLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Ends 2 px short of the arrow's left edge, so a text fitted to the label
    // keeps 4 px clear of the arrow instead of running into it.
    label.setBounds (6, 1, box.getWidth() - 24, box.getHeight() - 2);
    // The font is set here on every reposition, so it replaces any font given to the combo box's
    // label elsewhere.
    label.setFont (juce::Font (12.5f, juce::Font::plain));
}

//==============================================================================
void OrvaneLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // While the label is being edited its text editor shows the text, so drawing it here as well
    // would show it twice.
    if (label.isBeingEdited())
        return;

    // A disabled label draws its own text colour at half opacity (128 of 255); that colour is the
    // table default from applyPaletteColours unless the label sets its own.
    const auto alpha = label.isEnabled() ? 255 : 128;
    g.setColour (withAlphaByte (label.findColour (juce::Label::textColourId), alpha));

    auto font = label.getFont();
    const juce::Rectangle<int> textArea (2, 0, juce::jmax (label.getWidth() - 4, 0), juce::jmax (label.getHeight(), 0));
    // The line count is how many font heights fit, with a minimum of one: a 20 px label with a 12
    // px font gives 1 line, and a 30 px label gives 2.
    const auto maxLines = juce::jmax (1, (int) ((float) label.getHeight() / font.getHeight()));

    // A one-line text that is too wide is squeezed or made smaller, within
    // what stays readable, rather than cut short with an ellipsis.
    if (maxLines == 1)
        font = TextFitting::fontForOneLine (font, label.getText(), (float) textArea.getWidth()).value_or (font);

    g.setFont (font);
    // When TextFitting gives no font, the original font is used and drawFittedText handles any
    // overflow within the label's minimum horizontal scale.
    g.drawFittedText (label.getText(), textArea, label.getJustificationType(), maxLines, label.getMinimumHorizontalScale());
}

//==============================================================================
void OrvaneLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float, float, juce::Slider::SliderStyle style, juce::Slider&)
{
    const auto& p = palette();
    const auto fx = (float) x;
    const auto fy = (float) y;
    const auto fw = (float) width;
    const auto fh = (float) height;

    juce::Rectangle<float> thumb;

    // Only LinearVertical gets the vertical drawing; every other style passed here is drawn
    // horizontally.
    if (style == juce::Slider::LinearVertical)
    {
        // t is the left edge of a 4 px track centred on the slider, that is, the centre minus 2.
        const auto t = fx + fw / 2.0f - 2.0f;

        g.setColour (p.control);
        // The track leaves 8 px at each end, a little more than the thumb's 7 px radius.
        g.fillRoundedRectangle (t, fy + 8.0f, 4.0f, fh - 16.0f, 2.0f);

        g.setColour (withAlphaByte (p.accent, 178));
        // The value part runs from the thumb down to the track's bottom end.
        g.fillRoundedRectangle (t, sliderPos, 4.0f, fy + fh - 8.0f - sliderPos, 2.0f);

        // A left edge of t − 5 with width 14 centres the thumb on the track's centre at t + 2.
        thumb = { t - 5.0f, sliderPos - 7.0f, 14.0f, 14.0f };
        // A radial gradient (last argument true), centred just left of the thumb, shades from the
        // raised colour to the plain control colour.
        g.setGradientFill ({ p.controlRaised, t - 7.0f, sliderPos, p.control, t + 7.0f, sliderPos + 7.0f, true });
    }
    else
    {
        const auto c = fy + fh / 2.0f;

        g.setColour (p.control);
        g.fillRoundedRectangle (fx + 8.0f, c - 2.0f, fw - 16.0f, 4.0f, 2.0f);

        g.setColour (withAlphaByte (p.accent, 178));
        // The value part runs from the track's left end to the thumb centre.
        g.fillRoundedRectangle (fx + 8.0f, c - 2.0f, sliderPos - (fx + 8.0f), 4.0f, 2.0f);

        thumb = { sliderPos - 7.0f, c - 7.0f, 14.0f, 14.0f };
        // A vertical linear gradient runs from the raised colour at c − 9, 2 px above the thumb's
        // top, to the control colour at c + 5, 2 px above its bottom.
        g.setGradientFill ({ p.controlRaised, sliderPos, c - 9.0f, p.control, sliderPos, c + 5.0f, false });
    }

    // The fill uses the gradient set in whichever branch ran, and the accent ring is drawn over
    // it.
    g.fillEllipse (thumb);
    g.setColour (p.accent);
    g.drawEllipse (thumb, 1.5f);
}

void OrvaneLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // The 4 px inset on each side leaves room for the arc's 6 px glow stroke, half of which lies
    // outside the radius.
    const juce::Rectangle<float> bounds ((float) x + 4.0f, (float) y + 4.0f, (float) juce::jmax (width - 8, 0), (float) juce::jmax (height - 8, 0));
    // Knobs narrower than 44 px get a tighter body inset, a thinner and shorter pointer, and a
    // smaller cap.
    const auto isSmall = width < 44;
    const auto accent = knobAccent (slider);

    drawValueArc (g, bounds, sliderPosProportional, rotaryStartAngle, rotaryEndAngle, accent);

    // The body sits inside the arc. For example, width 60 gives 52 px bounds and a 40 px body,
    // while width 40 gives 32 px bounds and a 24 px body.
    const auto inset = isSmall ? 4.0f : 6.0f;
    const juce::Rectangle<float> body (bounds.getX() + inset, bounds.getY() + inset, juce::jmax (bounds.getWidth() - 2.0f * inset, 0.0f), juce::jmax (bounds.getHeight() - 2.0f * inset, 0.0f));
    drawKnobBody (g, body, sliderPosProportional, isSmall, accent);
}

void OrvaneLookAndFeel::drawValueArc (juce::Graphics& g, juce::Rectangle<float> bounds, float position, float startAngle, float endAngle, juce::Colour arcColour)
{
    const auto centre = bounds.getCentre();
    // The radius comes from the shorter side, so non-square bounds still give a circle centred
    // within them.
    const auto radius = juce::jmin (bounds.getWidth(), bounds.getHeight()) / 2.0f;

    juce::Path track;
    track.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, startAngle, endAngle, true);
    g.setColour (palette().outline);
    g.strokePath (track, roundedStroke (2.5f));

    // For example, start 1.2π, end 2.8π and position 0.5 give valueEnd 2π, the top of the circle.
    const auto valueEnd = startAngle + position * (endAngle - startAngle);

    // A zero-length arc would still leave the round caps as a dot, and a fully
    // transparent accent (an unreadable override) must not leave a black glow.
    if (juce::approximatelyEqual (valueEnd, startAngle) || arcColour.isTransparent())
        return;

    juce::Path value;
    value.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, startAngle, valueEnd, true);
    // A wide, faint stroke (alpha 64, 6 px) under the 2.5 px line makes the glow.
    g.setColour (arcColour.withAlpha (static_cast<juce::uint8> (64)));
    g.strokePath (value, roundedStroke (6.0f));
    g.setColour (arcColour);
    g.strokePath (value, roundedStroke (2.5f));
}

void OrvaneLookAndFeel::drawKnobBody (juce::Graphics& g, juce::Rectangle<float> bounds, float position, bool isSmall, juce::Colour pointerColour)
{
    const auto& p = palette();
    const auto cx = bounds.getCentreX();
    const auto cy = bounds.getCentreY();
    // The radius comes from the shorter side, as in drawValueArc.
    const auto r = juce::jmin (bounds.getWidth(), bounds.getHeight()) / 2.0f;

    // The shadow is the same circle in half-transparent black, offset 2 px right and 3 px down.
    g.setColour (juce::Colours::black.withAlpha (static_cast<juce::uint8> (128)));
    g.fillEllipse (cx - r + 2.0f, cy - r + 3.0f, 2.0f * r, 2.0f * r);

    // The gradient is centred up and to the left of the middle, so the raised colour lights the
    // top left of the knob.
    g.setGradientFill ({ p.controlRaised, cx - 0.3f * r, cy - 0.4f * r, p.control, cx + 0.3f * r, cy + 0.5f * r, true });
    g.fillEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r);

    // Draws a 1 px rim in a brightened raised colour at 153 of 255 opacity, inset by half a pixel.
    g.setColour (withAlphaByte (p.controlRaised.brighter (0.15f), 153));
    g.drawEllipse (cx - r + 0.5f, cy - r + 0.5f, 2.0f * r - 1.0f, 2.0f * r - 1.0f, 1.0f);

    // The pointer sweeps 225 to 495 degrees whatever the slider's own angles are.
    const auto angle = juce::MathConstants<float>::pi * (1.25f + 1.5f * position);
    // The pointer reaches 55 or 60 percent of the radius. Position 0.5 gives angle 2π, so the line
    // ends at (cx, cy − length), straight up.
    const auto length = (isSmall ? 0.55f : 0.6f) * r;
    g.setColour (pointerColour);
    g.drawLine (cx, cy, cx + length * std::sin (angle), cy - length * std::cos (angle), isSmall ? 1.5f : 2.0f);

    // A small cap covers the point where the pointer starts at the centre.
    const auto capRadius = isSmall ? 1.5f : 2.5f;
    g.setColour (withAlphaByte (p.text, 178));
    g.fillEllipse (cx - capRadius, cy - capRadius, 2.0f * capRadius, 2.0f * capRadius);
}

//==============================================================================
juce::Font OrvaneLookAndFeel::getPopupMenuFont()
{
    // The framework draws an item's text at most row height / 1.3 high.
    return juce::Font (15.0f);
}

void OrvaneLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int, int& idealWidth, int& idealHeight)
{
    // A combo box asks for rows as tall as itself; the 66 px preset box would give a list
    // taller than a screen, so every menu uses the one standard row.
    if (isSeparator)
    {
        // A separator row is 8 px high with an ideal width of 50.
        idealWidth = 50;
        idealHeight = 8;
        return;
    }

    idealHeight = popupMenuRowHeight;
    // The width is the text's width in the menu font plus twice the row height; for example, a 100
    // px text gives 148.
    idealWidth = getPopupMenuFont().getStringWidth (text) + idealHeight * 2;
}

void OrvaneLookAndFeel::drawGroupComponentOutline (juce::Graphics& g, int width, int height, const juce::String& text, const juce::Justification&, juce::GroupComponent&)
{
    const auto& p = palette();
    const auto w = (float) width;
    const auto h = (float) height;

    g.setColour (p.panel);
    // The panel starts 8 px down, so the 16 px title strip at the top is centred on the top
    // border.
    g.fillRoundedRectangle (0.0f, 8.0f, w, h - 8.0f, 8.0f);

    g.setColour (p.outline);
    g.drawRoundedRectangle (0.5f, 8.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 9.0f, 0.0f), 8.0f, 1.0f);

    if (text.isEmpty())
        return;

    const juce::Font font (10.0f, juce::Font::bold);
    g.setFont (font);
    // The title width is the text width rounded up plus 10; for example, 37.2 px gives 48.
    const auto titleWidth = (int) std::ceil (font.getStringWidthFloat (text)) + 10;

    g.setColour (p.panel);
    // Painting the panel colour over the strip from x 10 cuts the border where the title sits.
    g.fillRect (10.0f, 0.0f, (float) titleWidth, 16.0f);

    g.setColour (p.textDim);
    // The text starts 2 px inside the cut, at x 12.
    g.drawText (text, juce::Rectangle<int> (12, 0, titleWidth, 16), juce::Justification::centredLeft, false);
}
