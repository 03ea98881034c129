/*
 * Drives TopBarComponent against a real OrvaneProcessor inside a temporary home folder. It covers
 * layout, tooltips, the bypass and INIT buttons, and the preset box that lists factory programs
 * and then user XML files. It also covers stepping and loading, saving, failure and confirmation
 * alerts, the main menu and rendering in both themes. The TopBarTest fixture owns the processor
 * but builds the bar only when makeBar is called, so each test writes its preset files first and
 * the box lists them when it is built. Asynchronous work is flushed with deliverPendingMessages,
 * and alerts are found by scanning the desktop, which is why the fixture dismisses any left open.
 */
#include "engine/OrvaneProcessor.h"
#include "support/MessagePump.h"
#include "support/ScopedTemporaryHome.h"
#include "support/ScreenshotHelpers.h"
#include "ui/OrvaneLookAndFeel.h"
#include "ui/TopBarComponent.h"
#include "ui/TourFlag.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
using orvane::test::ScopedTemporaryHome;

// Looks a parameter up by its ParamID index through the processor's value tree state; every test
// assumes each index has a parameter.
juce::RangedAudioParameter& parameter (OrvaneProcessor& processor, ParamID::Index index)
{
    auto* found = processor.apvts.getParameter (ParamID::id (index));
    jassert (found != nullptr);
    return *found;
}

// Reads the plain value in the parameter's own units rather than the normalised 0..1 one, so tests
// compare numbers such as masterWidth 1.05 directly.
float plainValue (OrvaneProcessor& processor, ParamID::Index index)
{
    return processor.apvts.getRawParameterValue (ParamID::id (index))->load();
}

// Converts the plain value to 0..1 and sets it with host notification, so attached listeners see
// the change just as they would for a host edit.
void setPlainValue (OrvaneProcessor& processor, ParamID::Index index, float value)
{
    auto& p = parameter (processor, index);
    p.setValueNotifyingHost (p.convertTo0to1 (value));
}

// Tests that open popup menus or alert windows skip themselves when there is no primary display,
// as in a headless run.
bool hasDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

// Collects every AlertWindow currently on the desktop; the bar's message boxes are found this way
// rather than through the bar itself.
std::vector<juce::AlertWindow*> openAlerts()
{
    std::vector<juce::AlertWindow*> alerts;
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
            alerts.push_back (alert);

    return alerts;
}

void dismissAlert (juce::AlertWindow& alert, int result)
{
    // The result number is passed to the alert's callback; the replace test uses 1 for Replace and
    // 0 for Cancel.
    alert.exitModalState (result);
    // Flushes messages so the alert's result callback has run before the caller checks anything.
    orvane::test::deliverPendingMessages();
}

/** Makes the next processor report a wrapper type; the type a processor reports is fixed when it is created. */
struct ScopedWrapperType
{
    // Sets both the type the next created processor will report and the client wrapper type read
    // by host-type checks.
    explicit ScopedWrapperType (juce::AudioProcessor::WrapperType type)
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (type);
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = type;
    }

    // Resets the next-plugin type to undefined and restores the saved client wrapper type, so
    // processors created later in the run are unaffected.
    ~ScopedWrapperType()
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = saved;
    }

    // A default member initialiser runs before the constructor body, so this holds the value from
    // before the constructor changed it.
    juce::AudioProcessor::WrapperType saved = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
};

class TopBarTest : public ::testing::Test
{
protected:
    // Members are initialised in declaration order (home, processor, presetFolder), so the folder
    // is read while the temporary home is already in place.
    TopBarTest()
    {
        presetFolder = OrvaneProcessor::getUserPresetFolder();
    }

    ~TopBarTest() override
    {
        // A message a test left open would be counted by the next one.
        for (auto* alert : openAlerts())
            dismissAlert (*alert, 0);
    }

    /** Builds the bar after the test has put its files in place. */
    TopBarComponent& makeBar (int width = 1400)
    {
        // The new bar is built before the old one is destroyed by the assignment, so a second
        // makeBar call acts as reopening the editor on the same processor.
        bar = std::make_unique<TopBarComponent> (processor, processor.apvts);
        // 76 is the bar height that every layout expectation below is measured against.
        bar->setBounds (0, 0, width, 76);
        return *bar;
    }

    // Finds a direct child VellButton by its label. If none matches, it records a failure and
    // returns a shared static placeholder, so the test goes on without a null reference.
    VellButton& button (const juce::String& text)
    {
        for (auto* child : bar->getChildren())
            if (auto* found = dynamic_cast<VellButton*> (child); found != nullptr && found->getButtonText() == text)
                return *found;

        ADD_FAILURE() << "no button " << text;
        static VellButton missing { "" };
        return missing;
    }

    // Item texts in box order, factory programs first and then user entries. Headings are not
    // counted as items, as the check below shows: the box has 17 items while its menu has 18.
    juce::StringArray boxTexts()
    {
        juce::StringArray texts;
        auto& box = bar->getPresetBox();

        for (int i = 0; i < box.getNumItems(); ++i)
            texts.add (box.getItemText (i));

        return texts;
    }

    // Writes a minimal preset that sets only mix.wet, so a load can be detected by reading that
    // one parameter back.
    void writePresetSettingWet (const juce::String& fileName, float wet)
    {
        presetFolder.getChildFile (fileName)
            .replaceWithText ("<ORVANEFXP><preset name=\"x\"><param id=\"mix.wet\" value=\"" + juce::String (wet) + "\"/></preset></ORVANEFXP>");
    }

    int numPrograms() { return processor.getNumPrograms(); }

    // Declared first so the temporary home exists before the processor is built and outlives it.
    ScopedTemporaryHome home;
    OrvaneProcessor processor;
    juce::File presetFolder;
    // Empty until makeBar; button, boxTexts and every bar-> call assume makeBar has run.
    std::unique_ptr<TopBarComponent> bar;
};

