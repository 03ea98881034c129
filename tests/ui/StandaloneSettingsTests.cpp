/*
 * Opens a real standalone filter window and checks that the first entry of the top bar's main menu
 * opens the application's Audio/MIDI settings dialog, and that leaving its modal state closes it.
 * findWindowNamed scans the desktop's top-level components for a window of the given name.
 */
#include "engine/OrvaneProcessor.h"
#include "support/MessagePump.h"
#include "support/ScopedTemporaryHome.h"
#include "ui/TopBarComponent.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <gtest/gtest.h>

namespace
{
juce::Component* findWindowNamed (const juce::String& name)
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); window->getName() == name)
            return window;

    return nullptr;
}

// The settings entry reaches the standalone application's own device dialog.
TEST (StandaloneSettings, MenuEntryOpensTheApplicationsAudioSettings)
{
    // Creating the window and the dialog needs a display, so headless runs skip the test.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "needs a display for the windows";

    orvane::test::ScopedTemporaryHome home;
    // The wrapper type is a global; it is set to standalone so the processor the window creates
    // reports it, and the saved value is put back at the end.
    const auto savedWrapper = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;

    {
        // The inner block destroys the window and the bar before the global wrapper type is
        // restored.
        juce::StandaloneFilterWindow window ("Orvane!", juce::Colours::black, nullptr, false);
        auto* processor = dynamic_cast<OrvaneProcessor*> (window.getPluginHolder()->processor.get());
        ASSERT_NE (processor, nullptr);
        ASSERT_EQ (processor->wrapperType, juce::AudioProcessor::wrapperType_Standalone);

        TopBarComponent bar (*processor, processor->apvts);
        const auto menu = bar.createMainMenu();
        juce::PopupMenu::MenuItemIterator entries (menu);
        ASSERT_TRUE (entries.next());
        ASSERT_EQ (entries.getItem().text, "Audio / MIDI Settings...");
        EXPECT_TRUE (entries.getItem().isEnabled);

        entries.getItem().action();
        // The dialog is looked up only after queued messages are delivered, since opening it may
        // wait on the message loop.
        orvane::test::deliverPendingMessages();

        auto* dialog = findWindowNamed ("Audio/MIDI Settings");
        ASSERT_NE (dialog, nullptr);

        // Leaving the modal state and pumping messages again must remove the dialog from the
        // desktop.
        dialog->exitModalState (0);
        orvane::test::deliverPendingMessages();
        EXPECT_EQ (findWindowNamed ("Audio/MIDI Settings"), nullptr);
    }

    juce::PluginHostType::jucePlugInClientCurrentWrapperType = savedWrapper;
}
} // namespace
