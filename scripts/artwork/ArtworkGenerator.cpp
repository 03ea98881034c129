// Draws the product logo, the maker logo and the randomiser icon as PNG files.
// Usage: OrvaneArtwork <output folder> [contact sheet PNG for review]

#include <juce_graphics/juce_graphics.h>

#include <iostream>

namespace
{
using juce::Colour;

// One colour scheme for the product logo: the two ends of the wordmark's vertical gradient, the
// two ends of the orbit's horizontal gradient, the sphere's core and edge shading, and the shadow
// colour, with glowAlpha the opacity given to that shadow.
struct Inks
{
    Colour wordTop, wordBottom, orbitStart, orbitEnd, sphereCore, sphereEdge, glow;
    float glowAlpha;
};

// main passes lightInks for logo_light.png and darkInks for logo_dark.png; the shadow is far
// stronger in the first (0.55 against 0.18 alpha).
const Inks lightInks { Colour (0xfff5f7ff), Colour (0xffd7c6ff), Colour (0xffd82cff), Colour (0xff00e7ff), Colour (0xffffffff), Colour (0xff2d7dff), Colour (0xffd82cff), 0.55f };
const Inks darkInks { Colour (0xff2a2f3a), Colour (0xff4b3c9a), Colour (0xff6e4bff), Colour (0xff1fb6e0), Colour (0xfff8fafd), Colour (0xff3c8cff), Colour (0xff6e4bff), 0.18f };

// Builds a bold outline with its baseline at y = 0, so callers must place and size it with
// fitInto; tracking becomes the font's extra kerning factor.
juce::Path textPath (const juce::String& text, float height, float tracking = 0.0f)
{
    juce::Font font ("DejaVu Sans", height, juce::Font::bold);
    font.setExtraKerningFactor (tracking);
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);
    return path;
}

void fitInto (juce::Path& path, juce::Rectangle<float> area)
{
    // Scales uniformly and centres the path in area, so a long word is limited by the area's width
    // and a short one by its height, leaving a margin in the other direction.
    path.applyTransform (path.getTransformToScaleToFit (area, true, juce::Justification::centred));
}

/** Points of a tilted ellipse from angle a to b (radians, 0 at the right, growing downwards on screen). */
juce::Path orbitArc (juce::Point<float> centre, float rx, float ry, float tilt, float a, float b)
{
    juce::Path arc;
    // The ellipse is built around the origin, rotated, then moved to centre, so tilt turns it
    // about its own middle.
    const auto rotation = juce::AffineTransform::rotation (tilt).translated (centre);
    constexpr int steps = 480;

    for (int i = 0; i <= steps; ++i)
    {
        // t runs from a to b inclusive, so i = steps lands exactly on b and two arcs split at pi
        // share their end point.
        const auto t = a + (b - a) * (float) i / (float) steps;
        auto point = juce::Point<float> (rx * std::cos (t), ry * std::sin (t)).transformedBy (rotation);
        // Left open, not closed, so a half turn strokes as an arc rather than a closed shape.
        if (i == 0)
            arc.startNewSubPath (point);
        else
            arc.lineTo (point);
    }
    return arc;
}

/** A circle as a fine polygon: the framework flattens its own ellipses coarsely at poster sizes. */
juce::Path circlePath (juce::Point<float> centre, float radius)
{
    juce::Path circle;
    constexpr int steps = 720;
    // 720 points at half-degree spacing stop short of a full turn; closeSubPath adds the last edge
    // back to the start, so no point is repeated.
    for (int i = 0; i < steps; ++i)
    {
        const auto angle = juce::MathConstants<float>::twoPi * (float) i / (float) steps;
        const juce::Point<float> point (centre.x + radius * std::cos (angle), centre.y + radius * std::sin (angle));
        if (i == 0)
            circle.startNewSubPath (point);
        else
            circle.lineTo (point);
    }
    circle.closeSubPath();
    return circle;
}

void drawSphere (juce::Graphics& g, juce::Point<float> centre, float radius, Colour core, Colour edge)
{
    // A radial gradient centred up and left of the middle, reaching towards a point down and
    // right, so the highlight sits off centre: radius 30 at (100, 100) puts the core colour at
    // (89.5, 88) and the edge colour at (118, 121).
    juce::ColourGradient shade (core, centre.x - 0.35f * radius, centre.y - 0.4f * radius, edge, centre.x + 0.6f * radius, centre.y + 0.7f * radius, true);
    shade.addColour (0.45, core.interpolatedWith (edge, 0.45f));
    g.setGradientFill (shade);
    g.fillPath (circlePath (centre, radius));
}

