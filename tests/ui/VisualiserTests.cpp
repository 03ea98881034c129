/*
 * Checks the ballistics, setup and drawing of LevelMeterComponent, the sample ring and trace of
 * WaveScopeComponent, and the response curve of EQGraphComponent. Logic tests call timerCallback,
 * setLevels, pushSample or setBandGains directly and read the results back through getters.
 * Drawing tests size a component, render it to an image with renderComponent and compare single
 * pixels against palette colours within a tolerance. Where a component paints translucently, the
 * expected colour is blended with overlaidWith. Each VisualiserTest runs once per theme: the
 * fixture builds a ScopedTheme from the parameter before the test body renders anything, and
 * palette() reads the current theme.
 */
#include "support/ScreenshotHelpers.h"
#include "ui/EQGraphComponent.h"
#include "ui/LevelMeterComponent.h"
#include "ui/ThemeState.h"
#include "ui/WaveScopeComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using orvane::test::pixelNear;
using orvane::test::renderComponent;

namespace
{
// Gives each parameterised instance a readable name: true runs the light theme and false the dark
// one.
std::string themeName (const testing::TestParamInfo<bool>& info)
{
    return info.param ? "Light" : "Dark";
}

struct VisualiserTest : testing::TestWithParam<bool>
{
    // The theme member is built from GetParam() here, so it exists before the test body runs and
    // lasts until the fixture is destroyed.
    VisualiserTest()
        : theme (GetParam())
    {
    }

    const ThemePalette& palette() const { return currentTheme().palette; }
    // Appended to screenshot names so the two theme runs write separate files.
    juce::String suffix() const { return GetParam() ? "_light" : "_dark"; }

    orvane::test::ScopedTheme theme;
};

/** A 30 x 200 meter labelled "IN": bars 12 px wide at x 2 and 16, from y 14 to 178. */
struct MeterGeometry
{
    static constexpr int width = 30, height = 200;
    static constexpr float top = 14.0f, barHeight = 164.0f, bottom = top + barHeight;
    // Sample columns at each bar's centre: 2 + 6 = 8 and 16 + 6 = 22.
    static constexpr int leftBarX = 8, rightBarX = 22;

    // Gives the y at which the tests expect a bar top for a gain. 0 dB lands on top (14), and -60
    // dB or less lands on bottom (178). For 0.5, db is -6.02, the fraction is 0.8997 and y is 14 +
    // 0.1003 * 164 ≈ 30.5.
    static float yForGain (float gain)
    {
        // Clamping the gain to at least 0.0001 keeps log10 away from zero and negative inputs.
        const auto db = juce::jmax (-100.0f, 20.0f * std::log10 (juce::jmax (gain, 0.0001f)));
        return top + (1.0f - juce::jlimit (0.0f, 1.0f, (db + 60.0f) / 60.0f)) * barHeight;
    }
};
} // namespace

//==============================================================================
TEST (LevelMeterBallistics, PeakHoldsSixtyTicksThenBothFallByTheSameFactor)
{
    LevelMeterComponent meter;
    meter.setLevels (1.0f, 0.5f);

    // Each tick multiplies the level by 0.92, so after tick n the left level is 0.92^n; both peaks
    // stay held for all 60 ticks.
    for (int tick = 1; tick <= 60; ++tick)
    {
        meter.timerCallback();
        EXPECT_NEAR (meter.getLevelLeft(), std::pow (0.92f, (float) tick), 1.0e-5f);
        EXPECT_FLOAT_EQ (meter.getPeakLeft(), 1.0f) << "tick " << tick;
        EXPECT_FLOAT_EQ (meter.getPeakRight(), 0.5f) << "tick " << tick;
    }

    // Tick 61 ends the hold. The peak falls by one factor from its held value, from 1.0 to 0.92,
    // not to 0.92^61.
    meter.timerCallback();
    EXPECT_FLOAT_EQ (meter.getPeakLeft(), 0.92f);
    meter.timerCallback();
    EXPECT_FLOAT_EQ (meter.getPeakLeft(), 0.92f * 0.92f);
}