//==============================================================================
TEST_F (TopBarTest, LayoutAtTheDefaultWidth)
{
    // Pixel-exact layout at width 1400. The box sits between "<" and ">": "<" ends at 313 + 26 =
    // 339, the box spans 341 to 519, and ">" starts at 521, leaving two pixels on each side.
    makeBar (1400);

    // BYPASS ends at 1319 + 74 = 1393, seven pixels inside the right edge, the same margin checked
    // at width 2800 below.
    const std::vector<std::pair<juce::String, juce::Rectangle<int>>> expected {
        { "<", { 313, 5, 26, 66 } },
        { "SAVE", { 555, 5, 46, 66 } },
        { ">", { 521, 5, 26, 66 } },
        { "INIT", { 609, 5, 44, 66 } },
        { "RNDM", { 668, 6, 64, 64 } },
        { "SET", { 1243, 5, 34, 66 } },
        { "THEME", { 1279, 5, 34, 66 } },
        { "BYPASS", { 1319, 5, 74, 66 } },
    };

    for (const auto& [text, bounds] : expected)
        EXPECT_EQ (button (text).getBounds(), bounds) << text;

    EXPECT_EQ (bar->getPresetBox().getBounds(), juce::Rectangle<int> (341, 5, 178, 66));
    EXPECT_EQ (bar->getLogoWidth(), 294);
}

TEST_F (TopBarTest, LogoAreaFollowsTheWidthWithinItsLimits)
{
    // At width 1050 the test expects the logo area at its lower limit of 120, with "<" following
    // it at x 138.
    makeBar (1050);
    EXPECT_EQ (button ("<").getX(), 138);
    EXPECT_EQ (bar->getLogoWidth(), 120);

    // At 2800 the logo area stops growing at 320, while the right-hand group stays seven pixels
    // from the new right edge.
    bar->setSize (2800, 76);
    EXPECT_EQ (bar->getLogoWidth(), 320);
    EXPECT_EQ (button ("BYPASS").getRight(), 2800 - 7);
}

TEST_F (TopBarTest, ButtonsCarryTheirTooltipsAndSettings)
{
    makeBar();

    const std::vector<std::pair<juce::String, juce::String>> tooltips {
        { "<", "Previous preset" },
        { ">", "Next preset" },
        { "SAVE", "Save current settings as a new preset" },
        { "INIT", "Reset all parameters to defaults" },
        { "RNDM", "Randomize Vellspace + FX parameters for a fresh sound" },
        { "SET", "Audio / MIDI device settings" },
        { "THEME", "Toggle Light / Dark theme" },
        { "BYPASS", "Bypass the entire effect chain" },
    };

    for (const auto& [text, tooltip] : tooltips)
        EXPECT_EQ (button (text).getTooltip(), tooltip) << text;

    EXPECT_EQ (bar->getPresetBox().getTooltip(), "Browse presets");

    auto& random = button ("RNDM");
    EXPECT_EQ (random.pillShape, 1);
    EXPECT_TRUE (random.pulsing);
    EXPECT_FLOAT_EQ (random.pulseRateHz, 0.35f);
    EXPECT_EQ (random.overrideColour, juce::Colour (0xffb060ff));
    EXPECT_FLOAT_EQ (random.iconScale, 1.0f);

    // Only these three buttons carry an icon painter; the remaining five have none.
    for (const auto* text : { "RNDM", "SET", "THEME" })
        EXPECT_TRUE (button (text).iconPainter != nullptr) << text;

    for (const auto* text : { "<", ">", "SAVE", "INIT", "BYPASS" })
        EXPECT_TRUE (button (text).iconPainter == nullptr) << text;
}

TEST_F (TopBarTest, ThemeButtonRunsTheEditorsCallbackOnlyOnceSet)
{
    makeBar();
    // This first click comes before onToggleTheme is set; it must do nothing, so only the later
    // click is counted.
    button ("THEME").triggerClick();
    orvane::test::deliverPendingMessages();

    int calls = 0;
    bar->onToggleTheme = [&calls]
    { ++calls; };
    button ("THEME").triggerClick();
    orvane::test::deliverPendingMessages();
    EXPECT_EQ (calls, 1);
}

TEST_F (TopBarTest, BypassButtonAndParameterFollowEachOther)
{
    makeBar();
    auto& bypass = button ("BYPASS");
    EXPECT_FALSE (bypass.getToggleState());

    // The click writes the bypass parameter, and setting the parameter back to 0 then turns the
    // button off, so the link must work in both directions.
    bypass.triggerClick();
    orvane::test::deliverPendingMessages();
    EXPECT_EQ (plainValue (processor, ParamID::bypass), 1.0f);

    setPlainValue (processor, ParamID::bypass, 0.0f);
    orvane::test::deliverPendingMessages();
    EXPECT_FALSE (bypass.getToggleState());
}

//==============================================================================
TEST_F (TopBarTest, InitReturnsEveryParameterToItsDefault)
{
    makeBar();

    // Moves each parameter to the far end of its range from its default (0 if the default is above
    // 0.5, else 1), so INIT has a change to undo on every one, bypass included.
    for (auto* p : processor.getParameters())
        p->setValueNotifyingHost (p->getDefaultValue() > 0.5f ? 0.0f : 1.0f);

    orvane::test::deliverPendingMessages();
    ASSERT_TRUE (button ("BYPASS").getToggleState());

    bar->resetAllParameters();
    orvane::test::deliverPendingMessages();

    // master.style comes after its group, so its macro row has the last word.
    const std::map<ParamID::Index, float> writtenByDefaultStyle {
        { ParamID::masterSaturate, 0.3f },
        { ParamID::masterGlue, 0.2f },
        { ParamID::masterWidth, 1.05f },
    };

    // Each parameter is expected back at its default converted to plain units, except the three
    // that the default master style writes.
    for (int i = 0; i < ParamID::count; ++i)
    {
        const auto index = static_cast<ParamID::Index> (i);
        auto& p = parameter (processor, index);
        const auto expected = writtenByDefaultStyle.count (index) != 0 ? writtenByDefaultStyle.at (index)
                                                                       : p.convertFrom0to1 (p.getDefaultValue());
        EXPECT_NEAR (plainValue (processor, index), expected, 1.0e-3f) << ParamID::id (index);
    }

    EXPECT_FALSE (button ("BYPASS").getToggleState());

    // With the style already at its default, a second INIT leaves the group at its own defaults.
    setPlainValue (processor, ParamID::masterSaturate, 0.9f);
    bar->resetAllParameters();
    EXPECT_NEAR (plainValue (processor, ParamID::masterSaturate), 0.4f, 1.0e-3f);
    EXPECT_NEAR (plainValue (processor, ParamID::masterWidth), 1.0f, 1.0e-3f);
}

