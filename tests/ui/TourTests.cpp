/*
 * Exercises the guided-tour overlay and its seen flag through the same calls the editor uses. A
 * fixture starts each tour on a fresh TourOverlay sized like the editor, inside a temporary home
 * folder so flag writes stay out of the real one. Tests then step with goNext, goBack, finish or
 * simulated presses, and compare card, button and highlight rectangles with hand-worked values.
 * Steps come from makeTourSteps fed the default editor layout, which gives eleven cards. The last
 * tests check that the flag file alone decides whether the tour shows, including when HOME is
 * empty or relative.
 */
#include "support/GlyphRecorder.h"
#include "support/ScopedTemporaryHome.h"
#include "support/ScreenshotHelpers.h"
#include "ui/TourFlag.h"
#include "ui/TourOverlay.h"
#include "ui/TourSteps.h"

#include <gtest/gtest.h>

namespace
{
using orvane::test::GlyphRecorder;
using orvane::test::glyphsDrawnBy;
using orvane::test::ScopedTemporaryHome;
using orvane::test::visibleGlyphNumbers;

// The editor's children at its default size of 1400 x 920.
TourLayout defaultEditorLayout()
{
    // Rectangles are x, y, width, height. The card positions expected below are derived from
    // these, e.g. the filter panel's centre at 5 + 155 / 2 = 82.5.
    TourLayout layout;
    layout.topBar = { 0, 0, 1400, 76 };
    layout.filterPanel = { 5, 80, 155, 497 };
    layout.harmonyPanel = { 165, 80, 155, 497 };
    layout.sphereField = { 325, 96, 610, 481 };
    layout.mixPanel = { 940, 80, 110, 497 };
    layout.eqPanel = { 1055, 80, 175, 497 };
    layout.outputPanel = { 1235, 80, 160, 497 };
    layout.delayPanel = { 7, 581, 274, 297 };
    layout.masterPanel = { 1119, 581, 274, 297 };
    return layout;
}

class TourOverlayTest : public ::testing::Test
{
protected:
    // Bounds are set before start so the first card is placed against the intended size; the
    // defaults match the layout above.
    void startTour (std::vector<TourStep> steps, int width = 1400, int height = 920)
    {
        overlay.setBounds (0, 0, width, height);
        overlay.setSteps (std::move (steps));
        overlay.start();
    }

    // Only moves forward: an index at or below the current step leaves the tour where it is. A
    // goNext on the last step ends the tour, so callers pass at most the last index, 10.
    void goToStep (int index)
    {
        while (overlay.getCurrentStep() < index)
            overlay.goNext();
    }

