#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace orvane::test
{
/** A software renderer that also notes every glyph it draws: the glyph, the
    font it was drawn in and its origin (left end of the baseline) in the
    painted component's pixels. Shows what text a paint really produced. */
class GlyphRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    struct Glyph
    {
        int number;
        juce::Font font;
        juce::Point<float> origin;
    };

    using juce::LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

    void drawGlyph (int glyphNumber, const juce::AffineTransform& transform) override
    {
        const auto placed = stack->transform.getTransformWith (transform);
        glyphs.push_back ({ glyphNumber, getFont(), { placed.getTranslationX(), placed.getTranslationY() } });
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, transform);
    }

    std::vector<Glyph> glyphs;
};

/** Paints a component and its children, as renderComponent does, and returns the glyphs drawn. */
inline std::vector<GlyphRecorder::Glyph> glyphsDrawnBy (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    GlyphRecorder recorder (image);
    {
        juce::Graphics g (recorder);
        component.paintEntireComponent (g, true);
    }
    return recorder.glyphs;
}

/** The glyph numbers a font gives the visible (non-space) characters of a text, in order. */
inline std::vector<int> visibleGlyphNumbers (const juce::Font& font, const juce::String& text)
{
    juce::Array<int> numbers;
    juce::Array<float> offsets;
    font.getGlyphPositions (text, numbers, offsets);

    std::vector<int> visible;
    for (int i = 0; i < text.length() && i < numbers.size(); ++i)
        if (! juce::CharacterFunctions::isWhitespace (text[i]))
            visible.push_back (numbers[i]);

    return visible;
}
} // namespace orvane::test
