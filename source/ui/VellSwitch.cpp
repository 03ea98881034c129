/*
 * Paints a toggle as a pill-shaped track with a round thumb, left when off and right when on, and
 * draws the button text to its right only if a font fits it on one line. Colours come from the
 * current theme's palette, read afresh on every paint.
 */
#include "VellSwitch.h"

#include "TextFitting.h"
#include "ThemeState.h"

VellSwitch::VellSwitch (const juce::String& buttonText)
    : juce::ToggleButton (buttonText)
{
}

void VellSwitch::paint (juce::Graphics& g)
{
    const auto& p = currentTheme().palette;
    const auto toggledOn = getToggleState();
    // The 14-pixel-high track is centred vertically; e.g. a 24-pixel-high button gives y0 = 5.
    const auto y0 = ((float) getHeight() - 14.0f) / 2.0f;

    g.setColour (toggledOn ? p.accent.withAlpha (static_cast<juce::uint8> (0x4c)) : p.control);
    g.fillRoundedRectangle (2.0f, y0, 28.0f, 14.0f, 7.0f);

    g.setColour (toggledOn ? p.accent : p.outline);
    g.drawRoundedRectangle (2.5f, y0 + 0.5f, 27.0f, 13.0f, 7.0f, 1.0f);

    constexpr auto knobDiameter = 11.2f;
    // Off, the thumb spans x 4 to 15.2; on, it spans 16.8 to 16.8 + 11.2 = 28, two pixels inside
    // the track's end at 30.
    const auto knobX = toggledOn ? 16.8f : 4.0f;
    const auto knobY = y0 + (14.0f - knobDiameter) / 2.0f;

    g.setColour (toggledOn ? p.accent : p.textDim);
    g.fillEllipse (knobX, knobY, knobDiameter, knobDiameter);

    if (toggledOn)
    {
        g.setColour (p.accent.withAlpha (static_cast<juce::uint8> (0x80)));
        g.fillEllipse (knobX - 2.0f, knobY - 2.0f, knobDiameter + 4.0f, knobDiameter + 4.0f);
    }

    // A text is shown whole or not at all: squeezed or smaller where it must,
    // left off where even that leaves no room (the panels' narrow "ON" switches).
    const juce::Rectangle<int> textArea (34, 0, getWidth() - 36, getHeight());

    if (const auto font = TextFitting::fontForOneLine (juce::Font (10.5f), getButtonText(), (float) textArea.getWidth()))
    {
        g.setColour (p.textDim);
        g.setFont (*font);
        g.drawText (getButtonText(), textArea, juce::Justification::centredLeft, false);
    }
}

void VellSwitch::resized()
{
}