    // Constructed before the overlay, so the temporary home is in place before any flag is read or
    // written.
    ScopedTemporaryHome home;
    TourOverlay overlay;
};

TEST_F (TourOverlayTest, CardsOfTheDefaultLayoutSitCentredBelowOrAboveTheirFrames)
{
    startTour (makeTourSteps (defaultEditorLayout()));
    ASSERT_EQ (overlay.getSteps().size(), 11u);

    // Cards are 360 x 160, 16 px from their frame and at least 20 px from each edge. Welcome:
    // (1400 - 360) / 2 = 520, (920 - 160) / 2 = 380. Top bar ends at 76, so y 92. Harmony: 165 +
    // 77.5 - 180 = 62.5, truncated to 62. Levels would start at 1315 - 180 = 1135 but stops at
    // 1400 - 20 - 360 = 1020. Bottom row starts at 581, so 581 - 16 - 160 = 405.
    const std::vector<juce::Rectangle<int>> expectedCards {
        { 520, 380, 360, 160 },  // welcome: centred
        { 520, 92, 360, 160 },   // top bar: below it
        { 20, 593, 360, 160 },   // filter: centred under it, pushed in to the left margin
        { 62, 593, 360, 160 },   // harmony
        { 450, 593, 360, 160 },  // sphere field
        { 815, 593, 360, 160 },  // mix
        { 962, 593, 360, 160 },  // EQ
        { 1020, 593, 360, 160 }, // levels: pushed in to the right margin
        { 520, 405, 360, 160 },  // bottom row: no room below, so above it
        { 20, 405, 360, 160 },   // delay: above, at the left margin
        { 520, 380, 360, 160 },  // all set: centred
    };

    for (size_t i = 0; i < expectedCards.size(); ++i)
    {
        SCOPED_TRACE ("step " + std::to_string (i + 1));
        EXPECT_EQ (overlay.getCurrentStep(), static_cast<int> (i));
        EXPECT_EQ (overlay.getCardBounds(), expectedCards[i]);
        overlay.goNext();
    }

    EXPECT_FALSE (overlay.isVisible()) << "DONE on the last step ends the tour";
}

TEST_F (TourOverlayTest, ButtonsSitOnTheCardsBottomEdge)
{
    startTour (makeTourSteps (defaultEditorLayout()));
    overlay.goNext();

    // On the card at (520, 92), buttons are 86 x 28 and end 12 px above the card's bottom at 252.
    // SKIP starts 12 px in from the left, NEXT ends 12 px in from the right at 868, and BACK sits
    // 6 px left of NEXT.
    EXPECT_EQ (overlay.getSkipButton().getBounds(), juce::Rectangle<int> (532, 212, 86, 28));
    EXPECT_EQ (overlay.getBackButton().getBounds(), juce::Rectangle<int> (690, 212, 86, 28));
    EXPECT_EQ (overlay.getNextButton().getBounds(), juce::Rectangle<int> (782, 212, 86, 28));
}

TEST_F (TourOverlayTest, BottomRowFrameIsTheUnionOfDelayAndMasterPanels)
{
    const auto steps = makeTourSteps (defaultEditorLayout());
    // Step 9 is index 8. The union runs from the delay panel's left edge at 7 to the master
    // panel's right edge at 1119 + 274 = 1393.
    EXPECT_EQ (steps[8].highlight, juce::Rectangle<int> (7, 581, 1386, 297));

    auto withoutMaster = defaultEditorLayout();
    // An empty master rectangle drops out of the union, leaving the delay panel alone.
    withoutMaster.masterPanel = {};
    EXPECT_EQ (makeTourSteps (withoutMaster)[8].highlight, withoutMaster.delayPanel);
}

TEST_F (TourOverlayTest, CardStaysAboveAHighlightThatEndsLow)
{
    // Bottom edge exactly at H - 196 still fits below; one pixel lower goes above.
    startTour ({ { "a", "", { 100, 600, 200, 124 } }, { "b", "", { 100, 600, 200, 125 } } });
    // A card fits below while frame bottom + 16 + 160 stays within 920 - 20, so bottom 724 gives y
    // = 724 + 16 = 740.
    EXPECT_EQ (overlay.getCardBounds().getY(), 740);
    overlay.goNext();
    // At bottom 725 it no longer fits, so the card goes 16 + 160 above the frame's top at 600.
    EXPECT_EQ (overlay.getCardBounds().getY(), 600 - 176);

    // A frame reaching 880 fits neither below nor above (30 - 176 is negative), so the card is
    // clamped to y 20.
    startTour ({ { "tall", "", { 100, 30, 200, 850 } } });
    EXPECT_EQ (overlay.getCardBounds().getY(), 20) << "never above the top margin";
}

TEST_F (TourOverlayTest, BackIsDisabledFirstAndNextReadsDoneOnlyLast)
{
    startTour (makeTourSteps (defaultEditorLayout()));
    EXPECT_FALSE (overlay.getBackButton().isEnabled());
    EXPECT_EQ (overlay.getNextButton().getButtonText(), "NEXT");

    overlay.goNext();
    EXPECT_TRUE (overlay.getBackButton().isEnabled());

    // Index 10 is the last of the eleven steps.
    goToStep (10);
    EXPECT_EQ (overlay.getNextButton().getButtonText(), "DONE");

    // Going back from the last step brings NEXT back.
    overlay.goBack();
    EXPECT_EQ (overlay.getCurrentStep(), 9);
    EXPECT_EQ (overlay.getNextButton().getButtonText(), "NEXT");
}

TEST_F (TourOverlayTest, PressesOutsideTheCardAdvanceButNeverEndTheTour)
{
    startTour (makeTourSteps (defaultEditorLayout()));

    // Builds a single press at the given overlay position and calls mouseDown directly, with no
    // real window involved.
    const auto pressAt = [this] (juce::Point<float> position)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::MouseEvent press (source, position, {}, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &overlay, &overlay, juce::Time::getCurrentTime(), position, juce::Time::getCurrentTime(), 1, false);
        overlay.mouseDown (press);
    };