TEST (LevelMeterBallistics, LowerFeedKeepsTheHoldRunningAndHigherRestartsIt)
{
    LevelMeterComponent meter;
    meter.setLevels (1.0f, 1.0f);

    // Halfway through the 60-tick hold, the left level has decayed to 0.92^30 ≈ 0.082.
    for (int tick = 0; tick < 30; ++tick)
        meter.timerCallback();

    // 0.5 is below the held left peak of 1.0, so that hold keeps counting; 1.5 beats the right
    // peak of 1.0 and starts a fresh 60-tick hold.
    meter.setLevels (0.5f, 1.5f);
    EXPECT_FLOAT_EQ (meter.getLevelLeft(), 0.5f); // level takes the larger of decayed and new

    for (int tick = 0; tick < 30; ++tick)
        meter.timerCallback();

    EXPECT_FLOAT_EQ (meter.getPeakLeft(), 1.0f);
    EXPECT_FLOAT_EQ (meter.getPeakRight(), 1.5f);

    // This is tick 61 after the first feed but only tick 31 after the second.
    meter.timerCallback();
    EXPECT_FLOAT_EQ (meter.getPeakLeft(), 0.92f); // held 60 ticks from the first feed
    EXPECT_FLOAT_EQ (meter.getPeakRight(), 1.5f); // the higher feed restarted its hold
}

TEST (LevelMeterBallistics, FaultyLevelsNeitherStickNorPoison)
{
    struct Case
    {
        float fed, shown;
    };

    // Non-finite and negative feeds show as 0, an oversized feed is clamped to maximumLevel, and
    // an ordinary value passes through unchanged.
    const Case cases[] = {
        { std::numeric_limits<float>::quiet_NaN(), 0.0f },
        { std::numeric_limits<float>::infinity(), 0.0f },
        { -std::numeric_limits<float>::infinity(), 0.0f },
        { 1.0e9f, LevelMeterComponent::maximumLevel },
        { -3.0f, 0.0f },
        { 0.25f, 0.25f },
    };

    for (const auto& c : cases)
    {
        LevelMeterComponent meter;
        meter.setLevels (c.fed, c.fed);
        EXPECT_FLOAT_EQ (meter.getLevelLeft(), c.shown) << "fed " << c.fed;
        EXPECT_FLOAT_EQ (meter.getPeakRight(), c.shown) << "fed " << c.fed;

        // Every fault decays away: nothing sticks at full scale.
        for (int tick = 0; tick < 200; ++tick)
            meter.timerCallback();

        // For the clamped case the peak holds for 60 ticks and then decays for 140, a factor of
        // 0.92^140 ≈ 8.5e-6.
        EXPECT_LT (meter.getLevelLeft(), 0.001f) << "fed " << c.fed;
        EXPECT_LT (meter.getPeakLeft(), 0.001f) << "fed " << c.fed;
    }
}

TEST (LevelMeterSetup, RunsItsOwnTimer)
{
    LevelMeterComponent meter;
    EXPECT_TRUE (meter.isTimerRunning());
    // An interval of 33 ms gives roughly 30 updates per second.
    EXPECT_EQ (meter.getTimerInterval(), 33);

    meter.setLabel ("OUT");
    EXPECT_EQ (meter.getLabel(), "OUT");
}

TEST_P (VisualiserTest, FullScaleMeterShowsAHotBarAndPeakLineAtTheTop)
{
    LevelMeterComponent meter;
    meter.setLabel ("IN");
    meter.setSize (MeterGeometry::width, MeterGeometry::height);
    meter.setLevels (1.0f, 0.0f);

    const auto image = renderComponent (meter);
    const auto& p = palette();

    // Row 16 lies just under the bar top at 14, so it shows the hot colour blended over the
    // control background.
    EXPECT_TRUE (pixelNear (image, MeterGeometry::leftBarX, 16, p.control.overlaidWith (p.hot), 24));
    EXPECT_TRUE (pixelNear (image, MeterGeometry::leftBarX, 13, p.peak, 12));  // peak line y 12.5 to 14.5
    EXPECT_TRUE (pixelNear (image, MeterGeometry::rightBarX, 100, p.control)); // silent channel: no bar
    EXPECT_TRUE (pixelNear (image, MeterGeometry::rightBarX, 13, p.control));  // and no peak line
    EXPECT_TRUE (pixelNear (image, MeterGeometry::leftBarX, 190, p.control));  // 24 px left free below
}