//==============================================================================
TEST_F (TopBarTest, WithoutUserFilesTheBoxListsTheFactoryPresetsOnly)
{
    makeBar();
    auto& box = bar->getPresetBox();

    // The box holds exactly the 17 factory programs, with IDs 1 to 17, so ID 0 is left to mean
    // that nothing is selected.
    ASSERT_EQ (box.getNumItems(), numPrograms());
    ASSERT_EQ (numPrograms(), 17);

    for (int i = 0; i < numPrograms(); ++i)
    {
        EXPECT_EQ (box.getItemText (i), processor.getProgramName (i));
        EXPECT_EQ (box.getItemId (i), i + 1);
    }

    EXPECT_EQ (box.getSelectedId(), 0) << "a fresh instance plays no preset";
    // 17 programs plus a single heading make 18 menu items.
    EXPECT_EQ (box.getRootMenu()->getNumItems(), 18) << "one heading, no separator, no USER heading";
}

TEST_F (TopBarTest, UserFilesAreListedByNameIgnoringCaseOfNameAndEnding)
{
    // ".xml" and ".XML" have no name before the ending, so there is nothing to list them as.
    for (const auto* name : { "b.xml", "A.xml", "c.XML", "notes.txt", "xml", "My.Lead.xml", ".xml", ".XML" })
        presetFolder.getChildFile (name).replaceWithText ("<ORVANEFXP/>");

    // A directory named like a preset and a file one folder down must not appear; only the preset
    // folder's own files are listed.
    presetFolder.getChildFile ("folder.xml").createDirectory();
    presetFolder.getChildFile ("sub").getChildFile ("deep.xml").create();

    makeBar();
    const auto texts = boxTexts();
    const auto firstUser = bar->getFirstUserPresetId();

    ASSERT_EQ (texts.size(), numPrograms() + 4);
    EXPECT_EQ (texts.joinIntoString (",").fromFirstOccurrenceOf (processor.getProgramName (numPrograms() - 1) + ",", false, false),
               "A,b,c,My.Lead");

    auto& box = bar->getPresetBox();
    // User IDs start at numPrograms + 100, which is 117 here, leaving a gap after the factory IDs,
    // and then run on one by one: 117, 118, 119, 120.
    EXPECT_EQ (firstUser, numPrograms() + 100);

    for (int j = 0; j < 4; ++j)
        EXPECT_EQ (box.getItemId (numPrograms() + j), firstUser + j);
}

