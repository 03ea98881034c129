/*
 * Opens the editor on a first run, under a temporary home folder, so that its guided tour appears.
 * It moves the tour to its fifth step and then resizes the window to three widths. After each
 * resize it checks that every framed step's highlight equals the current bounds of its panel, and
 * that the tour stays on the same step. waitForTour pumps pending messages until the overlay
 * shows, because it does not show at once. A rendered image then confirms the frame is drawn just
 * right of the sphere field and that the info card is centred on the field.
 */
#include "engine/OrvaneProcessor.h"
#include "support/ComponentSearch.h"
#include "support/MessagePump.h"
#include "support/ScopedTemporaryHome.h"
#include "support/ScreenshotHelpers.h"
#include "ui/OrvaneEditor.h"
#include "ui/TourOverlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace
{
using namespace orvane::test;

/** Opens the editor on a first run and waits (messages flowing) until its tour shows. */
TourOverlay* waitForTour (OrvaneEditor& editor)
{
    auto* overlay = findComponent<TourOverlay> (editor, false);
    // Polls every 10 ms while delivering pending messages, and gives up after 3 s. It returns null
    // if the editor has no overlay or the overlay never becomes visible.
    const auto giveUpAt = juce::Time::getMillisecondCounter() + 3000;

    while (overlay != nullptr && ! overlay->isVisible() && juce::Time::getMillisecondCounter() < giveUpAt)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
        deliverPendingMessages();
    }

    return overlay != nullptr && overlay->isVisible() ? overlay : nullptr;
}

TEST (EditorTour, FramesFollowThePanelsWhenTheWindowIsResized)
{
    // A fresh, empty home makes this a first run, which is what makes the tour appear.
    ScopedTemporaryHome home;
    OrvaneProcessor processor;
    std::unique_ptr<OrvaneEditor> editor (dynamic_cast<OrvaneEditor*> (processor.createEditor()));

    auto* overlay = waitForTour (*editor);
    ASSERT_NE (overlay, nullptr);

    // On to the sphere field's step, whose frame changes width with the window.
    while (overlay->getCurrentStep() < 4)
        overlay->goNext();

    // The sphere field is found once, before the loop; its bounds are read again after each
    // resize.
    auto* sphereField = findComponent<VellspaceComponent> (*editor, false);
    const auto childBounds = [&editor] (auto* child)
    { return child != nullptr ? child->getBounds() : juce::Rectangle<int>(); };

    // The widths go down from 2800 and back up to 1400, so the frames are checked after both
    // shrinking and growing.
    for (const auto width : { 2800, 1050, 1400 })
    {
        editor->setSize (width, width * OrvaneEditor::defaultHeight / OrvaneEditor::defaultWidth);
        SCOPED_TRACE ("width " + std::to_string (editor->getWidth()));
        // If the size were clamped, every bounds comparison below would test the wrong layout.
        ASSERT_EQ (editor->getWidth(), width);

        EXPECT_EQ (overlay->getCurrentStep(), 4) << "a resize does not move the tour on";

        const auto& steps = overlay->getSteps();
        // The tour has eleven steps; only steps 1 to 9 frame panels here.
        ASSERT_EQ (steps.size(), 11u);
        EXPECT_EQ (steps[1].highlight, childBounds (findComponent<TopBarComponent> (*editor, false)));
        EXPECT_EQ (steps[2].highlight, childBounds (findComponent<FilterModuleComponent> (*editor, false)));
        EXPECT_EQ (steps[3].highlight, childBounds (findComponent<HarmonyModuleComponent> (*editor, false)));
        EXPECT_EQ (steps[4].highlight, childBounds (sphereField));
        EXPECT_EQ (steps[5].highlight, childBounds (findComponent<MixModuleComponent> (*editor, false)));
        EXPECT_EQ (steps[6].highlight, childBounds (findComponent<EQModuleComponent> (*editor, false)));
        EXPECT_EQ (steps[7].highlight, childBounds (findComponent<OutputModuleComponent> (*editor, false)));
        // Step 8 frames the delay and master panels together, as the union of their two bounds.
        EXPECT_EQ (steps[8].highlight, childBounds (findComponent<DelayModuleComponent> (*editor, false)).getUnion (childBounds (findComponent<MasterModuleComponent> (*editor, false))));
        EXPECT_EQ (steps[9].highlight, childBounds (findComponent<DelayModuleComponent> (*editor, false)));

        // Drawn there: the frame's right edge runs 8 px right of the field, and the card sits below it.
        const auto field = childBounds (sphereField);
        const auto image = renderAndKeep (*editor, "tour-resized-" + juce::String (width));

        // The two pixel columns just right of the field, at its vertical centre, must be high in
        // red and blue and low in green: the frame colour, drawn 7 to 8 px out.
        for (const auto x : { field.getRight() + 7, field.getRight() + 8 })
        {
            const auto frame = image.getPixelAt (x, field.getCentreY());
            EXPECT_GT (frame.getRed(), 150) << "x " << x;
            EXPECT_GT (frame.getBlue(), 150) << "x " << x;
            EXPECT_LT (frame.getGreen(), 100) << "x " << x;
        }

        // The card's left edge is the field's centre minus half the card width, so the card is
        // centred on the field at every width.
        EXPECT_EQ (overlay->getCardBounds().getX(), field.getCentreX() - TourOverlay::cardWidth / 2);
    }
}
} // namespace