TEST_P (VisualiserTest, HalfScaleMeterIsAccentAtNinetyPercent)
{
    LevelMeterComponent meter;
    meter.setLabel ("IN");
    meter.setSize (MeterGeometry::width, MeterGeometry::height);
    meter.setLevels (0.5f, 0.5f);

    const auto image = renderComponent (meter);
    const auto& p = palette();
    // The bar top is about 30.5, so the bar spans 147.5 of the 164 px.
    const auto barTop = MeterGeometry::yForGain (0.5f);
    EXPECT_NEAR (MeterGeometry::bottom - barTop, 0.8997f * MeterGeometry::barHeight, 0.1f);

    const auto accent = p.control.overlaidWith (p.accent.withAlpha (0.85f));
    // Row 34 lies inside the bar and row 26 above it.
    EXPECT_TRUE (pixelNear (image, MeterGeometry::leftBarX, (int) barTop + 4, accent, 24));
    EXPECT_TRUE (pixelNear (image, MeterGeometry::leftBarX, (int) barTop - 4, p.control));
    // Its peak line sits below -6 dB: cyan.
    EXPECT_TRUE (pixelNear (image, MeterGeometry::leftBarX, (int) barTop - 1, p.accentCyan, 40));
}

TEST_P (VisualiserTest, SixtyDecibelsDownShowsNoBarButAHeldPeakJustAboveStillShows)
{
    LevelMeterComponent meter;
    meter.setLabel ("IN");
    meter.setSize (MeterGeometry::width, MeterGeometry::height);
    meter.setLevels (0.001f, 0.0011f);

    const auto image = renderComponent (meter);
    const auto& p = palette();

    // 0.001 is exactly -60 dB, so the bar top equals the bottom at 178 and the rows just above
    // stay plain control.
    EXPECT_TRUE (pixelNear (image, MeterGeometry::leftBarX, 176, p.control));
    EXPECT_TRUE (pixelNear (image, MeterGeometry::leftBarX, 177, p.control));

    // 0.0011 is about -59.2 dB, a fraction of 0.0138 up the bar, so the held peak still gets a
    // line.
    const auto peakY = MeterGeometry::yForGain (0.0011f); // about 177
    EXPECT_TRUE (pixelNear (image, MeterGeometry::rightBarX, (int) (peakY - 0.5f), p.accentCyan, 40));
}

TEST_P (VisualiserTest, WideMeterDrawsItsScaleAndUnlabelledBarsStartAtTwo)
{
    LevelMeterComponent narrow, wide;
    // The scale is absent at 36 px wide and present at 37, as the checks below show.
    narrow.setSize (36, 200);
    wide.setSize (37, 200);
    narrow.setLevels (1.0f, 1.0f);
    wide.setLevels (1.0f, 1.0f);

    const auto narrowImage = renderComponent (narrow);
    const auto wideImage = renderComponent (wide);
    orvane::test::writeScreenshot (wideImage, "meter_unlabelled" + suffix());

    // Without a label the peak line sits at y 0.5 to 2.5, right on the bar's top at 2.
    EXPECT_TRUE (pixelNear (narrowImage, 8, 1, palette().peak, 40));

    // The "-24" mark is drawn bottom-aligned in y 67 to 76 (y = 2 + 0.4 * 174), only on the wide meter.
    const auto hasMarkings = [this] (const juce::Image& image, int firstRow, int lastRow)
    {
        // Scans the given rows, skipping 4 px at each side, for any pixel more than 30 away from
        // the control colour. Silent meters are used so that bars and peaks cannot count as marks.
        for (int y = firstRow; y <= lastRow; ++y)
            for (int x = 4; x < image.getWidth() - 4; ++x)
                if (orvane::test::colourDistance (image.getPixelAt (x, y), palette().control) > 30)
                    return true;
        return false;
    };

    LevelMeterComponent silent, silentWide;
    silent.setSize (36, 200);
    silentWide.setSize (37, 200);
    EXPECT_FALSE (hasMarkings (renderComponent (silent), 67, 76));
    EXPECT_TRUE (hasMarkings (renderComponent (silentWide), 67, 76));
    EXPECT_FALSE (hasMarkings (renderComponent (silentWide), 95, 105)); // no mark at -36 dB
}