/** The wordmark with an orbit passing behind the top of the letters and in front of their feet. */
juce::Image drawProductLogo (const Inks& inks, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    const auto w = (float) width;
    const auto h = (float) height;
    const juce::Point<float> centre (w * 0.5f, h * 0.5f);
    // At 1024 x 400 the orbit spans 496.6 by 136 pixels from (512, 200), almost the full width.
    const auto rx = w * 0.485f;
    const auto ry = h * 0.34f;
    // A negative rotation with y growing downwards lifts the ellipse's right end.
    const auto tilt = -0.1f;
    const auto pi = juce::MathConstants<float>::pi;
    const auto orbitThickness = h * 0.028f;

    // One gradient across the full width for both halves, so their colours match where they meet.
    juce::ColourGradient orbitInk (inks.orbitStart, 0.0f, 0.0f, inks.orbitEnd, w, 0.0f, false);
    const juce::PathStrokeType orbitStroke (orbitThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    // Back half of the orbit, fading where it passes behind.
    g.setGradientFill (orbitInk);
    // Angles pi to 2 pi give the upper half (sin negative), drawn first and faded so the letters
    // then cover it.
    g.setOpacity (0.55f);
    g.strokePath (orbitArc (centre, rx, ry, tilt, pi, 2.0f * pi), orbitStroke);
    // Opacity persists in the context, so it is put back before the letters, the front half and
    // the sphere.
    g.setOpacity (1.0f);

    // The size here only shapes the outline; fitInto then sets the final size, bounded by 0.88 of
    // the width or half the height, whichever binds first.
    auto word = textPath ("ORVANE!", h * 0.5f, 0.04f);
    fitInto (word, { w * 0.06f, h * 0.22f, w * 0.88f, h * 0.5f });

    // Drawn before the fill so the letters sit on their glow: a 24 px radius at 400 high, with no
    // offset.
    juce::DropShadow (inks.glow.withAlpha (inks.glowAlpha), juce::roundToInt (h * 0.06f), {}).drawForPath (g, word);

    const auto wordBounds = word.getBounds();
    // The gradient spans the word's own top to bottom, not the whole image.
    g.setGradientFill ({ inks.wordTop, 0.0f, wordBounds.getY(), inks.wordBottom, 0.0f, wordBounds.getBottom(), false });
    g.fillPath (word);

    // Front half of the orbit, over the letters' feet.
    g.setGradientFill (orbitInk);
    // Angles 0 to pi give the lower half, stroked over the letters at full opacity; with the faded
    // back half this makes the orbit pass behind and in front.
    g.strokePath (orbitArc (centre, rx, ry, tilt, 0.0f, pi), orbitStroke);

    // A sphere riding the orbit's front, with a soft halo.
    const auto ridePoint = juce::Point<float> (rx * std::cos (0.64f * pi), ry * std::sin (0.64f * pi))
                               .transformedBy (juce::AffineTransform::rotation (tilt).translated (centre));
    // The ride point at 0.64 pi lies on the front half, a little left of the lowest point; its
    // halo is a disc 1.6 times the sphere's radius, drawn beneath it at 0.3 alpha.
    const auto sphereRadius = h * 0.075f;
    g.setColour (inks.orbitEnd.withAlpha (0.3f));
    g.fillPath (circlePath (ridePoint, sphereRadius * 1.6f));
    drawSphere (g, ridePoint, sphereRadius, inks.sphereCore, inks.sphereEdge);

    return image;
}

/** The maker's emblem: a ring holding a T whose stem is a plucked string. */
void drawMakerEmblem (juce::Graphics& g, juce::Rectangle<float> area, Colour ink, Colour accent)
{
    // The smaller side sets the size, so the emblem stays round and centred in an area of any
    // shape.
    const auto size = juce::jmin (area.getWidth(), area.getHeight());
    const auto centre = area.getCentre();
    const auto ringThickness = size * 0.07f;

    g.setColour (ink);
    // The radius is half of size less the stroke width, so the ring's outer edge just meets the
    // square: size 100 gives thickness 7, radius 46.5 and an outer edge at 50.
    g.strokePath (circlePath (centre, (size - ringThickness) * 0.5f), juce::PathStrokeType (ringThickness));

    const auto barHeight = size * 0.1f;
    const auto barWidth = size * 0.48f;
    const auto barTop = centre.y - size * 0.25f;
    g.fillRoundedRectangle (centre.x - barWidth * 0.5f, barTop, barWidth, barHeight, barHeight * 0.5f);

    // The stem starts at the bar's mid-height so the two overlap with no gap; it is as wide as the
    // bar is tall.
    const auto stemTop = barTop + barHeight * 0.5f;
    const auto stemBottom = centre.y + size * 0.27f;
    g.fillRoundedRectangle (centre.x - barHeight * 0.5f, stemTop, barHeight, stemBottom - stemTop, barHeight * 0.5f);

    // The string's swing on either side of the stem.
    for (const auto side : { -1.0f, 1.0f })
    {
        juce::Path swing;
        constexpr int steps = 120;
        // Each swing runs from 1.6 bar heights below the bar's top to the stem's foot; sin over t
        // from 0 to 1 makes it leave and rejoin the centre line at its ends and bulge 0.12 of size
        // out at the middle.
        const auto start = barTop + barHeight * 1.6f;
        for (int i = 0; i <= steps; ++i)
        {
            const auto t = (float) i / (float) steps;
            const juce::Point<float> point (centre.x + side * std::sin (t * juce::MathConstants<float>::pi) * size * 0.12f,
                                            start + t * (stemBottom - start));
            if (i == 0)
                swing.startNewSubPath (point);
            else
                swing.lineTo (point);
        }
        g.setColour (accent);
        g.strokePath (swing, juce::PathStrokeType (size * 0.03f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

juce::Image drawMakerLogoStacked (Colour ink, Colour subInk, Colour accent, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    const auto w = (float) width;
    const auto h = (float) height;

    // At 1774 x 1446 the band's height (867.6) is smaller than its width, so it sets the emblem's
    // size.
    drawMakerEmblem (g, { 0.0f, h * 0.03f, w, h * 0.6f }, ink, accent);

    auto name = textPath ("TOLVIK", h * 0.2f, 0.12f);
    fitInto (name, { w * 0.06f, h * 0.68f, w * 0.88f, h * 0.19f });
    g.setColour (ink);
    g.fillPath (name);

    // The small word sits below the name in a centred box 0.4 of the width, so it stays narrower
    // than the name.
    auto labs = textPath ("LABS", h * 0.08f, 0.35f);
    fitInto (labs, { w * 0.3f, h * 0.9f, w * 0.4f, h * 0.07f });
    g.setColour (subInk);
    g.fillPath (labs);
    return image;
}

juce::Image drawMakerLogoWide (Colour ink, Colour subInk, Colour accent, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    const auto w = (float) width;
    const auto h = (float) height;

    // A square of side 0.88 h placed 0.06 h down, so the emblem is vertically centred at the left.
    drawMakerEmblem (g, { 0.0f, h * 0.06f, h * 0.88f, h * 0.88f }, ink, accent);

    auto name = textPath ("TOLVIK", h * 0.4f, 0.1f);
    // The name's box starts just past the emblem and ends 0.02 h short of the right edge.
    fitInto (name, { h * 0.98f, h * 0.2f, w - h * 1.0f, h * 0.4f });
    g.setColour (ink);
    g.fillPath (name);

    auto labs = textPath ("LABS", h * 0.16f, 0.35f);
    const auto nameBounds = name.getBounds();
    // Fitted into a box 36% of the name's width under the name, so it stays smaller than the name.
    fitInto (labs, { nameBounds.getX(), h * 0.66f, nameBounds.getWidth() * 0.36f, h * 0.12f });
    // fitInto centres the text in its box; this shift moves it back so its left edge lines up with
    // the name's.
    labs.applyTransform (juce::AffineTransform::translation (nameBounds.getX() - labs.getBounds().getX(), 0.0f));
    g.setColour (subInk);
    g.fillPath (labs);
    return image;
}

/** The randomiser's icon: a sphere with a tilted ring and a four-point spark. */
juce::Image drawRandomiserIcon (int size)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    const auto s = (float) size;
    const auto pi = juce::MathConstants<float>::pi;
    // The sphere sits below and left of the middle, leaving the top right free for the spark.
    const juce::Point<float> centre (s * 0.44f, s * 0.56f);
    const auto radius = s * 0.27f;
    const auto tilt = -0.42f;
    const juce::PathStrokeType ring (s * 0.045f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    const Colour ringInk (0xfff0e4ff);

    g.setColour (ringInk.withAlpha (0.6f));
    // The same layering as the product logo: back half of the ring first at 0.6 alpha, then the
    // sphere, then the front half at full strength.
    g.strokePath (orbitArc (centre, radius * 1.6f, radius * 0.5f, tilt, pi, 2.0f * pi), ring);

    drawSphere (g, centre, radius, Colour (0xfffbf3ff), Colour (0xff7a2fe0));

    g.setColour (ringInk);
    g.strokePath (orbitArc (centre, radius * 1.6f, radius * 0.5f, tilt, 0.0f, pi), ring);

    // Two small moons on the ring.
    const auto rotation = juce::AffineTransform::rotation (tilt).translated (centre);
    // Both angles lie between 0 and pi, so the moons sit on the ring's front half, over the
    // sphere.
    for (const auto angle : { 0.3f * pi, 0.85f * pi })
    {
        const auto point = juce::Point<float> (radius * 1.6f * std::cos (angle), radius * 0.5f * std::sin (angle)).transformedBy (rotation);
        drawSphere (g, point, s * 0.05f, Colour (0xffffffff), Colour (0xff00c8ff));
    }

    // A spark at the top right.
    const juce::Point<float> spark (s * 0.8f, s * 0.2f);
    const auto outer = s * 0.16f;
    const auto inner = s * 0.035f;
    juce::Path star;
    // Eight vertices every 45 degrees, alternating outer and inner radius, with angle 0 pointing
    // up (sin for x, minus cos for y), so the long points face up, right, down and left.
    for (int i = 0; i < 8; ++i)
    {
        const auto angle = (float) i * pi / 4.0f;
        const auto r = (i % 2 == 0) ? outer : inner;
        const juce::Point<float> point (spark.x + r * std::sin (angle), spark.y - r * std::cos (angle));
        if (i == 0)
            star.startNewSubPath (point);
        else
            star.lineTo (point);
    }
    star.closeSubPath();
    g.setColour (Colour (0xffffffff));
    g.fillPath (star);

    return image;
}

/** A contact sheet: each image on the theme background it is drawn on, large and at display size. */
juce::Image drawPreview (const juce::File& folder)
{
    struct Item
    {
        const char* file;
        Colour background;
        float displayHeight;
    };

    // One row for each file main writes, in main's order, with the background it is shown on and
    // the height of its display-size copy.
    const Item items[] = { { "logo_light.png", Colour (0xff070a10), 64.0f },
                           { "logo_dark.png", Colour (0xffe4e7ec), 64.0f },
                           { "tolvik_logo.png", Colour (0xff070a10), 32.0f },
                           { "tolvik_logo_dark.png", Colour (0xffe4e7ec), 32.0f },
                           { "vell_icon.png", Colour (0xff3a1f55), 28.0f } };

    // Five 180 px bands; each band is filled completely by fillRect, so no transparency is needed.
    juce::Image sheet (juce::Image::RGB, 900, 5 * 180, true);
    juce::Graphics g (sheet);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    for (int row = 0; row < 5; ++row)
    {
        const auto& item = items[row];
        const auto image = juce::ImageFileFormat::loadFrom (folder.getChildFile (item.file));
        const juce::Rectangle<float> band (0.0f, (float) row * 180.0f, 900.0f, 180.0f);
        g.setColour (item.background);
        g.fillRect (band);

        // A file that fails to load leaves its band as plain background instead of stopping the
        // sheet.
        if (! image.isValid())
            continue;

        const auto aspect = (float) image.getWidth() / (float) image.getHeight();
        // The large copy is 160 px tall with a 10 px margin and keeps its aspect ratio: a 1024 x
        // 400 logo becomes 409.6 x 160.
        g.drawImage (image, juce::Rectangle<float> (160.0f * aspect, 160.0f).withPosition (band.getX() + 10.0f, band.getY() + 10.0f));
        // The display-size copy starts at x = 600, centred vertically in the band.
        g.drawImage (image, juce::Rectangle<float> (item.displayHeight * aspect, item.displayHeight).withPosition (band.getX() + 600.0f, band.getCentreY() - item.displayHeight * 0.5f));
    }
    return sheet;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // FileOutputStream writes at the end of an existing file, so the old file is removed first to
    // keep its bytes from trailing the new image.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    const auto ok = stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
    // Every file is reported, success or failure, and the result goes back to main.
    std::cout << (ok ? "wrote " : "FAILED ") << file.getFullPathName() << " (" << image.getWidth() << " x "
              << image.getHeight() << ")" << std::endl;
    return ok;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: OrvaneArtwork <output folder>" << std::endl;
        return 2;
    }

    // The folder is resolved against the current working directory.
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    // If this fails, each writePng reports FAILED and the exit code becomes 1.
    folder.createDirectory();

    // &= keeps going after a failure, so every file is still attempted.
    bool ok = true;
    ok &= writePng (drawProductLogo (lightInks, 1024, 400), folder.getChildFile ("logo_light.png"));
    ok &= writePng (drawProductLogo (darkInks, 1024, 400), folder.getChildFile ("logo_dark.png"));
    ok &= writePng (drawMakerLogoStacked (Colour (0xfff5f7ff), Colour (0xff9ba3b7), Colour (0xffd82cff), 1774, 1446),
                    folder.getChildFile ("tolvik_logo.png"));
    ok &= writePng (drawMakerLogoWide (Colour (0xff2a2f3a), Colour (0xff6b7280), Colour (0xff6e4bff), 1774, 887),
                    folder.getChildFile ("tolvik_logo_dark.png"));
    ok &= writePng (drawRandomiserIcon (256), folder.getChildFile ("vell_icon.png"));

    // The preview reads back the files just written, so it must come after them.
    if (argc > 2)
        ok &= writePng (drawPreview (folder), juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
    return ok ? 0 : 1;
}