TEST_F (TopBarTest, OnlyRegularFilesAreListed)
{
    // Stepping onto a FIFO would block the message thread, a link to /dev/zero never ends.
    writePresetSettingWet ("a.xml", 0.25f);
    // Beside a.xml this creates a FIFO, a link to /dev/zero, a link to a.xml and a dangling link.
    // Only a and z are expected, so a link that leads to a regular file is kept.
    ASSERT_EQ (::mkfifo (presetFolder.getChildFile ("x.xml").getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_EQ (::symlink ("/dev/zero", presetFolder.getChildFile ("y.xml").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink (presetFolder.getChildFile ("a.xml").getFullPathName().toRawUTF8(), presetFolder.getChildFile ("z.xml").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("missing.xml", presetFolder.getChildFile ("dangling.xml").getFullPathName().toRawUTF8()), 0);

    makeBar();
    EXPECT_EQ (boxTexts().joinIntoString (",").fromFirstOccurrenceOf (processor.getProgramName (numPrograms() - 1) + ",", false, false), "a,z");
}

TEST_F (TopBarTest, SteppingRunsThroughFactoryThenUserEntriesWithoutWrapping)
{
    for (const auto* name : { "Zed.xml", "alpha.xml" })
        presetFolder.getChildFile (name).replaceWithText ("<ORVANEFXP/>");

    makeBar();
    auto& box = bar->getPresetBox();
    const auto firstUser = bar->getFirstUserPresetId();

    // With ID 0 selected, "<" leaves the box on 0.
    bar->selectPreviousPreset();
    EXPECT_EQ (box.getSelectedId(), 0) << "no step before the first entry";

    std::vector<int> visited;

    // numPrograms + 3 steps: the 17 programs, the two user entries, and one extra step that must
    // stay on the last entry instead of wrapping around.
    for (int step = 0; step < numPrograms() + 3; ++step)
    {
        bar->selectNextPreset();
        visited.push_back (box.getSelectedId());
    }

    std::vector<int> expected;

    for (int id = 1; id <= numPrograms(); ++id)
        expected.push_back (id);

    // Sorted ignoring case, alpha comes before Zed, so Zed is the last entry at firstUser + 1.
    expected.insert (expected.end(), { firstUser, firstUser + 1, firstUser + 1 });
    EXPECT_EQ (visited, expected);
    EXPECT_EQ (box.getText(), "Zed");

    // Two steps back from Zed: first to alpha, then across the ID gap to program 17.
    bar->selectPreviousPreset();
    bar->selectPreviousPreset();
    EXPECT_EQ (box.getSelectedId(), numPrograms()) << "back across the headings to the last program";

    box.setSelectedId (0, juce::dontSendNotification);
    bar->selectNextPreset();
    EXPECT_EQ (box.getSelectedId(), 1) << "with nothing selected, > picks the first program";
}

TEST_F (TopBarTest, SteppingLoadsTheReachedPresetLater)
{
    writePresetSettingWet ("only.xml", 0.25f);
    makeBar();
    auto& box = bar->getPresetBox();

    // Starting on the last program makes ">" land on the only user entry.
    box.setSelectedId (numPrograms(), juce::dontSendNotification);
    bar->selectNextPreset();
    EXPECT_NE (plainValue (processor, ParamID::mixWet), 0.25f) << "the load is notified asynchronously";

    orvane::test::deliverPendingMessages();
    EXPECT_FLOAT_EQ (plainValue (processor, ParamID::mixWet), 0.25f);
}

TEST_F (TopBarTest, UserEntriesLoadTheFileTheyShowedEvenAfterTheFolderChanged)
{
    writePresetSettingWet ("a.xml", 0.1f);
    writePresetSettingWet ("b.xml", 0.2f);
    makeBar();
    auto& box = bar->getPresetBox();
    const auto firstUser = bar->getFirstUserPresetId();

    // A file sorted before "b" appears and "a" goes away behind the box's back.
    writePresetSettingWet ("0.xml", 0.7f);
    presetFolder.getChildFile ("a.xml").deleteFile();

    // Entries keep the file they listed, not a position in the folder: after 0.xml appears,
    // firstUser + 1 still loads b (0.2). The entry for the deleted a.xml leaves mix.wet at 0.5.
    box.setSelectedId (firstUser + 1, juce::dontSendNotification);
    bar->loadSelectedPreset();
    EXPECT_FLOAT_EQ (plainValue (processor, ParamID::mixWet), 0.2f) << "entry b loads b";

    setPlainValue (processor, ParamID::mixWet, 0.5f);
    box.setSelectedId (firstUser, juce::dontSendNotification);
    bar->loadSelectedPreset();
    EXPECT_FLOAT_EQ (plainValue (processor, ParamID::mixWet), 0.5f) << "the vanished file loads nothing";
}

TEST_F (TopBarTest, BoxNamesNoPresetAfterInitOrRandomAndStepsOnFromThere)
{
    makeBar();
    auto& box = bar->getPresetBox();

    const auto click = [this] (const juce::String& text)
    {
        button (text).triggerClick();
        orvane::test::deliverPendingMessages();
    };

    // Each is driven by one button: INIT or RNDM.
    struct Case
    {
        const char* buttonText;
        int shownId, previousId, nextId;
    };

    // From ID 5, INIT or RNDM clears the selection, yet the arrows still step from the entry last
    // shown: "<" gives 4 and ">" gives 6.
    const Case cases[] {
        { "INIT", 5, 4, 6 },
        { "RNDM", 5, 4, 6 },
    };

    for (const auto& c : cases)
    {
        for (const auto* arrow : { "<", ">" })
        {
            SCOPED_TRACE (juce::String (c.buttonText) + " then " + arrow);
            box.setSelectedId (c.shownId, juce::dontSendNotification);

            click (c.buttonText);
            EXPECT_EQ (box.getSelectedId(), 0);
            EXPECT_TRUE (box.getText().isEmpty()) << box.getText();

            click (arrow);
            EXPECT_EQ (box.getSelectedId(), juce::String (arrow) == "<" ? c.previousId : c.nextId);
            EXPECT_TRUE (box.getText().isNotEmpty());
        }
    }

    // The final pass is RNDM then ">", which lands on ID 6, program index 5.
    EXPECT_EQ (processor.getCurrentProgram(), 5) << "the entry stepped to was loaded";
}

TEST_F (TopBarTest, TheBoxNamesThePresetLastAppliedToTheInstance)
{
    writePresetSettingWet ("Lead.xml", 0.4f);

    // A program chosen in one editor is what a reopened editor shows.
    makeBar();
    auto& box = bar->getPresetBox();
    // ID 4 is program index 3, applied synchronously through the box's change notification.
    box.setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (processor.getCurrentProgram(), 3);
    // A second bar acts as a reopened editor; it must show the program the processor holds.
    makeBar();
    EXPECT_EQ (bar->getPresetBox().getText(), "004 Reverse Vell Delay");

    // So is a user preset, by its entry.
    bar->getPresetBox().setSelectedId (bar->getFirstUserPresetId(), juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (plainValue (processor, ParamID::mixWet), 0.4f);
    makeBar();
    EXPECT_EQ (bar->getPresetBox().getSelectedId(), bar->getFirstUserPresetId());
    EXPECT_EQ (bar->getPresetBox().getText(), "Lead");

    // A program the host chooses while the editor is open shows at the editor's next tick.
    processor.setCurrentProgram (10);
    bar->followActivePreset();
    EXPECT_EQ (bar->getPresetBox().getText(), "011 Velvet Doubler");

    // INIT names none, in this editor and the next.
    button ("INIT").triggerClick();
    orvane::test::deliverPendingMessages();
    EXPECT_TRUE (bar->getPresetBox().getText().isEmpty());
    makeBar();
    EXPECT_TRUE (bar->getPresetBox().getText().isEmpty());
}

TEST_F (TopBarTest, TheNameShownTravelsWithTheHostState)
{
    writePresetSettingWet ("Lead.xml", 0.4f);

    struct Case
    {
        const char* description;
        std::function<void (OrvaneProcessor&)> prepare;
        juce::String shown;
        int programAfterRestore;
    };

    // A restored program (3) is taken over, while the user-preset and empty cases leave the target
    // on the 12 it already had.
    const std::vector<Case> cases {
        { "a program", [] (OrvaneProcessor& p)
          { p.setCurrentProgram (3); },
          "004 Reverse Vell Delay",
          3 },
        { "a user preset", [] (OrvaneProcessor& p)
          { p.setActivePreset ({ "Lead", -1 }); },
          "Lead",
          12 },
        { "a user preset from elsewhere", [] (OrvaneProcessor& p)
          { p.setActivePreset ({ "Rock & Roll <live>", -1 }); },
          "Rock & Roll <live>",
          12 },
        { "nothing", [] (OrvaneProcessor&) {}, "", 12 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        OrvaneProcessor source;
        c.prepare (source);
        juce::MemoryBlock state;
        source.getStateInformation (state);

        // Into an instance that showed something else: the program is taken over, not applied.
        OrvaneProcessor target;
        target.setCurrentProgram (12);
        setPlainValue (target, ParamID::mixWet, 0.05f);
        // The target starts on program 12 with mix.wet at 0.05. Afterwards mix.wet must equal the
        // source's value, so the parameters come from the state and no program is reapplied over
        // them.
        target.setStateInformation (state.getData(), static_cast<int> (state.getSize()));

        EXPECT_EQ (target.getActivePreset().name, c.shown);
        EXPECT_EQ (target.getCurrentProgram(), c.programAfterRestore);
        EXPECT_EQ (plainValue (target, ParamID::mixWet), plainValue (source, ParamID::mixWet));

        TopBarComponent targetBar (target, target.apvts);
        EXPECT_EQ (targetBar.getPresetBox().getText(), c.shown);
    }

    // A state saved before the name was kept shows none and keeps the current program.
    OrvaneProcessor target;
    target.setCurrentProgram (12);
    juce::MemoryBlock oldState;
    // Built from the parameter tree alone through copyXmlToBinary, so this state carries no preset
    // name.
    juce::AudioProcessor::copyXmlToBinary (*target.apvts.copyState().createXml(), oldState);
    target.setStateInformation (oldState.getData(), static_cast<int> (oldState.getSize()));
    EXPECT_TRUE (target.getActivePreset().name.isEmpty());
    EXPECT_EQ (target.getCurrentProgram(), 12);
}

TEST_F (TopBarTest, UserPresetsNamedWithWhatXmlCannotHoldTravelAndLoadBack)
{
    // A file name on Linux may hold any byte but "/": the framework reads a noncharacter as
    // it is and a lone surrogate as that code unit, and XML can hold neither, not even as a
    // character reference.
    struct Case
    {
        const char* what;
        std::string fileNameBytes;
    };

    const std::vector<Case> cases {
        { "U+FFFE", "Glass\xef\xbf\xbe" },
        { "U+FFFF", "Gl\xef\xbf\xbf"
                    "ass" },
        { "a lone surrogate", "Glass\xed\xa0\x80" },
        { "a control character", "\x01Glass" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        {
            // Written with std::ofstream from the raw name bytes, so the name on disk is exactly
            // those bytes.
            std::ofstream file (presetFolder.getFullPathName().toStdString() + "/" + c.fileNameBytes + ".xml", std::ios::binary);
            file << "<ORVANEFXP><preset name=\"x\"><param id=\"mix.wet\" value=\"0.3\"/></preset></ORVANEFXP>";
        }

        makeBar();
        auto& box = bar->getPresetBox();
        ASSERT_EQ (box.getNumItems(), numPrograms() + 1);
        box.setSelectedId (bar->getFirstUserPresetId(), juce::sendNotificationSync);
        ASSERT_FLOAT_EQ (plainValue (processor, ParamID::mixWet), 0.3f);
        const auto listedName = box.getText();
        // The listed name keeps every byte of the file name.
        EXPECT_EQ (listedName.toStdString(), c.fileNameBytes);

        // The host state keeps the settings and the name without what XML cannot hold.
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        OrvaneProcessor restored;
        restored.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        EXPECT_FLOAT_EQ (plainValue (restored, ParamID::mixWet), 0.3f);
        // Every case restores exactly Glass; the U+FFFF case, "Gl", then the character, then
        // "ass", shows that the character is removed rather than replaced.
        EXPECT_EQ (restored.getActivePreset().name, juce::String ("Glass"));

        // Reopened beside the same folder, the box names the listed file.
        {
            TopBarComponent reopenedBar (restored, restored.apvts);
            // The restored name is only Glass, yet the reopened box still selects the entry for
            // the file with the full name.
            EXPECT_EQ (reopenedBar.getPresetBox().getSelectedId(), reopenedBar.getFirstUserPresetId());
        }

        // A preset saved under such a name loads back.
        setPlainValue (processor, ParamID::mixWet, 0.6f);
        // The listed name, unholdable characters included, goes into a new file name that must
        // both save and load back without an alert.
        bar->savePresetAs (presetFolder.getChildFile ("Saved " + listedName));
        orvane::test::deliverPendingMessages();
        EXPECT_EQ (box.getText(), "Saved " + listedName);
        setPlainValue (processor, ParamID::mixWet, 0.1f);
        bar->loadSelectedPreset();
        EXPECT_FLOAT_EQ (plainValue (processor, ParamID::mixWet), 0.6f);
        EXPECT_TRUE (openAlerts().empty()) << "the saved preset was refused";

        for (auto* alert : openAlerts())
            dismissAlert (*alert, 0);

        // Removing the files after each case means the next case finds exactly one user preset, as
        // its numPrograms + 1 check requires.
        for (const auto& file : presetFolder.findChildFiles (juce::File::findFiles, false))
            file.deleteFile();
    }
}

TEST_F (TopBarTest, FactoryEntriesSelectTheProgram)
{
    makeBar();
    auto& box = bar->getPresetBox();

    box.setSelectedId (5, juce::dontSendNotification);
    bar->loadSelectedPreset();
    EXPECT_EQ (processor.getCurrentProgram(), 4);
    EXPECT_EQ (plainValue (processor, ParamID::spaceFreeze), 1.0f);

    // Back to the first program: nothing of "005 Infinite Freeze" stays behind.
    box.setSelectedId (1, juce::dontSendNotification);
    bar->loadSelectedPreset();
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (plainValue (processor, ParamID::spaceFreeze), 0.0f);
}

TEST_F (TopBarTest, PresetListOpensWithStandardRowsThatFitOnAScreen)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display for the menu window";

    for (const auto* name : { "Ambient Pad.xml", "Bright.xml", "Clean Lead.xml", "Dark.xml", "Echoes.xml" })
        writePresetSettingWet (name, 0.5f);

    OrvaneLookAndFeel lookAndFeel;
    makeBar();
    bar->setLookAndFeel (&lookAndFeel);
    auto& box = bar->getPresetBox();
    ASSERT_EQ (box.getNumItems(), numPrograms() + 5);
    ASSERT_EQ (box.getHeight(), 66);

    // The popup opens as its own desktop window, which the loop below finds by the component name
    // "menu".
    box.showPopup();

    juce::Component* menuWindow = nullptr;
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (desktop.getComponent (i)->getName() == "menu")
            menuWindow = desktop.getComponent (i);

    ASSERT_NE (menuWindow, nullptr);
    orvane::test::writeScreenshot (menuWindow->createComponentSnapshot (menuWindow->getLocalBounds()), "preset-list");

    // Every entry is one standard row in a font that fits it, whatever the box's own height.
    int entryRows = 0, rowsTotal = 0;

    // Rows of the standard popup height count as entries; every row's height is summed to check
    // that the window holds the whole list.
    for (auto* row : menuWindow->getChildren())
    {
        rowsTotal += row->getHeight();

        if (row->getHeight() == OrvaneLookAndFeel::popupMenuRowHeight)
            ++entryRows;
    }

    EXPECT_EQ (entryRows, box.getNumItems());
    EXPECT_LT (menuWindow->getHeight(), 1080);
    EXPECT_GE (menuWindow->getHeight(), rowsTotal) << "the whole list shows without scrolling";
    // With a 1.3 line factor, the font height may be at most the row height divided by 1.3.
    EXPECT_LE (lookAndFeel.getPopupMenuFont().getHeight() * 1.3f, (float) OrvaneLookAndFeel::popupMenuRowHeight);

    juce::PopupMenu::dismissAllActiveMenus();
    orvane::test::deliverPendingMessages();
    bar->setLookAndFeel (nullptr);
}

//==============================================================================
TEST_F (TopBarTest, SaveWritesAnXmlPresetNamedAfterTheFileAndShowsItUnloaded)
{
    makeBar();
    setPlainValue (processor, ParamID::mixWet, 0.375f);

    // Lead.alt is written as Lead.xml. The bar selects the new entry and shows it without loading
    // it.
    bar->savePresetAs (presetFolder.getChildFile ("Lead.alt"));
    orvane::test::deliverPendingMessages();

    const auto written = presetFolder.getChildFile ("Lead.xml");
    ASSERT_TRUE (written.existsAsFile());
    EXPECT_FALSE (presetFolder.getChildFile ("Lead.alt").exists());

    const auto document = juce::XmlDocument::parse (written);
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getTagName(), "ORVANEFXP");

    const auto* preset = document->getChildByName ("preset");
    ASSERT_NE (preset, nullptr);
    EXPECT_EQ (preset->getStringAttribute ("name"), "Lead");
    // One param element per parameter, ParamID::count in all.
    EXPECT_EQ (preset->getNumChildElements(), ParamID::count);

    const auto* wet = preset->getChildByAttribute ("id", "mix.wet");
    ASSERT_NE (wet, nullptr);
    EXPECT_NEAR (wet->getDoubleAttribute ("value"), 0.375, 1.0e-6);

    auto& box = bar->getPresetBox();
    EXPECT_EQ (box.getSelectedId(), bar->getFirstUserPresetId());
    EXPECT_EQ (box.getText(), "Lead");

    // Reading it back restores what was saved.
    setPlainValue (processor, ParamID::mixWet, 0.9f);
    // Loading the selected entry brings back 0.375 from the file after mix.wet was moved to 0.9.
    bar->loadSelectedPreset();
    EXPECT_NEAR (plainValue (processor, ParamID::mixWet), 0.375f, 1.0e-3f);
}

TEST_F (TopBarTest, SaveKeepsAnXmlEndingInAnyCaseAndAppendsOneWhenMissing)
{
    // Pad.XML keeps its upper-case ending, Pad gains .xml, and Lead.alt has .alt replaced by .xml.
    EXPECT_EQ (TopBarComponent::presetFileFor (presetFolder.getChildFile ("Pad.XML")), presetFolder.getChildFile ("Pad.XML"));
    EXPECT_EQ (TopBarComponent::presetFileFor (presetFolder.getChildFile ("Pad")), presetFolder.getChildFile ("Pad.xml"));
    EXPECT_EQ (TopBarComponent::presetFileFor (presetFolder.getChildFile ("Lead.alt")), presetFolder.getChildFile ("Lead.xml"));
}

TEST_F (TopBarTest, SaveIntoAnotherFolderWritesButSelectsNothing)
{
    makeBar();
    const auto elsewhere = home.getFolder().getChildFile ("Elsewhere");
    elsewhere.createDirectory();

    // Away becomes Away.xml outside the preset folder, so no box entry can be selected for it.
    bar->savePresetAs (elsewhere.getChildFile ("Away"));

    EXPECT_TRUE (elsewhere.getChildFile ("Away.xml").existsAsFile());
    EXPECT_EQ (bar->getPresetBox().getSelectedId(), 0);
}

TEST_F (TopBarTest, FailedSaveSaysWhichFileCouldNotBeSaved)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display for the message";

    const auto notAFolder = home.getFolder().getChildFile ("plain-file");
    notAFolder.replaceWithText ("x");
    const auto readOnly = home.getFolder().getChildFile ("read-only");
    readOnly.createDirectory();
    readOnly.setReadOnly (true);

    // A superuser writes into read-only folders, but not into sysfs.
    const auto isUnwritable = [] (const juce::File& folder)
    {
        const auto probe = folder.getChildFile ("probe");
        return ! probe.create().wasOk() || ! probe.deleteFile();
    };
    // Falls back to /sys when the read-only folder still accepts writes, as it does for a
    // superuser.
    const auto unwritable = isUnwritable (readOnly) ? readOnly : juce::File ("/sys");
    ASSERT_TRUE (isUnwritable (unwritable));

    makeBar();
    auto& box = bar->getPresetBox();
    box.setSelectedId (3, juce::dontSendNotification);

    struct Case
    {
        const char* what;
        juce::File chosen, target;
    };

    // missing/Lead becomes missing/Lead.xml. The message must quote that final file name and its
    // folder, not the name that was chosen.
    const Case cases[] {
        { "missing folder", home.getFolder().getChildFile ("missing/Lead"), home.getFolder().getChildFile ("missing/Lead.xml") },
        { "folder is a file", notAFolder.getChildFile ("Pad.xml"), notAFolder.getChildFile ("Pad.xml") },
        { "read-only folder", unwritable.getChildFile ("Keys.alt"), unwritable.getChildFile ("Keys.xml") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        bar->savePresetAs (c.chosen);

        const auto alerts = openAlerts();
        ASSERT_EQ (alerts.size(), 1u);
        EXPECT_EQ (alerts.front()->getName(), "Preset Not Saved");
        orvane::test::writeScreenshot (alerts.front()->createComponentSnapshot (alerts.front()->getLocalBounds()), juce::String ("save-failed-") + c.what);
        EXPECT_TRUE (alerts.front()->getDescription().contains ("\"" + c.target.getFileName() + "\" could not be saved"))
            << alerts.front()->getDescription();
        EXPECT_TRUE (alerts.front()->getDescription().contains (c.target.getParentDirectory().getFullPathName()));

        EXPECT_FALSE (c.target.exists());
        EXPECT_EQ (box.getSelectedId(), 3) << "the list and its selection stay as they were";
        EXPECT_EQ (box.getNumItems(), numPrograms());

        dismissAlert (*alerts.front(), 0);
        EXPECT_TRUE (openAlerts().empty());
    }

    readOnly.setReadOnly (false);
}

TEST_F (TopBarTest, ARefusedUserPresetSaysWhyAndChangesNothing)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display for the message";

    struct Case
    {
        const char* fileName;
        std::string text;
        const char* reason;
    };

    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const std::string wet = "<param id=\"mix.wet\" value=\"0.9\"/>";
    const Case cases[] {
        { "a-doctype.xml", head + "<!DOCTYPE ORVANEFXP><ORVANEFXP><preset name=\"a\">" + wet + "</preset></ORVANEFXP>", "not an Orvane! preset" },
        { "b-accent.xml", "<ORVANEFXP><preset name=\"Caf&eacute;\">" + wet + "</preset></ORVANEFXP>", "not an Orvane! preset" },
        { "c-ampersand.xml", "<ORVANEFXP><preset name=\"Rock & Roll\">" + wet + "</preset></ORVANEFXP>", "not an Orvane! preset" },
        { "d-nothing.xml", "<ORVANEFXP><preset name=\"d\"><param id=\"no.such\" value=\"1\"/></preset></ORVANEFXP>", "not an Orvane! preset" },
        { "e-large.xml", "<ORVANEFXP><preset name=\"e\">" + wet + "</preset></ORVANEFXP>" + std::string (1024 * 1024, ' '), "larger than 1 MB" },
        { "f-folder.xml", "<ORVANEFXP><preset name=\"f\">" + wet + "</preset></ORVANEFXP>", "not a regular file" },
        { "g-gone.xml", "<ORVANEFXP><preset name=\"g\">" + wet + "</preset></ORVANEFXP>", "cannot be read" },
    };

    for (const auto& c : cases)
        ASSERT_TRUE (presetFolder.getChildFile (c.fileName).replaceWithData (c.text.data(), c.text.size()));

    makeBar();
    auto& box = bar->getPresetBox();
    const auto firstUser = bar->getFirstUserPresetId();

    // Changed behind the list's back: a folder in the file's place, a file gone.
    presetFolder.getChildFile ("f-folder.xml").deleteFile();
    presetFolder.getChildFile ("f-folder.xml").createDirectory();
    presetFolder.getChildFile ("g-gone.xml").deleteFile();

    // Program ID 3 (index 2) is selected first; each refusal must leave this selection and every
    // parameter unchanged.
    box.setSelectedId (3, juce::sendNotificationSync);
    // The whole parameter tree as XML, compared after each refused load.
    const auto before = processor.apvts.copyState().toXmlString();

    // The file names sort a to g, so user ID firstUser + j is the file in cases[j].
    for (int j = 0; j < static_cast<int> (std::size (cases)); ++j)
    {
        const auto& c = cases[j];
        SCOPED_TRACE (c.fileName);

        box.setSelectedId (firstUser + j, juce::sendNotificationSync);

        const auto alerts = openAlerts();
        ASSERT_EQ (alerts.size(), 1u);
        EXPECT_EQ (alerts.front()->getName(), "Preset Not Loaded");
        EXPECT_TRUE (alerts.front()->getDescription().contains (juce::String ("\"") + c.fileName + "\"")) << alerts.front()->getDescription();
        EXPECT_TRUE (alerts.front()->getDescription().contains (c.reason)) << alerts.front()->getDescription();

        EXPECT_EQ (box.getSelectedId(), 3) << "the box shows what it showed before";
        EXPECT_EQ (box.getText(), processor.getProgramName (2));
        EXPECT_EQ (processor.apvts.copyState().toXmlString(), before) << "no parameter changed";

        dismissAlert (*alerts.front(), 0);
        EXPECT_TRUE (openAlerts().empty());
    }

    // ">" and "<" step on from a refused entry, not onto it again.
    writePresetSettingWet ("h-good.xml", 0.3f);
    makeBar();
    auto& rebuilt = bar->getPresetBox();
    rebuilt.setSelectedId (firstUser + 4, juce::sendNotificationSync); // e-large
    ASSERT_EQ (openAlerts().size(), 1u);
    dismissAlert (*openAlerts().front(), 0);
    // The rebuilt list drops f-folder (now a folder) and g-gone, so after e-large at firstUser + 4
    // comes h-good at firstUser + 5.
    bar->selectNextPreset();
    orvane::test::deliverPendingMessages();
    EXPECT_EQ (rebuilt.getText(), "h-good");
    EXPECT_FLOAT_EQ (plainValue (processor, ParamID::mixWet), 0.3f);
}

TEST_F (TopBarTest, SaveAsksBeforeReplacingAFileTheDialogDidNotWarnAbout)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display for the question";

    const auto existing = presetFolder.getChildFile ("Lead.xml");
    existing.replaceWithText ("keep me");
    makeBar();

    // Cancel (0) runs first and leaves "keep me"; Replace (1) then writes the preset over it.
    for (const auto answer : { 0, 1 })
    {
        SCOPED_TRACE (answer == 1 ? "Replace" : "Cancel");
        // Lead.alt becomes Lead.xml, which already exists, so the bar asks before writing.
        bar->savePresetAs (presetFolder.getChildFile ("Lead.alt"));

        const auto alerts = openAlerts();
        ASSERT_EQ (alerts.size(), 1u);
        EXPECT_EQ (alerts.front()->getName(), "Replace Preset?");
        EXPECT_EQ (existing.loadFileAsString(), "keep me") << "nothing written before the answer";

        dismissAlert (*alerts.front(), answer);
        EXPECT_TRUE (openAlerts().empty());
    }

    EXPECT_TRUE (existing.loadFileAsString().contains ("ORVANEFXP"));
    EXPECT_EQ (bar->getPresetBox().getText(), "Lead");
}

TEST_F (TopBarTest, SaveReplacesAFileTheDialogAlreadyWarnedAbout)
{
    const auto existing = presetFolder.getChildFile ("Lead.xml");
    existing.replaceWithText ("old");
    makeBar();

    // The chosen file already ends in .xml, so the target is the chosen file itself and it is
    // written without a question.
    bar->savePresetAs (existing);

    EXPECT_TRUE (openAlerts().empty());
    EXPECT_TRUE (existing.loadFileAsString().contains ("ORVANEFXP"));
}

//==============================================================================
TEST_F (TopBarTest, MenuOffersSettingsTourAndAbout)
{
    makeBar();
    auto menu = bar->createMainMenu();

    juce::StringArray entries;

    // Walks the top level of the menu; each entry other than a separator must carry an action.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        entries.add (item.isSeparator ? "-" : item.text);
        EXPECT_TRUE (item.isSeparator || item.action != nullptr) << item.text;
    }

    EXPECT_EQ (entries, juce::StringArray ({ "Audio / MIDI Settings...", "-", "Re-launch Tour", "About Orvane!" }));
    EXPECT_TRUE (juce::String (TopBarComponent::aboutPageAddress).startsWith ("https://"));
}

TEST (TopBarSettings, AudioSettingsOpenNothingWithoutAStandaloneWindow)
{
    ScopedTemporaryHome home;

    // The processor is created after the guard, so it reports the type set by the guard; neither
    // type may open a window.
    for (const auto type : { juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_Standalone })
    {
        const ScopedWrapperType wrapper (type);
        OrvaneProcessor processor;
        ASSERT_EQ (processor.wrapperType, type);

        TopBarComponent bar (processor, processor.apvts);
        const auto windowsBefore = juce::Desktop::getInstance().getNumComponents();

        bar.openAudioSettings();
        orvane::test::deliverPendingMessages();

        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore) << juce::AudioProcessor::getWrapperTypeDescription (type);
    }
}

TEST (TopBarSettings, AudioSettingsEntryIsDisabledWhereItCannotAct)
{
    ScopedTemporaryHome home;

    // Inside a host, and in a process that shows no standalone window, there are no device settings to open.
    for (const auto type : { juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_Undefined, juce::AudioProcessor::wrapperType_Standalone })
    {
        const ScopedWrapperType wrapper (type);
        OrvaneProcessor processor;
        TopBarComponent bar (processor, processor.apvts);

        const auto menu = bar.createMainMenu();
        juce::PopupMenu::MenuItemIterator entries (menu);
        ASSERT_TRUE (entries.next());
        ASSERT_EQ (entries.getItem().text, "Audio / MIDI Settings...");
        EXPECT_FALSE (entries.getItem().isEnabled) << juce::AudioProcessor::getWrapperTypeDescription (type);

        // Every entry after the settings entry must stay enabled.
        while (entries.next())
            EXPECT_TRUE (entries.getItem().isSeparator || entries.getItem().isEnabled) << entries.getItem().text;
    }
}

TEST_F (TopBarTest, RelaunchTourForgetsTheFlagAndSaysSo)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display for the message";

    makeBar();

    // The flag pass runs first; its action removes the flag, so the second pass starts with no
    // flag.
    for (const bool flagPresent : { true, false })
    {
        SCOPED_TRACE (flagPresent ? "flag present" : "no flag");

        if (flagPresent)
            markTourSeen();

        ASSERT_EQ (shouldShowTour(), ! flagPresent);

        const auto menu = bar->createMainMenu();
        juce::PopupMenu::MenuItemIterator it (menu);

        // All the work is in the condition, which advances to the Re-launch Tour entry.
        while (it.next() && it.getItem().text != "Re-launch Tour")
        {
        }

        it.getItem().action();

        EXPECT_TRUE (shouldShowTour());

        const auto alerts = openAlerts();
        ASSERT_EQ (alerts.size(), 1u);
        EXPECT_EQ (alerts.front()->getName(), "Tour Reset");
        dismissAlert (*alerts.front(), 0);
    }
}