TEST_P (VisualiserTest, MeterScreenshot)
{
    LevelMeterComponent meter;
    meter.setLabel ("OUT");
    meter.setSize (48, 220);
    // The tick holds peaks of 0.9 and 0.3 and decays the levels to 0.828 and 0.276. The lower
    // second feed loses to those, so the screenshot shows bars below their peak lines.
    meter.setLevels (0.9f, 0.3f);
    meter.timerCallback();
    meter.setLevels (0.5f, 0.2f);
    // Rendered at scale 2 over a transparent background.
    const auto image = orvane::test::renderComponent (meter, juce::Colours::transparentBlack, 2.0f);
    orvane::test::writeScreenshot (image, "meter" + suffix());
    EXPECT_TRUE (image.isValid());
}

//==============================================================================
TEST_P (VisualiserTest, EmptyScopeIsAFlatLineAtMidHeight)
{
    WaveScopeComponent scope;
    scope.setSize (256, 81); // mid-height 40.5: the 1.5 px trace covers row 40 fully
    EXPECT_TRUE (scope.isTimerRunning());

    const auto image = renderComponent (scope, palette().panel);
    const auto line = palette().panel.overlaidWith (palette().accent.withAlpha (0.7f));

    // The trace colour is accent at 70 % over panel; row 20 must be untouched panel, with zero
    // tolerance.
    EXPECT_TRUE (pixelNear (image, 128, 40, line, 30));
    EXPECT_TRUE (pixelNear (image, 128, 20, palette().panel, 0));
}

