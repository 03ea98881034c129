#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/ThemeState.h"

#include <cstdlib>

namespace orvane::test
{
/** Paints a component and its children into an image, without a window.
    The image starts filled with `background` (transparent by default), so
    translucent drawing can be checked against a known colour underneath. */
inline juce::Image renderComponent (juce::Component& component,
                                    juce::Colour background = juce::Colours::transparentBlack,
                                    float scale = 1.0f)
{
    const auto width = juce::jmax (1, juce::roundToInt ((float) component.getWidth() * scale));
    const auto height = juce::jmax (1, juce::roundToInt ((float) component.getHeight() * scale));
    juce::Image image (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (image);
        g.fillAll (background);
        g.addTransform (juce::AffineTransform::scale (scale));
        component.paintEntireComponent (g, true);
    }
    return image;
}

/** Runs a drawing function into a fresh image of the given size. */
template <typename DrawFunction>
juce::Image renderDrawing (int width, int height, juce::Colour background, DrawFunction&& draw)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
    {
        juce::Graphics g (image);
        g.fillAll (background);
        draw (g);
    }
    return image;
}

/** True when a reviewer asked for screenshots (ORVANE_WRITE_SCREENSHOTS=1). */
inline bool screenshotsRequested()
{
    const auto* flag = std::getenv ("ORVANE_WRITE_SCREENSHOTS");
    return flag != nullptr && juce::String (flag).trim() == "1";
}

/** Writes an image as <ORVANE_SCREENSHOT_DIR>/<name>.png when screenshots were
    requested; otherwise does nothing. Returns the file written, if any. */
inline juce::File writeScreenshot (const juce::Image& image, const juce::String& name)
{
    if (! screenshotsRequested() || ! image.isValid())
        return {};

#ifdef ORVANE_SCREENSHOT_DIR
    const juce::File directory (ORVANE_SCREENSHOT_DIR);
#else
    const auto directory = juce::File::getCurrentWorkingDirectory().getChildFile ("screenshots");
#endif
    directory.createDirectory();

    auto file = directory.getChildFile (juce::File::createLegalFileName (name) + ".png");
    file.deleteFile();

    juce::FileOutputStream stream (file);
    if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, stream))
        return {};

    return file;
}

/** Renders a component and writes it for review when requested. */
inline juce::Image renderAndKeep (juce::Component& component, const juce::String& name, juce::Colour background = juce::Colours::transparentBlack)
{
    auto image = renderComponent (component, background);
    writeScreenshot (image, name);
    return image;
}

/** Channel-wise distance of two colours, alpha ignored. */
inline int colourDistance (juce::Colour a, juce::Colour b)
{
    return std::abs ((int) a.getRed() - (int) b.getRed()) + std::abs ((int) a.getGreen() - (int) b.getGreen())
           + std::abs ((int) a.getBlue() - (int) b.getBlue());
}

/** Checks that a pixel (composited onto opaque black if translucent) is within
    `tolerance` of a colour, summed over the three channels. */
inline testing::AssertionResult pixelNear (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance = 9)
{
    if (! image.getBounds().contains (x, y))
        return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") lies outside the image";

    const auto actual = image.getPixelAt (x, y);
    const auto distance = colourDistance (actual, expected);

    if (distance <= tolerance)
        return testing::AssertionSuccess();

    return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is #"
                                       << actual.toDisplayString (true) << ", expected #"
                                       << expected.toDisplayString (true) << " (distance " << distance << ")";
}

/** Selects a theme for one test and restores dark (the process default) after it. */
struct ScopedTheme
{
    explicit ScopedTheme (bool light)
    {
        auto& theme = currentTheme();
        savedCallback = std::move (theme.onThemeChanged);
        theme.onThemeChanged = nullptr;
        theme.isLight = light ? 1 : 0;
        theme.applySelectedPalette();
    }

    ~ScopedTheme()
    {
        auto& theme = currentTheme();
        theme.isLight = 0;
        theme.applySelectedPalette();
        theme.onThemeChanged = std::move (savedCallback);
    }

    std::function<void()> savedCallback;

    JUCE_DECLARE_NON_COPYABLE (ScopedTheme)
};
} // namespace orvane::test
