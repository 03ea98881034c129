#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

/** Fitting one line of text into a width without cutting it or making it hard to read. */
namespace TextFitting
{
/** A text squeezed narrower than this, or drawn smaller than this height,
    no longer reads easily at the editor's sizes. */
constexpr float minimumReadableScale = 0.85f;
constexpr float minimumReadableHeight = 9.0f;

/** The font that shows the whole text on one line within the width: the given
    font when the text fits; else the same font squeezed sideways, down to the
    readable scale; else squeezed that far and made smaller, down to the
    readable height. Nothing when the text is too wide even then. */
std::optional<juce::Font> fontForOneLine (const juce::Font& font, const juce::String& text, float width);
} // namespace TextFitting