TEST_P (VisualiserTest, ScopeDrawsOldestLeftNewestRightWithinTheMargins)
{
    WaveScopeComponent scope;
    scope.setSize (512, 105);

    // 256 values of +1 then 256 of -1: the left half at 10 % from the top (y 10.5), the right half at 90 % (94.5).
    for (int i = 0; i < WaveScopeComponent::ringSize; ++i)
        scope.pushSample (i < 256 ? 1.0f : -1.0f);

    // Once the ring is full, index 0 holds the oldest sample and 511 the newest.
    EXPECT_FLOAT_EQ (scope.getSample (0), 1.0f);
    EXPECT_FLOAT_EQ (scope.getSample (511), -1.0f);

    const auto image = renderComponent (scope, palette().panel);
    orvane::test::writeScreenshot (image, "scope" + suffix());
    const auto line = palette().panel.overlaidWith (palette().accent.withAlpha (0.7f));

    EXPECT_TRUE (pixelNear (image, 100, 10, line, 40));
    EXPECT_TRUE (pixelNear (image, 400, 94, line, 40));
    EXPECT_TRUE (pixelNear (image, 100, 94, palette().panel, 0));
    EXPECT_TRUE (pixelNear (image, 400, 10, palette().panel, 0));

    // A NaN enters the ring as 0 in the newest slot.
    scope.pushSample (std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ (scope.getSample (511), 0.0f);
}

//==============================================================================
TEST (EQGraphCurve, FlatAtZeroGainsAndFollowsEachBand)
{
    EQGraphComponent graph;
    const juce::Rectangle<float> area (0.0f, 0.0f, 400.0f, 100.0f);

    // All gains start at zero, so the path is a horizontal line at half the area's height across
    // its full width.
    const auto flat = graph.buildResponsePath (area).getBounds();
    EXPECT_FLOAT_EQ (flat.getHeight(), 0.0f);
    EXPECT_FLOAT_EQ (flat.getY(), 50.0f);
    EXPECT_FLOAT_EQ (flat.getWidth(), 400.0f);

    // Each band weighs fully at its centre (mid 2 kHz, presence 5 kHz) or half at its corner.
    struct Case
    {
        float low, mid, high, presence, frequency, expectedDb;
    };

    // The low band reaches half its gain at 200 Hz and the high band at 8 kHz; at 20 Hz the low
    // band gives only 12 / 1.01 dB.
    const Case cases[] = {
        { 12.0f, 0.0f, 0.0f, 0.0f, 200.0f, 6.0f },
        { 12.0f, 0.0f, 0.0f, 0.0f, 20.0f, 12.0f / 1.01f },
        { 0.0f, -12.0f, 0.0f, 0.0f, 2000.0f, -12.0f },
        { 0.0f, 0.0f, 9.0f, 0.0f, 8000.0f, 4.5f },
        { 0.0f, 0.0f, 0.0f, 6.0f, 5000.0f, 6.0f },
    };

    for (const auto& c : cases)
    {
        graph.setBandGains (c.low, c.mid, c.high, c.presence);
        EXPECT_NEAR (graph.responseAt (c.frequency), c.expectedDb, 1.0e-3f) << "at " << c.frequency << " Hz";
    }

    // +12 dB low lifts the curve by nearly 0.4 of the height at 20 Hz (the path's first point).
    graph.setBandGains (12.0f, 0.0f, 0.0f, 0.0f);
    const auto lifted = graph.buildResponsePath (area);
    // The vertical scale is the area height over 30 dB: 12 / 1.01 dB times 100 / 30 px gives 40 /
    // 1.01 px above the zero line at 50. The bottom stays at 50 because no point falls below zero.
    EXPECT_NEAR (lifted.getBounds().getY(), 50.0f - 40.0f / 1.01f, 0.01f);
    EXPECT_NEAR (lifted.getBounds().getBottom(), 50.0f, 0.01f);
}

TEST (EQGraphCurve, NonFiniteGainsDrawFlat)
{
    EQGraphComponent graph;
    graph.setBandGains (std::numeric_limits<float>::quiet_NaN(), 0.0f, std::numeric_limits<float>::infinity(), 0.0f);
    EXPECT_FLOAT_EQ (graph.getLowGain(), 0.0f);
    EXPECT_FLOAT_EQ (graph.getHighGain(), 0.0f);
    EXPECT_FLOAT_EQ (graph.buildResponsePath ({ 0.0f, 0.0f, 100.0f, 50.0f }).getBounds().getHeight(), 0.0f);
}

TEST_P (VisualiserTest, EQGraphDrawsCurveFillAndBandHandles)
{
    EQGraphComponent graph;
    graph.setSize (404, 105); // inner area 400 x 101 at (2, 2); zero line at y 52.5
    graph.setBandGains (0.0f, 12.0f, 0.0f, 0.0f);

    const auto& p = palette();
    const auto image = renderComponent (graph, p.panel);
    orvane::test::writeScreenshot (image, "eq_graph" + suffix());

    // Mid at 2 kHz: x = 2 + 400 * ln(100) / ln(1000), curve at 52.5 - 40.4; its handle is drawn there too.
    const auto midX = (int) (2.0f + 400.0f * std::log (100.0f) / std::log (1000.0f));
    // The frequency axis is logarithmic, with 2 kHz at 2/3 of the width, so x ≈ 268.7 and midX is
    // 268. 12 dB is 101 / 30 * 12 = 40.4 px, which puts the curve and the handle centre on row 12,
    // with the ring 3 px to the right.
    EXPECT_TRUE (pixelNear (image, midX + 3, 12, p.accentCyan, 60)); // the handle's ring
    EXPECT_TRUE (pixelNear (image, midX, 12, p.panel, 60));          // the handle's hole

    // Between curve and zero line: the accent fill over the half-transparent body.
    const auto body = p.panel.overlaidWith (p.control.withAlpha (0.5f));
    // Row 40 lies between the curve at 12.1 and the zero line at 52.5.
    EXPECT_TRUE (pixelNear (image, midX, 40, body.overlaidWith (p.accent.withAlpha (0.15f)), 6));
    // Far left the curve lies on the zero line; above it only the body.
    EXPECT_TRUE (pixelNear (image, 10, 30, body, 3));
    // Near x 10 the mid band adds nothing, so the line sits on row 52 and rows 30 and 60 show the
    // body only.
    EXPECT_TRUE (pixelNear (image, 10, 52, p.accent, 40));
    EXPECT_TRUE (pixelNear (image, 10, 60, body, 3));
}

TEST_P (VisualiserTest, FlatEQGraphHasItsLineOnZeroAndNoFill)
{
    EQGraphComponent graph;
    graph.setSize (404, 105);
    const auto& p = palette();
    const auto image = renderComponent (graph, p.panel);
    const auto body = p.panel.overlaidWith (p.control.withAlpha (0.5f));

    // With no gain there is no area between the curve and the zero line, so rows 4 px either side
    // show only the body.
    EXPECT_TRUE (pixelNear (image, 100, 48, body, 3));
    EXPECT_TRUE (pixelNear (image, 100, 56, body, 3));
    EXPECT_TRUE (pixelNear (image, 100, 52, p.accent, 40));
}

// testing::Bool() yields false and then true, so each test runs as Dark and as Light.
INSTANTIATE_TEST_SUITE_P (BothThemes, VisualiserTest, testing::Bool(), themeName);