//==============================================================================
class TopBarRenderTest : public TopBarTest,
                         public ::testing::WithParamInterface<bool>
{
};

TEST_P (TopBarRenderTest, DrawsTheBarInTheTheme)
{
    const auto light = GetParam();
    orvane::test::ScopedTheme theme (light);
    OrvaneLookAndFeel lookAndFeel;

    makeBar();
    bar->setLookAndFeel (&lookAndFeel);
    const auto image = orvane::test::renderAndKeep (*bar, light ? "top-bar-light" : "top-bar-dark");
    bar->setLookAndFeel (nullptr);

    const auto& palette = currentTheme().palette;

    // The bar's own gradient shows between the groups, the logo at the left.
    const auto gap = image.getPixelAt (1000, 38);
    // The expected colour is the half-way mix of panel and background, within a distance of 24.
    EXPECT_LT (orvane::test::colourDistance (gap, palette.panel.interpolatedWith (palette.background, 0.5f)), 24);

    int logoPixels = 0;

    // Logo pixels are those differing by more than 60 from the gap pixel on the same row, so the
    // bar's vertical gradient does not count as logo.
    for (int y = 6; y < 70; ++y)
        for (int x = 8; x < 290; ++x)
            if (orvane::test::colourDistance (image.getPixelAt (x, y), image.getPixelAt (1000, y)) > 60)
                ++logoPixels;

    EXPECT_GT (logoPixels, 300) << "the logo is drawn";

    // The randomiser glows in its own violet.
    const auto centre = image.getPixelAt (700, 20);
    EXPECT_GT (centre.getBlue(), centre.getGreen());
}

// Runs the render test once per theme, naming each instance Dark or Light.
INSTANTIATE_TEST_SUITE_P (Themes, TopBarRenderTest, ::testing::Values (false, true), [] (const auto& themeInfo)
                          { return themeInfo.param ? "Light" : "Dark"; });
} // namespace