    const auto card = overlay.getCardBounds();
    pressAt (card.getCentre().toFloat());
    EXPECT_EQ (overlay.getCurrentStep(), 0) << "a press on the card does nothing";

    // Rectangles exclude their right edge, so x = card.getRight() lies outside the card and the
    // press advances.
    pressAt ({ (float) card.getRight(), (float) card.getY() });
    EXPECT_EQ (overlay.getCurrentStep(), 1) << "the right edge is outside the card";

    goToStep (10);
    // A press outside the card on the last step is ignored: unlike DONE, it neither hides the tour
    // nor writes the flag.
    pressAt ({ 5.0f, 5.0f });
    EXPECT_EQ (overlay.getCurrentStep(), 10);
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_FALSE (getTourFlagPath().exists());
}

// The overlay alone keeps the frames it was given; the editor hands it frames
// for its new layout after a resize (EditorTourTests).
TEST_F (TourOverlayTest, ResizingPlacesTheCardAgainButKeepsTheFrame)
{
    startTour (makeTourSteps (defaultEditorLayout()));
    overlay.goNext();
    // The card is placed again at once for the new size. The highlight is still the 1400-wide top
    // bar centred at 700, so x stays 520.
    overlay.setBounds (0, 0, 1050, 690);

    EXPECT_EQ (overlay.getCardBounds(), juce::Rectangle<int> (520, 92, 360, 160));
    EXPECT_EQ (overlay.getSteps()[1].highlight, juce::Rectangle<int> (0, 0, 1400, 76));

    overlay.setBounds (0, 0, 700, 460);
    // Here the centred x of 520 is beyond 700 - 360 - 20, so the card is clamped to 320.
    EXPECT_EQ (overlay.getCardBounds().getX(), 700 - 380);
}

TEST_F (TourOverlayTest, AnEmptyTourStaysHidden)
{
    // Made visible first, so the test shows that starting an empty tour actively hides it.
    overlay.setVisible (true);
    startTour ({});
    EXPECT_FALSE (overlay.isVisible());
}

TEST_F (TourOverlayTest, DoneAndSkipWriteTheFlagFile)
{
    for (const bool skip : { false, true })
    {
        SCOPED_TRACE (skip ? "SKIP TOUR" : "DONE");
        // Clears the flag left by the previous pass, so DONE and SKIP both start from an unseen
        // state.
        forgetTourSeen();
        ASSERT_TRUE (shouldShowTour());

        startTour (makeTourSteps (defaultEditorLayout()));

        // finish is what SKIP TOUR does; DONE is goNext on the last step.
        if (skip)
            overlay.finish();
        else
            goToStep (10), overlay.goNext();

        const auto flag = home.getAppDataFolder().getChildFile ("Orvane/tour_seen.flag");
        EXPECT_FALSE (overlay.isVisible());
        ASSERT_TRUE (flag.existsAsFile());

        // loadFileAsData reads the raw bytes, so the size check covers everything in the file.
        juce::MemoryBlock content;
        ASSERT_TRUE (flag.loadFileAsData (content));
        EXPECT_EQ (content.toString(), "seen");
        EXPECT_EQ (content.getSize(), 4u) << "no line end, no byte-order mark";
        EXPECT_FALSE (shouldShowTour());
    }
}

