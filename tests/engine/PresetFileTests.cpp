/*
 * Checks saving and loading preset files on disk through OrvaneProcessor: the exact bytes a save
 * writes, how the preset name is chosen, round trips of every parameter, and refusal of files that
 * are no presets. Every test gets a ScopedTemporaryHome, so the user preset folder and the written
 * files live in a temporary home folder. Loads that could block or never end run in a child
 * process through runIsolated. Hand-written documents and the hostile number forms from the
 * support helpers check that only well-formed values reach parameters, and that a refused load
 * leaves every value as it was.
 */
#include "support/HostileDocuments.h"
#include "support/IsolatedRun.h"
#include "support/ProcessorHarness.h"
#include "support/ScopedTemporaryHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Moves every parameter away from its default to a value of its own.
void setDistinctValues (OrvaneProcessor& processor)
{
    const auto& parameters = processor.getParameters();

    for (int i = 0; i < parameters.size(); ++i)
    {
        // Steps by 0.311 modulo 1 from 0.137, so neighbouring parameters get far-apart values:
        // index 0 gets 0.137, 1 gets 0.448, 2 gets 0.759 and 3 gets 0.070.
        const auto normalised = std::fmod (0.137f + 0.311f * static_cast<float> (i), 1.0f);
        parameters[i]->setValueNotifyingHost (normalised);
    }
}

// Reads plain values from the raw atomics in ParamID order, so two processors compare index by
// index whatever the order of their parameter lists.
std::vector<float> plainValues (OrvaneProcessor& processor)
{
    std::vector<float> values;

    for (int i = 0; i < ParamID::count; ++i)
        values.push_back (processor.apvts.getRawParameterValue (ParamID::id (static_cast<ParamID::Index> (i)))->load());

    return values;
}

// Each test gets a fresh temporary home, held for the test's lifetime.
struct PresetFiles : ::testing::Test
{
    orvane::test::ScopedTemporaryHome home;
};
} // namespace

TEST_F (PresetFiles, SavedFileHasTheExactShapeOnDisk)
{
    OrvaneProcessor processor;
    const auto file = home.getFolder().getChildFile ("My Sound.xml");
    ASSERT_TRUE (processor.savePresetToFile (file, "Night Drive"));

    // The exact header: XML declaration, a blank line, CRLF line ends, two-space indent, and the
    // preset name as an attribute.
    juce::String expected ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<ORVANEFXP>\r\n  <preset name=\"Night Drive\">\r\n");
    int params = 0;
    const auto stateXml = processor.apvts.copyState().createXml();

    // Param lines are built from the processor's own state in its child order, so the test fixes
    // the layout of the file but not its values.
    for (auto* child : stateXml->getChildIterator())
    {
        expected << "    <param id=\"" << child->getStringAttribute ("id") << "\" value=\"" << child->getStringAttribute ("value") << "\"/>\r\n";
        ++params;
    }

    expected << "  </preset>\r\n</ORVANEFXP>\r\n";

    EXPECT_EQ (params, 102);
    EXPECT_EQ (file.loadFileAsString(), expected);
    // Pins the first two params: bypass comes first, and whole values are written with a decimal
    // point.
    EXPECT_TRUE (expected.contains ("\r\n    <param id=\"bypass\" value=\"0.0\"/>\r\n    <param id=\"delay.division\" value=\"5.0\"/>\r\n"));
    // A saved user file carries no description element, which is what tells user files from
    // factory texts when they are read.
    EXPECT_FALSE (expected.containsIgnoreCase ("description"));
}

