#include "engine/OrvaneProcessor.h"
#include "support/ComponentSearch.h"
#include "support/MessagePump.h"
#include "support/ScopedTemporaryHome.h"
#include "ui/OrvaneEditor.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace
{
using namespace orvane::test;

constexpr double fixedRatio = 1400.0 / 920.0;

struct FirstSizeCase
{
    const char* display;
    juce::Rectangle<int> userArea;
    int expectedWidth, expectedHeight;
};

class EditorFirstSizeTest : public ::testing::TestWithParam<FirstSizeCase>
{
};

// The default wherever it fits, else the largest size at the fixed ratio that
// does, and never below the smallest size the editor allows.
TEST_P (EditorFirstSizeTest, FitsTheDisplaysUsableArea)
{
    const auto& param = GetParam();
    const auto size = OrvaneEditor::initialEditorSize (param.userArea);

    EXPECT_EQ (size.getWidth(), param.expectedWidth) << param.display;
    EXPECT_EQ (size.getHeight(), param.expectedHeight) << param.display;

    // A size the editor's own constrainer keeps as it is, so a later constrained
    // resize of the window does not nudge it.
    EXPECT_LE (std::abs (size.getWidth() - size.getHeight() * fixedRatio), 0.5) << param.display;
    EXPECT_LE (std::abs (size.getWidth() / fixedRatio - size.getHeight()), 0.5) << param.display;
}

INSTANTIATE_TEST_SUITE_P (
    Displays,
    EditorFirstSizeTest,
    ::testing::Values (
        FirstSizeCase { "1920x1080", { 0, 0, 1920, 1080 }, 1400, 920 },
        FirstSizeCase { "1920x1200", { 0, 0, 1920, 1200 }, 1400, 920 },
        FirstSizeCase { "exactly the default", { 0, 0, 1400, 920 }, 1400, 920 },
        FirstSizeCase { "1366x768", { 0, 0, 1366, 768 }, 1169, 768 },
        FirstSizeCase { "1366x768 under a 27-pixel panel", { 0, 27, 1366, 741 }, 1128, 741 },
        FirstSizeCase { "1280x720", { 0, 0, 1280, 720 }, 1096, 720 },
        FirstSizeCase { "narrow: 1200x1000", { 0, 0, 1200, 1000 }, 1199, 788 },
        FirstSizeCase { "second display right of the first", { 1920, 0, 1366, 768 }, 1169, 768 },
        FirstSizeCase { "smaller than the minimum: 1024x600", { 0, 0, 1024, 600 }, 1050, 690 },
        FirstSizeCase { "no area at all", {}, 1050, 690 }),
    [] (const auto& testInfo)
    { return "case" + std::to_string (testInfo.index); });

// Under the test suite's display (1920 x 1200) an editor made by the processor
// opens at its default size.
TEST (EditorFirstSize, OpensAtTheDefaultSizeOnTheTestDisplay)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();

    if (display == nullptr)
        GTEST_SKIP() << "needs a display";

    if (display->userArea.getWidth() < 1400 || display->userArea.getHeight() < 920)
        GTEST_SKIP() << "the display is smaller than the default size";

    OrvaneProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 1400);
    EXPECT_EQ (editor->getHeight(), 920);
}

// A plug-in's window belongs to its host: the size the host gives the editor
// stays, even where it is larger than the display.
TEST (EditorFirstSize, AHostsChosenSizeStays)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "needs a display for the window";

    OrvaneProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (editor, nullptr);

    {
        juce::DocumentWindow hostWindow ("Host", juce::Colours::black, 0);
        hostWindow.setContentNonOwned (editor.get(), true);
        editor->setSize (2100, 1380);
        hostWindow.setVisible (true);
        deliverPendingMessages();

        EXPECT_EQ (editor->getWidth(), 2100);
        EXPECT_EQ (editor->getHeight(), 1380);
    }
}

/** The standalone application's own window around a fresh processor, as the
    framework's standalone application makes it. */
class StandaloneWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            GTEST_SKIP() << "needs a display for the window";

        savedWrapper = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
        wrapperSet = true;
    }

    void TearDown() override
    {
        window.reset();

        if (wrapperSet)
            juce::PluginHostType::jucePlugInClientCurrentWrapperType = savedWrapper;
    }

    juce::StandaloneFilterWindow& openWindow (juce::PropertySet* settingsToUse = nullptr)
    {
        window = std::make_unique<juce::StandaloneFilterWindow> ("Orvane!", juce::Colours::black, settingsToUse, false);
        return *window;
    }

    OrvaneEditor* editorOf (juce::StandaloneFilterWindow& standalone) const
    {
        auto* processor = standalone.getAudioProcessor();
        return processor != nullptr ? dynamic_cast<OrvaneEditor*> (processor->getActiveEditor()) : nullptr;
    }

    /** The window as it lies on the screen, with any frame the system adds. */
    static juce::Rectangle<int> outerBounds (juce::Component& topLevel)
    {
        auto bounds = topLevel.getScreenBounds();

        if (auto* peer = topLevel.getPeer())
            if (const auto frame = peer->getFrameSizeIfPresent())
                bounds = frame->addedTo (bounds);

        return bounds;
    }

    /** The input-muted notice that the window shows above the editor. */
    static juce::Label* findNotice (juce::Component& root)
    {
        const std::function<bool (juce::Label&)> isNotice = [] (juce::Label& label)
        { return label.getText() == "Audio input is muted to avoid feedback loop"; };
        return findComponent<juce::Label> (root, isNotice);
    }

    static void expectWhollyInside (juce::StandaloneFilterWindow& standalone, juce::Rectangle<int> area)
    {
        EXPECT_TRUE (area.contains (outerBounds (standalone))) << outerBounds (standalone).toString() << " in " << area.toString();

        if (auto* notice = findNotice (standalone))
        {
            EXPECT_TRUE (area.contains (notice->getScreenBounds())) << "notice at " << notice->getScreenBounds().toString();
        }
    }

    ScopedTemporaryHome home;
    juce::PropertySet settings; // outlives the window, which writes its position into it on closing
    std::unique_ptr<juce::StandaloneFilterWindow> window;
    juce::AudioProcessor::WrapperType savedWrapper = juce::AudioProcessor::wrapperType_Undefined;
    bool wrapperSet = false;
};

struct WindowFitCase
{
    const char* display;
    juce::Rectangle<int> userArea;
    int expectedEditorWidth, expectedEditorHeight;
};

class StandaloneWindowFitTest : public StandaloneWindowTest,
                                public ::testing::WithParamInterface<WindowFitCase>
{
};

// The window with its title bar, borders and input-muted notice lies wholly on
// the display, centred as the framework centres a first window, with the editor
// as large as that allows at its fixed ratio.
TEST_P (StandaloneWindowFitTest, FirstWindowLiesWhollyOnTheDisplay)
{
    const auto& param = GetParam();
    auto& standalone = openWindow();
    auto* editor = editorOf (standalone);
    ASSERT_NE (editor, nullptr);
    ASSERT_NE (findNotice (standalone), nullptr) << "a fresh start shows the input-muted notice";

    editor->fitStandaloneWindow (param.userArea);

    EXPECT_EQ (editor->getWidth(), param.expectedEditorWidth) << param.display;
    EXPECT_EQ (editor->getHeight(), param.expectedEditorHeight) << param.display;
    expectWhollyInside (standalone, param.userArea);

    const auto bounds = outerBounds (standalone);
    EXPECT_LE (std::abs (bounds.getCentreX() - param.userArea.getCentreX()), 1) << param.display << ": " << bounds.toString();

    if (bounds.getHeight() < param.userArea.getHeight())
    {
        EXPECT_LE (std::abs (bounds.getCentreY() - param.userArea.getCentreY()), 1) << param.display << ": " << bounds.toString();
    }

    // The window still holds the editor whole below the notice.
    const auto editorOnScreen = editor->getScreenBounds();
    EXPECT_TRUE (bounds.contains (editorOnScreen)) << editorOnScreen.toString();
    EXPECT_GE (editorOnScreen.getY(), findNotice (standalone)->getScreenBounds().getBottom());
}

INSTANTIATE_TEST_SUITE_P (
    Displays,
    StandaloneWindowFitTest,
    ::testing::Values (
        WindowFitCase { "1366x768", { 0, 0, 1366, 768 }, 1071, 704 },
        WindowFitCase { "1366x768 right of a 1920x1080 display", { 1920, 0, 1366, 768 }, 1071, 704 },
        WindowFitCase { "1920x1080", { 0, 0, 1920, 1080 }, 1400, 920 },
        WindowFitCase { "1920x1080 under a 40-pixel panel", { 0, 40, 1920, 1040 }, 1400, 920 },
        WindowFitCase { "1600x900", { 0, 0, 1600, 900 }, 1272, 836 }),
    [] (const auto& testInfo)
    { return "case" + std::to_string (testInfo.index); });