TEST_F (TourOverlayTest, DrawsTheDimmedEditorTheFrameAndTheCard)
{
    // A stand-in editor in a flat colour, with the overlay on top of it.
    struct Backdrop : public juce::Component
    {
        // Opaque mid-grey, so the dimming and the frame colour stand out from what lies beneath.
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff808890)); }
    } editor;

    editor.setSize (1400, 920);
    // addChildComponent leaves the overlay hidden until start shows it.
    editor.addChildComponent (overlay);
    startTour (makeTourSteps (defaultEditorLayout()));
    overlay.goNext();

    const auto image = orvane::test::renderAndKeep (editor, "tour-step-2");

    // (700, 700) is away from both the top-bar frame and the card at y 92 to 252.
    const auto dimmed = image.getPixelAt (700, 700);
    EXPECT_LT (dimmed.getBrightness(), juce::Colour (0xff808890).getBrightness() * 0.5f) << "the editor is dimmed";

    const auto frame = image.getPixelAt (700, 84); // bottom edge of the frame, 8 px below the top bar
    EXPECT_GT (frame.getRed(), 150);
    EXPECT_GT (frame.getBlue(), 150);
    EXPECT_LT (frame.getGreen(), 100);

    const auto card = overlay.getCardBounds();
    EXPECT_EQ (image.getPixelAt (card.getRight() - 20, card.getY() + 100), juce::Colour (0xff101521)) << "card body";

    int titlePixels = 0;

    // Scans the title strip, 14 px in from the card's left and top, counting bright red pixels as
    // title ink.
    for (int y = card.getY() + 14; y < card.getY() + 36; ++y)
        for (int x = card.getX() + 14; x < card.getX() + 200; ++x)
            if (image.getPixelAt (x, y).getRed() > 120)
                ++titlePixels;

    EXPECT_GT (titlePixels, 40) << "the title is written";
}