TEST_F (PresetFiles, EmptyNameTakesTheFileNameWithoutItsExtension)
{
    OrvaneProcessor processor;
    const auto withDots = home.getFolder().getChildFile ("Lead.v2.xml");
    const auto withoutDot = home.getFolder().getChildFile ("Lead");

    // An empty name takes the file name with only its last extension dropped: Lead.v2.xml gives
    // Lead.v2, and a file without a dot keeps its whole name.
    ASSERT_TRUE (processor.savePresetToFile (withDots, {}));
    ASSERT_TRUE (processor.savePresetToFile (withoutDot, {}));
    EXPECT_EQ (juce::parseXML (withDots)->getChildByName ("preset")->getStringAttribute ("name"), "Lead.v2");
    EXPECT_EQ (juce::parseXML (withoutDot)->getChildByName ("preset")->getStringAttribute ("name"), "Lead");
}

TEST_F (PresetFiles, NamesWithControlCharactersAreSavedSoThatTheyLoadBack)
{
    // A file name may hold any byte but "/" on Linux; XML can spell no control character but
    // tab, line feed and carriage return, so such a name must not make the file unreadable.
    OrvaneProcessor source;
    source.apvts.getParameter ("mix.wet")->setValueNotifyingHost (0.25f);
    // The file name holds character 1, a control character, between Lead and the extension.
    const auto file = home.getFolder().getChildFile (juce::String ("Lead") + juce::String::charToString (1) + ".xml");
    ASSERT_TRUE (source.savePresetToFile (file, {}));

    OrvaneProcessor target;
    EXPECT_TRUE (target.loadPresetFromFile (file));
    EXPECT_FLOAT_EQ (target.apvts.getParameter ("mix.wet")->getValue(), 0.25f);

    // The same name shown in the box travels with the host state.
    source.setActivePreset ({ file.getFileNameWithoutExtension(), -1 });
    juce::MemoryBlock state;
    source.getStateInformation (state);
    // Clears the target's preset name and moves mix.wet, so the restore must set both.
    target.setActivePreset ({});
    target.apvts.getParameter ("mix.wet")->setValueNotifyingHost (0.75f);
    target.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    EXPECT_FLOAT_EQ (target.apvts.getParameter ("mix.wet")->getValue(), 0.25f);
    // The control character is dropped from the name, leaving Lead.
    EXPECT_EQ (target.getActivePreset().name, "Lead");

    // Earlier builds wrote such a character as a reference, which XML does not allow: those
    // files and states still load, without it.
    for (const auto* reference : { "&#1;", "&#x1F;", "&#31;", "&#65534;", "&#xFFFF;", "&#55296;", "&#xDFFF;" })
    {
        // Labels any failure with the reference being tried.
        SCOPED_TRACE (reference);
        const auto older = home.getFolder().getChildFile ("older.xml");
        // A file as older builds wrote it, with the reference inside the name attribute.
        older.replaceWithText (juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ORVANEFXP>\r\n  <preset name=\"Lead") + reference
                               + "\">\r\n    <param id=\"mix.wet\" value=\"0.5\"/>\r\n  </preset>\r\n</ORVANEFXP>\r\n");
        target.apvts.getParameter ("mix.wet")->setValueNotifyingHost (0.0f);
        EXPECT_TRUE (target.loadPresetFromFile (older));
        EXPECT_FLOAT_EQ (target.apvts.getParameter ("mix.wet")->getValue(), 0.5f);

        // The same reference in the presetName attribute of a host state, wrapped into a state
        // block by the hostile helper.
        const auto olderState = orvane::test::hostile::hostStateBlock ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Orvane presetName=\"Lead" + std::string (reference)
                                                                       + "\">\r\n  <PARAM id=\"mix.wet\" value=\"0.5\"/>\r\n</Orvane>\r\n");
        target.setActivePreset ({});
        target.apvts.getParameter ("mix.wet")->setValueNotifyingHost (0.0f);
        target.setStateInformation (olderState.getData(), static_cast<int> (olderState.getSize()));
        EXPECT_FLOAT_EQ (target.apvts.getParameter ("mix.wet")->getValue(), 0.5f);
        // Either way the value still loads and the name keeps Lead without the reference.
        EXPECT_EQ (target.getActivePreset().name, juce::String ("Lead"));
    }
}

