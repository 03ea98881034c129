/*
 * Builds the two fixed colour sets and one process-wide dark set, and compares palettes field by
 * field. The make functions return a fresh copy on each call, while spacePalette builds its set
 * once and then hands out the same reference.
 */
#include "ThemePalette.h"

bool ThemePalette::operator== (const ThemePalette& other) const noexcept
{
    // All 14 colours must match, so a field added to the struct must be added here as well, or two
    // palettes that differ only there compare equal.
    return background == other.background && panel == other.panel && panelAlt == other.panelAlt
           && control == other.control && controlRaised == other.controlRaised && text == other.text
           && textDim == other.textDim && outline == other.outline && accent == other.accent
           && accentBlue == other.accentBlue && accentCyan == other.accentCyan && hot == other.hot
           && peak == other.peak && accentGlow == other.accentGlow;
}

ThemePalette makeDarkPalette()
{
    ThemePalette p;
    p.background = juce::Colour (0xff070a10);
    p.panel = juce::Colour (0xff101521);
    p.panelAlt = juce::Colour (0xff151b29);
    p.control = juce::Colour (0xff0c1019);
    p.controlRaised = juce::Colour (0xff242a38);
    p.text = juce::Colour (0xfff5f7ff);
    p.textDim = juce::Colour (0xff9ba3b7);
    p.outline = juce::Colour (0xff263044);
    p.accent = juce::Colour (0xffd82cff);
    p.accentBlue = juce::Colour (0xff2d7dff);
    p.accentCyan = juce::Colour (0xff00e7ff);
    p.hot = juce::Colour (0xffea37ff);
    p.peak = juce::Colour (0xffff4bea);
    // The glow copies the accent rather than holding a value of its own.
    p.accentGlow = p.accent;
    return p;
}

ThemePalette makeLightPalette()
{
    ThemePalette p;
    p.background = juce::Colour (0xffe4e7ec);
    p.panel = juce::Colour (0xffedeff3);
    p.panelAlt = juce::Colour (0xfff6f7fa);
    p.control = juce::Colour (0xffdde1e7);
    p.controlRaised = juce::Colour (0xfff8fafd);
    p.text = juce::Colour (0xff2a2f3a);
    p.textDim = juce::Colour (0xff6b7280);
    p.outline = juce::Colour (0xffcbd0d8);
    p.accent = juce::Colour (0xff6e4bff);
    p.accentBlue = juce::Colour (0xff3c8cff);
    p.accentCyan = juce::Colour (0xff1fb6e0);
    p.hot = juce::Colour (0xffe85a9c);
    p.peak = juce::Colour (0xffd92872);
    p.accentGlow = p.accent;
    return p;
}

const ThemePalette& spacePalette()
{
    // A function-local static is built on the first call, with its initialisation made thread-safe
    // by the language, and lives until the process ends.
    static const ThemePalette palette = makeDarkPalette();
    return palette;
}