TEST_F (TourOverlayTest, CardTextWrapsWordByWordAcrossTheFullWidth)
{
    startTour (makeTourSteps (defaultEditorLayout()));

    for (size_t i = 0; i < overlay.getSteps().size(); ++i)
    {
        const auto& body = overlay.getSteps()[i].body;
        SCOPED_TRACE ("step " + std::to_string (i + 1));

        // The card less 14 px all round, below the 22-px title and above the 36-px button band.
        const auto card = overlay.getCardBounds();
        // 332 = 360 - 2 * 14, and 74 = 160 - 36 - 36 - 14.
        const juce::Rectangle<float> area ((float) card.getX() + 14.0f, (float) card.getY() + 36.0f, 332.0f, 74.0f);

        std::vector<GlyphRecorder::Glyph> glyphs;
        // Glyph origins are baselines, so the last line's baseline may sit up to 4 px below the
        // area; the band keeps only glyphs whose baselines fall in the body text area.
        for (const auto& glyph : glyphsDrawnBy (overlay))
            if (glyph.origin.y > area.getY() && glyph.origin.y < area.getBottom() + 4.0f)
                glyphs.push_back (glyph);

        ASSERT_FALSE (glyphs.empty());
        const auto font = glyphs.front().font;
        EXPECT_FLOAT_EQ (font.getHorizontalScale(), 1.0f) << "not squeezed";
        EXPECT_LE (font.getHeight(), 12.5f);
        EXPECT_GE (font.getHeight(), 10.0f);

        std::vector<int> drawn;
        for (const auto& glyph : glyphs)
            drawn.push_back (glyph.number);
        ASSERT_EQ (drawn, visibleGlyphNumbers (font, body)) << "the whole text, nothing cut";

        // Visible characters in order, to find where each line breaks the text.
        juce::Array<int> characterOf;
        for (int c = 0; c < body.length(); ++c)
            if (! juce::CharacterFunctions::isWhitespace (body[c]))
                characterOf.add (c);

        // The right edge of glyph g is its origin plus the width of the character it draws.
        // characterOf finds that character, because spaces produce no glyph.
        const auto rightOf = [&] (size_t g)
        { return glyphs[g].origin.x + font.getStringWidthFloat (juce::String::charToString (body[characterOf[(int) g]])); };

        int lines = 1;
        for (size_t g = 0; g < glyphs.size(); ++g)
        {
            EXPECT_GE (glyphs[g].origin.x, area.getX() - 0.25f);
            EXPECT_LE (rightOf (g), area.getRight() + 0.25f);
            EXPECT_FLOAT_EQ (glyphs[g].font.getHeight(), font.getHeight());

            // A larger origin.y on the next glyph marks the start of a new line.
            if (g + 1 < glyphs.size() && glyphs[g + 1].origin.y > glyphs[g].origin.y)
            {
                // A line ends only where the next word would not have fitted on it.
                ++lines;
                const auto nextWord = body.substring (characterOf[(int) g + 1]).upToFirstOccurrenceOf (" ", false, false);
                EXPECT_GT (rightOf (g) + font.getStringWidthFloat (" " + nextWord), area.getRight())
                    << "line " << lines - 1 << " breaks before \"" << nextWord << "\" with room to spare";
            }
        }

        // Adding the descent makes the last line's lowest ink, not only its baseline, stay inside
        // the area.
        EXPECT_LE (glyphs.back().origin.y + font.getDescent(), area.getBottom() + 0.25f) << "all lines inside the card";

        // Index 2 is the Filter step.
        if (i == 2)
        {
            EXPECT_EQ (lines, 2) << "the short Filter text is wrapped, not squeezed onto one line";
            EXPECT_FLOAT_EQ (font.getHeight(), 12.5f);
        }

        overlay.goNext();
    }
}

TEST (TourFlag, AFolderNamedLikeTheFlagCountsAsUnseen)
{
    ScopedTemporaryHome home;
    // A directory at the flag path is not a file, so the tour still shows.
    ASSERT_TRUE (getTourFlagFile().createDirectory());

    EXPECT_TRUE (shouldShowTour());
}

TEST (TourFlag, ForgettingTheFlagShowsTheTourAgain)
{
    ScopedTemporaryHome home;
    markTourSeen();
    ASSERT_FALSE (shouldShowTour());

    forgetTourSeen();
    EXPECT_TRUE (shouldShowTour());
    forgetTourSeen(); // a missing flag is fine
}

TEST (TourFlag, AnUnusableHomeWritesNothingAndKeepsShowingTheTour)
{
    ScopedTemporaryHome home;
    // Relative paths resolve against the working folder, so the working folder is moved into the
    // temporary folder, where stray writes can be counted.
    const auto workingFolder = home.getFolder().getChildFile ("cwd");
    ASSERT_TRUE (workingFolder.createDirectory());
    const juce::File previousWorkingFolder = juce::File::getCurrentWorkingDirectory();
    workingFolder.setAsCurrentWorkingDirectory();

    for (const juce::String badHome : { "", "relative/home" })
    {
        SCOPED_TRACE ("HOME=\"" + badHome.toStdString() + "\"");
        ScopedTemporaryHome::setHome (badHome);

        // An unusable HOME yields the default File, and marking the tour seen then writes nothing
        // anywhere.
        EXPECT_EQ (getTourFlagFile(), juce::File());
        markTourSeen();
        EXPECT_TRUE (shouldShowTour());
    }

    previousWorkingFolder.setAsCurrentWorkingDirectory();
    // An empty HOME joined with the folder name would give this absolute path. Neither it nor the
    // working folder may receive anything.
    EXPECT_FALSE (juce::File ("/.config/Orvane").exists());
    EXPECT_EQ (workingFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}
} // namespace
