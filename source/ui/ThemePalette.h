#pragma once

#include <juce_graphics/juce_graphics.h>

/** The 14 colours of one theme. Every component reads them while it builds or
    paints; the look-and-feel copies them into its colour table. */
struct ThemePalette
{
    juce::Colour background;
    juce::Colour panel;
    juce::Colour panelAlt;
    juce::Colour control;
    juce::Colour controlRaised;
    juce::Colour text;
    juce::Colour textDim;
    juce::Colour outline;
    juce::Colour accent;
    juce::Colour accentBlue;
    juce::Colour accentCyan;
    juce::Colour hot;
    juce::Colour peak;
    juce::Colour accentGlow;

    bool operator== (const ThemePalette& other) const noexcept;
    bool operator!= (const ThemePalette& other) const noexcept { return ! operator== (other); }
};

ThemePalette makeDarkPalette();
ThemePalette makeLightPalette();

/** The dark colours, fixed for the life of the process: the sphere field keeps
    its dark look in both themes. */
const ThemePalette& spacePalette();
