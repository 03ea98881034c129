/*
 * Picks the font that fits one line of text into a width: the font as it is, else narrowed
 * sideways, else narrowed to the floor and lowered in height.
 */
#include "TextFitting.h"

namespace TextFitting
{
std::optional<juce::Font> fontForOneLine (const juce::Font& font, const juce::String& text, float width)
{
    const auto naturalWidth = font.getStringWidthFloat (text);

    if (naturalWidth <= width)
        return font;

    if (width <= 0.0f)
        return std::nullopt;

    // A string's width grows in proportion to the font's scale and its height.
    const auto scale = font.getHorizontalScale() * width / naturalWidth;

    // A natural width of 200 into 180 at scale 1 gives 0.9, which is kept; into 160 gives 0.8,
    // below 0.85, so the height shrinks instead.
    if (scale >= minimumReadableScale)
        return font.withHorizontalScale (scale);

    const auto squeezed = font.withHorizontalScale (minimumReadableScale);
    const auto height = squeezed.getHeight() * width / squeezed.getStringWidthFloat (text);

    if (height < juce::jmin (font.getHeight(), minimumReadableHeight))
        return std::nullopt;

    return squeezed.withHeight (height);
}
} // namespace TextFitting