TEST_F (PresetFiles, SaveThenLoadGivesBackEveryValue)
{
    OrvaneProcessor source;
    setDistinctValues (source);

    // Macro members that differ from their choice's row, and a value that normalising would bend.
    for (const auto& [id, plain] : { std::pair { "output.gain", -3.2f }, { "master.saturate", 0.9f }, { "eq.lowGain", 5.0f }, { "delay.feedback", 0.1f }, { "motion.rate", 7.0f } })
        source.apvts.getParameter (id)->setValueNotifyingHost (source.apvts.getParameter (id)->convertTo0to1 (plain));

    const auto saved = plainValues (source);

    const auto file = home.getFolder().getChildFile ("round.xml");
    ASSERT_TRUE (source.savePresetToFile (file, "Round"));

    // A fresh processor, then one whose macro choices all differ from the file's.
    for (bool changeChoicesFirst : { false, true })
    {
        OrvaneProcessor target;

        if (changeChoicesFirst)
            for (auto choice : { "eq.preset", "master.style", "motion.type", "delay.mode" })
                target.apvts.getParameter (choice)->setValueNotifyingHost (source.apvts.getParameter (choice)->getValue() > 0.5f ? 0.0f : 1.0f);

        ASSERT_TRUE (target.loadPresetFromFile (file));
        const auto loaded = plainValues (target);

        // EXPECT_FLOAT_EQ allows four ULPs, so plain values must survive being written as text and
        // read back.
        for (int i = 0; i < ParamID::count; ++i)
            EXPECT_FLOAT_EQ (loaded[static_cast<size_t> (i)], saved[static_cast<size_t> (i)]) << ParamID::id (static_cast<ParamID::Index> (i));
    }

    // The plain values read back as they were set, within float rounding, so normalising did not
    // bend them.
    EXPECT_NEAR (saved[ParamID::outputGain], -3.2f, 1.0e-5f);
    EXPECT_NEAR (saved[ParamID::masterSaturate], 0.9f, 1.0e-6f);
}

TEST_F (PresetFiles, LoadRefusesWhatIsNoPresetFile)
{
    OrvaneProcessor processor;
    const auto before = plainValues (processor);

    const auto notXml = home.getFolder().getChildFile ("text.xml");
    notXml.replaceWithText ("hello");
    const auto nothingKnown = home.getFolder().getChildFile ("unknown.xml");
    // Well-formed but with no known identifier: a load counts only when a parameter is set.
    nothingKnown.replaceWithText ("<ORVANEFXP><preset><param id=\"nope\" value=\"1\"/></preset></ORVANEFXP>");
    const auto tooLarge = home.getFolder().getChildFile ("large.xml");
    // A valid preset padded past a megabyte of spaces must still be refused, so the limit is on
    // the file, not on its meaning.
    tooLarge.replaceWithText ("<ORVANEFXP><preset><param id=\"mix.wet\" value=\"0.5\"/></preset></ORVANEFXP>" + juce::String::repeatedString (" ", 1024 * 1024));

    std::string deep;
    // Forty nested preset elements after a valid param, refused although the first one is
    // readable.
    for (int i = 0; i < 40; ++i)
        deep += "<preset>";
    const auto tooDeep = home.getFolder().getChildFile ("deep.xml");
    tooDeep.replaceWithText ("<ORVANEFXP><preset><param id=\"mix.wet\" value=\"0.5\"/>" + juce::String (deep) + "</preset></ORVANEFXP>");

    // A default File, a folder and a missing file are all refused.
    EXPECT_FALSE (processor.loadPresetFromFile ({}));
    EXPECT_FALSE (processor.loadPresetFromFile (home.getFolder()));
    EXPECT_FALSE (processor.loadPresetFromFile (home.getFolder().getChildFile ("missing.xml")));
    EXPECT_FALSE (processor.loadPresetFromFile (notXml));
    EXPECT_FALSE (processor.loadPresetFromFile (nothingKnown));
    EXPECT_FALSE (processor.loadPresetFromFile (tooLarge));
    EXPECT_FALSE (processor.loadPresetFromFile (tooDeep));
    // None of the refused loads changed any value.
    EXPECT_EQ (plainValues (processor), before);
}

