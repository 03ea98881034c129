#include "engine/OrvaneProcessor.h"
#include "support/ComponentSearch.h"
#include "support/MessagePump.h"
#include "support/MouseTestHelpers.h"
#include "support/ScopedTemporaryHome.h"
#include "support/ScreenshotHelpers.h"
#include "ui/OrvaneEditor.h"
#include "ui/ThemeState.h"
#include "ui/TopBarComponent.h"
#include "ui/TourFlag.h"
#include "ui/TourOverlay.h"
#include "ui/VellspaceComponent.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

// A whole editor lifetime as a host drives it: on screen, resized to its limits
// and past them, theme switched, animated, then closed while a menu and the
// tour one-shot are still pending, and opened again. Run it in the sanitizer
// build to catch use-after-free and out-of-range access in the interface.
namespace
{
using namespace orvane::test;

class EditorLifecycleTest : public ::testing::Test
{
protected:
    std::unique_ptr<OrvaneEditor> openEditorOnScreen()
    {
        std::unique_ptr<OrvaneEditor> editor (dynamic_cast<OrvaneEditor*> (processor.createEditor()));
        editor->addToDesktop (0);
        editor->setVisible (true);
        return editor;
    }

    /** One pass of every animation in the tree, as the running timers would do it. */
    static void tickEveryTimer (juce::Component& root)
    {
        if (auto* timer = dynamic_cast<juce::Timer*> (&root))
            timer->timerCallback();

        for (auto* child : root.getChildren())
            tickEveryTimer (*child);
    }

    static void animate (juce::Component& editor, int passes)
    {
        for (int pass = 0; pass < passes; ++pass)
        {
            tickEveryTimer (editor);
            deliverPendingMessages();
        }
    }

    static void letTimeRun (int milliseconds)
    {
        const auto until = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

        while (juce::Time::getMillisecondCounter() < until)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
            deliverPendingMessages();
        }
    }

    static void rightClickFirstSphere (VellspaceComponent& field)
    {
        ASSERT_FALSE (field.getSpheres().empty());
        const auto centre = field.sphereToScreen (field.getSpheres().front());
        ASSERT_GE (field.hitTestSphere (centre), 0);
        field.mouseDown (mouseEventAt (field, centre, juce::ModifierKeys::rightButtonModifier, centre));
    }

    ScopedTemporaryHome home;
    ScopedTheme theme { false };
    OrvaneProcessor processor;
};

TEST_F (EditorLifecycleTest, SurvivesResizingThemeSwitchesAndClosingWithWorkPending)
{
    ASSERT_TRUE (shouldShowTour());
    auto editor = openEditorOnScreen();

    struct Size
    {
        int width, height;
    };

    for (const auto size : { Size { 1050, 690 }, Size { 2800, 1840 }, Size { 0, 0 }, Size { 1, 1 }, Size { 1400, 920 } })
    {
        editor->setSize (size.width, size.height);
        animate (*editor, 3);

        if (size.width > 0 && size.height > 0)
        {
            EXPECT_TRUE (editor->createComponentSnapshot (editor->getLocalBounds()).isValid());
        }
    }

    auto* topBar = findComponent<TopBarComponent> (*editor, false);
    auto* field = findComponent<VellspaceComponent> (*editor);
    ASSERT_NE (topBar, nullptr);
    ASSERT_NE (field, nullptr);

    topBar->onToggleTheme();
    animate (*editor, 2);
    EXPECT_EQ (currentTheme().isLight, 1);
    topBar->onToggleTheme();
    EXPECT_EQ (currentTheme().isLight, 0);

    // Menus dismissed while the editor lives, then open again when it closes
    // with the tour not yet due.
    topBar->showMainMenu();
    rightClickFirstSphere (*field);
    deliverPendingMessages();
    juce::PopupMenu::dismissAllActiveMenus();
    deliverPendingMessages();

    topBar->showMainMenu();
    rightClickFirstSphere (*field);
    deliverPendingMessages();
    editor.reset();

    letTimeRun (800); // past the tour one-shot of the closed editor
    juce::PopupMenu::dismissAllActiveMenus();
    deliverPendingMessages();

    auto second = openEditorOnScreen();
    auto* overlay = findComponent<TourOverlay> (*second, false);
    ASSERT_NE (overlay, nullptr);
    animate (*second, 3);

    for (int waited = 0; waited < 3000 && ! overlay->isVisible(); waited += 50)
        letTimeRun (50);

    EXPECT_TRUE (overlay->isVisible()) << "the second editor still shows the tour";

    second->setSize (0, 0);
    animate (*second, 2);
    second.reset();
    deliverPendingMessages();
}
} // namespace