// Where the user left the window last time wins, as far as the display allows.
TEST_F (StandaloneWindowTest, RestoredPositionIsKeptWhereTheWindowFits)
{
    settings.setValue ("windowX", 200);
    settings.setValue ("windowY", juce::var (0));
    settings.setValue ("shouldMuteInput", true);

    auto& standalone = openWindow (&settings);
    auto* editor = editorOf (standalone);
    ASSERT_NE (editor, nullptr);

    const juce::Rectangle<int> area { 0, 0, 1366, 768 };
    editor->fitStandaloneWindow (area);

    EXPECT_EQ (editor->getWidth(), 1071);
    EXPECT_EQ (editor->getHeight(), 704);
    expectWhollyInside (standalone, area);
    EXPECT_EQ (outerBounds (standalone).getPosition(), juce::Point<int> (200, 0));

    // A position that the window at its new size would hang off is moved inside.
    settings.setValue ("windowX", 1000);
    settings.setValue ("windowY", 500);
    editor->fitStandaloneWindow (area);
    expectWhollyInside (standalone, area);
    EXPECT_EQ (outerBounds (standalone).getRight(), area.getRight());
    EXPECT_EQ (outerBounds (standalone).getBottom(), area.getBottom());
}

// Where even the smallest editor leaves the window too tall, it keeps its
// smallest size and the title bar with its buttons stays on the screen.
TEST_F (StandaloneWindowTest, TooSmallADisplayKeepsTheTitleBarOnScreen)
{
    auto& standalone = openWindow();
    auto* editor = editorOf (standalone);
    ASSERT_NE (editor, nullptr);

    for (const auto area : { juce::Rectangle<int> { 0, 0, 1024, 600 }, juce::Rectangle<int> { 0, 27, 1366, 741 } })
    {
        editor->fitStandaloneWindow (area);

        EXPECT_EQ (editor->getWidth(), 1050) << area.toString();
        EXPECT_EQ (editor->getHeight(), 690) << area.toString();
        EXPECT_EQ (outerBounds (standalone).getY(), area.getY()) << area.toString();
        EXPECT_GE (outerBounds (standalone).getX(), area.getX()) << area.toString();
    }
}

// Shown for real on the test display, the window fits and keeps the default size.
TEST_F (StandaloneWindowTest, ShownWindowLiesOnTheDisplay)
{
    auto& standalone = openWindow();
    auto* editor = editorOf (standalone);
    ASSERT_NE (editor, nullptr);

    standalone.setVisible (true);
    deliverPendingMessages();

    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    expectWhollyInside (standalone, display->userArea);

    const auto expected = OrvaneEditor::initialEditorSize (display->userArea);
    EXPECT_LE (editor->getWidth(), expected.getWidth());
    EXPECT_LE (editor->getHeight(), expected.getHeight());

    if (display->userArea.getHeight() >= 1100)
    {
        EXPECT_EQ (editor->getWidth(), 1400);
        EXPECT_EQ (editor->getHeight(), 920);
    }

    // Once shown, the size and place are the user's: nothing moves or shrinks it back.
    standalone.setTopLeftPosition (display->userArea.getPosition() + juce::Point<int> (40, 30));
    editor->setSize (2100, 1380);
    deliverPendingMessages();
    EXPECT_EQ (standalone.getPosition(), display->userArea.getPosition() + juce::Point<int> (40, 30));
    EXPECT_EQ (editor->getWidth(), 2100);
    EXPECT_EQ (editor->getHeight(), 1380);
}

// "Reset to default state" puts a new editor into the open window: it too fits.
TEST_F (StandaloneWindowTest, ResetToDefaultStateKeepsTheWindowOnTheDisplay)
{
    auto& standalone = openWindow();
    standalone.setVisible (true);
    deliverPendingMessages();

    standalone.handleMenuResult (4);
    deliverPendingMessages();

    auto* editor = editorOf (standalone);
    ASSERT_NE (editor, nullptr);

    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    expectWhollyInside (standalone, display->userArea);
}
} // namespace