TEST_F (PresetFiles, SaveFailsWhenTheFileCannotBeWritten)
{
    OrvaneProcessor processor;
    // A default File and a path under missing folders both make the save return false.
    EXPECT_FALSE (processor.savePresetToFile ({}, "x"));
    EXPECT_FALSE (processor.savePresetToFile (home.getFolder().getChildFile ("no/such/folder/x.xml"), "x"));
}

TEST_F (PresetFiles, UserFolderLivesUnderTheApplicationDataFolder)
{
    const auto folder = OrvaneProcessor::getUserPresetFolder();
    // The folder is .config/Orvane/Presets under the home folder and exists as a directory once
    // returned.
    EXPECT_EQ (folder, home.getFolder().getChildFile (".config/Orvane/Presets"));
    EXPECT_TRUE (folder.isDirectory());
}

TEST_F (PresetFiles, UserFolderIsNoneWithoutAUsableHome)
{
    // Nothing may appear at the filesystem root, nor relative to the working directory.
    const auto rootFolder = juce::File ("/.config/Orvane");
    // Records whether it existed before, so the check below holds where it already does.
    const bool rootFolderExisted = rootFolder.exists();
    const auto relative = juce::File::getCurrentWorkingDirectory().getChildFile ("relative-home");

    // An empty HOME and a relative one both give a default File.
    for (const auto* text : { "", "relative-home" })
    {
        orvane::test::ScopedTemporaryHome::setHome (text);
        EXPECT_EQ (OrvaneProcessor::getUserPresetFolder(), juce::File()) << "HOME=" << text;
    }

    EXPECT_EQ (rootFolder.exists(), rootFolderExisted);
    EXPECT_FALSE (relative.exists());
}

TEST_F (PresetFiles, OnlyRegularFilesAreRead)
{
    // A FIFO blocks its reader until a writer comes, /dev/zero never ends, and both report
    // a size of 0: each load runs in a child process with a bounded wait.
    OrvaneProcessor processor;
    const auto folder = OrvaneProcessor::getUserPresetFolder();
    const auto regular = folder.getChildFile ("regular.xml");
    ASSERT_TRUE (regular.replaceWithText ("<ORVANEFXP><preset><param id=\"mix.wet\" value=\"0.25\"/></preset></ORVANEFXP>"));

    const auto fifo = folder.getChildFile ("x.xml");
    // A named pipe, readable and writable by its owner only.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    const auto link = [&] (const char* name, const juce::String& target)
    {
        const auto file = folder.getChildFile (name);
        EXPECT_EQ (::symlink (target.toRawUTF8(), file.getFullPathName().toRawUTF8()), 0) << name;
        return file;
    };

    // The pipe, links to /dev/zero and /dev/null, and a link to the pipe: each must be refused
    // without blocking or reading forever.
    for (const auto& file : { fifo, link ("y.xml", "/dev/zero"), link ("n.xml", "/dev/null"), link ("fifo-link.xml", fifo.getFullPathName()) })
    {
        const auto before = plainValues (processor);
        // The child returns 2 if the load claimed success, 3 if it was refused but changed a
        // value, and 0 only for a clean refusal.
        const auto outcome = orvane::test::runIsolated ([&]
                                                        {
                                                            if (processor.loadPresetFromFile (file))
                                                                return 2;

                                                            return plainValues (processor) == before ? 0 : 3; });

        // describe() reports what the child did when it did not return 0.
        EXPECT_TRUE (outcome.returned (0)) << file.getFileName() << ": " << outcome.describe();
    }

    // A link to a regular file is read like the file.
    EXPECT_TRUE (processor.loadPresetFromFile (link ("regular-link.xml", regular.getFullPathName())));
    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("mix.wet")->load(), 0.25f);
}

