#include "engine/OrvaneProcessor.h"
#include "support/ComponentSearch.h"
#include "support/ScreenshotHelpers.h"
#include "ui/OrvaneLookAndFeel.h"
#include "ui/TopBarComponent.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace orvane::test;

class RandomiserGlowTest : public ::testing::TestWithParam<bool>
{
protected:
    RandomiserGlowTest()
    {
        bar.setLookAndFeel (&lookAndFeel);
        bar.setSize (1400, 76);
        const std::function<bool (VellButton&)> isRandomiser = [] (VellButton& button)
        { return button.getButtonText() == "RNDM"; };
        randomiser = findComponent<VellButton> (bar, isRandomiser);
    }

    ~RandomiserGlowTest() override { bar.setLookAndFeel (nullptr); }

    /** The bar with the glow at its crest (p = 1). */
    juce::Image renderAtCrest (const juce::String& name)
    {
        randomiser->pulsePhase = juce::MathConstants<float>::halfPi;
        return renderAndKeep (bar, name);
    }

    ScopedTheme theme { GetParam() };
    OrvaneProcessor processor;
    OrvaneLookAndFeel lookAndFeel;
    TopBarComponent bar { processor, processor.apvts };
    VellButton* randomiser = nullptr;
};

TEST_P (RandomiserGlowTest, GlowSpreadsPastTheButtonWithoutASeam)
{
    ASSERT_NE (randomiser, nullptr);
    ASSERT_EQ (randomiser->getBounds(), juce::Rectangle<int> (668, 6, 64, 64));

    const auto image = renderAtCrest (GetParam() ? "randomiser-glow-light" : "randomiser-glow-dark");

    // The bar's gradient runs top to bottom, so x 1000 shows it bare at every height.
    const auto glowAt = [&] (int x, int y)
    { return colourDistance (image.getPixelAt (x, y), image.getPixelAt (1000, y)); };

    // Left and right of the pill, beyond the button's bounds: violet glow on the bar.
    for (const auto x : { 665, 667, 732, 734 })
    {
        SCOPED_TRACE ("x " + std::to_string (x));
        EXPECT_GT (glowAt (x, 38), 20);
        const auto pixel = image.getPixelAt (x, 38);
        EXPECT_GT (pixel.getBlue(), pixel.getGreen());
    }

    // It fades out with distance instead of stopping at an edge.
    EXPECT_GT (glowAt (667, 38), glowAt (665, 38));
    EXPECT_GT (glowAt (665, 38), glowAt (663, 38));
    EXPECT_LT (glowAt (656, 38), glowAt (667, 38) / 10);

    // No step where the button's bounds end: across each edge (away from the
    // pill's outline) the glow changes no more than between the next two pixels inside.
    for (const auto& edge : { std::pair (juce::Point<int> (667, 12), juce::Point<int> (1, 0)),
                              std::pair (juce::Point<int> (732, 12), juce::Point<int> (-1, 0)),
                              std::pair (juce::Point<int> (672, 5), juce::Point<int> (0, 1)),
                              std::pair (juce::Point<int> (672, 70), juce::Point<int> (0, -1)) })
    {
        const auto outside = edge.first;
        const auto inside = outside + edge.second;
        const auto deeper = inside + edge.second;
        SCOPED_TRACE ("edge at " + outside.toString().toStdString());

        const auto step = colourDistance (image.getPixelAt (outside.x, outside.y), image.getPixelAt (inside.x, inside.y));
        const auto nextStep = colourDistance (image.getPixelAt (inside.x, inside.y), image.getPixelAt (deeper.x, deeper.y));
        EXPECT_LE (step, nextStep + 6);
    }
}

TEST_P (RandomiserGlowTest, GlowAroundTheButtonPulsesWithIt)
{
    ASSERT_NE (randomiser, nullptr);

    randomiser->pulsePhase = 1.5f * juce::MathConstants<float>::pi; // p = 0
    const auto dim = renderComponent (bar);
    const auto bright = renderAtCrest ("randomiser-glow-crest");

    EXPECT_GT (colourDistance (bright.getPixelAt (665, 38), bright.getPixelAt (1000, 38)),
               colourDistance (dim.getPixelAt (665, 38), dim.getPixelAt (1000, 38)));
}

INSTANTIATE_TEST_SUITE_P (BothThemes, RandomiserGlowTest, ::testing::Values (false, true), [] (const auto& themeInfo)
                          { return themeInfo.param ? "Light" : "Dark"; });
} // namespace
