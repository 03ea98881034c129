/*
 * Checks that SoftGlow draws exactly the pixels a juce::DropShadow of the same colour and radius
 * 14 would draw for the same path. drawOver renders one drawing into a fresh 64x40 ARGB image over
 * a solid background, and samePixels compares the two images pixel by pixel. Frames that share a
 * path exercise the glow reusing its blur with a new colour.
 */
#include "ui/SoftGlow.h"

#include <gtest/gtest.h>

namespace
{
juce::Image drawOver (juce::Colour background, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, 64, 40, true);
    juce::Graphics g (image);
    g.fillAll (background);
    draw (g);
    return image;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}
} // namespace

TEST (SoftGlow, DrawsAsADropShadowOverAWholeComponent)
{
    const juce::Rectangle<int> bounds (64, 40);
    SoftGlow glow (14);

    juce::Path pill;
    // The pill fills nearly the whole image, and a corner radius of 19 on a height of 38 rounds
    // its ends fully.
    pill.addRoundedRectangle (juce::Rectangle<float> (1.0f, 1.0f, 62.0f, 38.0f), 19.0f);
    juce::Path box;
    box.addRoundedRectangle (juce::Rectangle<float> (8.0f, 6.0f, 40.0f, 20.0f), 5.0f);

    // The same shape in changing colours reuses its blur; a new shape gets a new one.
    const std::pair<const juce::Path*, juce::Colour> frames[] = { { &pill, juce::Colour (0x4dcc44ff) }, { &pill, juce::Colour (0x8acc44ff) }, { &box, juce::Colour (0x30ffffff) } };

    // glow is built once outside the loop, so the second pill frame draws from whatever it kept
    // after the first, and the box frame follows a change of shape.
    for (const auto& [path, colour] : frames)
    {
        const auto expected = drawOver (juce::Colours::darkslategrey, [&] (juce::Graphics& g)
                                        { juce::DropShadow (colour, 14, {}).drawForPath (g, *path); });
        const auto drawn = drawOver (juce::Colours::darkslategrey, [&] (juce::Graphics& g)
                                     { glow.draw (g, *path, bounds, colour); });

        EXPECT_TRUE (samePixels (drawn, expected)) << colour.toString();
    }
}