TEST_F (PresetFiles, SwitchesAndChoicesLoadExactlyOnTheirSteps)
{
    OrvaneProcessor processor;
    std::vector<juce::RangedAudioParameter*> stepped;

    for (auto* parameter : processor.getParameters())
        if (dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr || dynamic_cast<juce::AudioParameterChoice*> (parameter) != nullptr)
            stepped.push_back (dynamic_cast<juce::RangedAudioParameter*> (parameter));

    for (size_t i = 0; i < stepped.size(); ++i)
        stepped[i]->setValueNotifyingHost (i % 2 == 0 ? 0.0f : 1.0f);

    std::vector<float> stored;
    for (auto* parameter : stepped)
        stored.push_back (parameter->getValue());

    const auto file = home.getFolder().getChildFile ("steps.xml");
    ASSERT_TRUE (processor.savePresetToFile (file, {}));

    // Off-grid values that read as the stored steps (0.12 reads Off, 0.56 On).
    for (size_t i = 0; i < stepped.size(); ++i)
        if (dynamic_cast<juce::AudioParameterBool*> (stepped[i]) != nullptr)
            stepped[i]->setValueNotifyingHost (stored[i] < 0.5f ? 0.12f : 0.56f);

    // The load must set each stepped parameter back to its stored step exactly, not keep an
    // off-grid value that only reads the same.
    ASSERT_TRUE (processor.loadPresetFromFile (file));

    for (size_t i = 0; i < stepped.size(); ++i)
        EXPECT_EQ (stepped[i]->getValue(), stored[i]) << stepped[i]->paramID;

    // A file written by hand with a value between the steps lands on the nearest step.
    const auto byHand = home.getFolder().getChildFile ("hand.xml");
    // 0.3 and 0.7 are plain values between Off and On; 1.2 lies between the first two choice
    // steps.
    byHand.replaceWithText ("<ORVANEFXP><preset><param id=\"delay.reverse\" value=\"0.3\"/><param id=\"space.freeze\" value=\"0.7\"/>"
                            "<param id=\"filter.type\" value=\"1.2\"/></preset></ORVANEFXP>");
    ASSERT_TRUE (processor.loadPresetFromFile (byHand));
    EXPECT_EQ (processor.apvts.getParameter ("delay.reverse")->getValue(), 0.0f);
    EXPECT_EQ (processor.apvts.getParameter ("space.freeze")->getValue(), 1.0f);
    // 0.3 lands on Off, 0.7 on On, and 1.2 on choice 1.
    EXPECT_EQ (processor.apvts.getParameter ("filter.type")->getValue(), processor.apvts.getParameter ("filter.type")->convertTo0to1 (1.0f));
}

TEST_F (PresetFiles, OnlyWholeDecimalNumbersAreValues)
{
    OrvaneProcessor processor;
    const auto file = home.getFolder().getChildFile ("numbers.xml");

    for (const auto& form : orvane::test::hostile::numberForms())
    {
        // Put back to -5 dB before each form, so one form's value cannot pass for the next.
        processor.apvts.getParameter ("input.gain")->setValueNotifyingHost (processor.apvts.getParameter ("input.gain")->convertTo0to1 (-5.0f));
        ASSERT_TRUE (file.replaceWithText ("<ORVANEFXP><preset name=\"n\"><param id=\"input.gain\" value=\"" + juce::String (form.text)
                                           + "\"/><param id=\"mix.wet\" value=\"0.25\"/></preset></ORVANEFXP>"));

        EXPECT_TRUE (processor.loadPresetFromFile (file)) << form.what;
        EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("mix.wet")->load(), 0.25f) << form.what;
        // A form with no plain value leaves the -5 dB in place, while mix.wet in the same file
        // shows the load still went through.
        EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("input.gain")->load(), form.plain.value_or (-5.0f)) << form.what;
    }
}
