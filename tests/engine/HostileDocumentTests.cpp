#include "support/AudioTestHelpers.h"
#include "support/HostileDocuments.h"
#include "support/IsolatedRun.h"
#include "support/ProcessorHarness.h"
#include "support/ScopedTemporaryHome.h"

#include "engine/BoundedXml.h"
#include "engine/FactoryPresets.h"
#include "engine/HostState.h"

#include <OrvaneBinaryData.h>

#include <gtest/gtest.h>

using namespace orvane::test;
using hostile::Container;

/** Every refused document runs in a child process: before the guards knew these shapes,
    several of them overflowed the stack, ran for minutes or read until memory ran out,
    and a crash there must not take the test binary with it. */
namespace
{
// What the child reports through its exit code.
enum Verdict
{
    refusedAndUnchanged = 0,
    accepted = 2,
    parametersChanged = 3,
    resetRequested = 4
};

juce::String toString (const std::string& text)
{
    return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
}

juce::MemoryBlock hostStateBlock (const std::string& xmlText)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (static_cast<int> (HostState::magic));
    out.writeInt (static_cast<int> (xmlText.size()));
    out.write (xmlText.data(), xmlText.size());
    out.writeByte (0);
    out.flush();
    return block;
}

std::vector<float> normalisedValues (OrvaneProcessor& processor)
{
    std::vector<float> values;

    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());

    return values;
}

std::vector<hostile::Document> refusedDocuments (const Container& container)
{
    auto documents = hostile::crashingDocuments (container);

    for (auto& document : hostile::otherRefusedDocuments (container))
        documents.push_back (std::move (document));

    return documents;
}

struct HostileDocuments : ::testing::Test
{
    HostileDocuments()
    {
        harness.makeDryRig();
        harness.set ("mix.wet", 0.6f);
        harness.run (TestSignals::noise (harness.blockSize, 0.5f)); // no reset pending
    }

    // The next block after a restore is silent only when the restore asked for a reset.
    bool nextBlockIsSilent()
    {
        const auto out = harness.run (TestSignals::noise (harness.blockSize, 0.5f));
        return TestMeasures::peak (out.first) == 0.0 && TestMeasures::peak (out.second) == 0.0;
    }

    ScopedTemporaryHome home;
    ProcessorHarness harness;
};
} // namespace

TEST_F (HostileDocuments, TheParserNeverSeesThem)
{
    for (const auto& document : refusedDocuments (Container::hostState()))
    {
        const auto text = toString (document.text);
        const auto outcome = runIsolated ([&]
                                          { return BoundedXml::parse (text) == nullptr ? refusedAndUnchanged : accepted; });
        EXPECT_TRUE (outcome.returned (refusedAndUnchanged)) << document.what << ": " << outcome.describe();
    }
}

TEST_F (HostileDocuments, AHostStateHoldingOneChangesNothing)
{
    for (const auto& document : refusedDocuments (Container::hostState()))
    {
        const auto block = hostStateBlock (document.text);
        const auto before = normalisedValues (harness.processor);

        const auto outcome = runIsolated ([&]
                                          {
                                              harness.processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

                                              if (normalisedValues (harness.processor) != before)
                                                  return parametersChanged;

                                              return nextBlockIsSilent() ? resetRequested : refusedAndUnchanged; });

        EXPECT_TRUE (outcome.returned (refusedAndUnchanged)) << document.what << ": " << outcome.describe();
    }
}

TEST_F (HostileDocuments, APresetFileHoldingOneLoadsNothing)
{
    const auto folder = OrvaneProcessor::getUserPresetFolder();

    for (const auto& document : refusedDocuments (Container::presetFile()))
    {
        const auto file = folder.getChildFile ("hostile.xml");
        ASSERT_TRUE (file.replaceWithData (document.text.data(), document.text.size()));
        const auto before = normalisedValues (harness.processor);

        const auto outcome = runIsolated ([&]
                                          {
                                              if (harness.processor.loadPresetFromFile (file))
                                                  return accepted;

                                              return normalisedValues (harness.processor) == before ? refusedAndUnchanged : parametersChanged; });

        EXPECT_TRUE (outcome.returned (refusedAndUnchanged)) << document.what << ": " << outcome.describe();
    }
}

TEST_F (HostileDocuments, WellFormedDocumentsLoadWhateverTheirShape)
{
    // Each in a child process: some of these shapes once kept a parser busy for ever.
    for (const auto& document : hostile::acceptedDocuments (Container::hostState()))
    {
        const auto block = hostStateBlock (document.text);
        const auto outcome = runIsolated ([&]
                                          {
                                              harness.processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
                                              return harness.get ("mix.wet") == 0.25f && nextBlockIsSilent() ? accepted : refusedAndUnchanged; },
                                          20);
        EXPECT_TRUE (outcome.returned (accepted)) << document.what << ": " << outcome.describe();
    }

    const auto file = OrvaneProcessor::getUserPresetFolder().getChildFile ("plain.xml");

    for (const auto& document : hostile::acceptedDocuments (Container::presetFile()))
    {
        ASSERT_TRUE (file.replaceWithData (document.text.data(), document.text.size()));
        const auto outcome = runIsolated ([&]
                                          { return harness.processor.loadPresetFromFile (file) && harness.get ("mix.wet") == 0.25f ? accepted : refusedAndUnchanged; },
                                          20);
        EXPECT_TRUE (outcome.returned (accepted)) << document.what << ": " << outcome.describe();
    }
}

TEST (BoundedXmlForms, FactoryTextsAndSavedDocumentsArePlainXml)
{
    for (int program = 0; program < FactoryPresets::count; ++program)
    {
        int numBytes = 0;
        const auto* data = BinaryData::getNamedResource (FactoryPresets::resourceIdentifiers[static_cast<size_t> (program)], numBytes);
        ASSERT_NE (data, nullptr);
        EXPECT_EQ (BoundedXml::nestingDepth (data, static_cast<size_t> (numBytes)), 3) << FactoryPresets::names[static_cast<size_t> (program)];
    }

    ScopedTemporaryHome home;
    OrvaneProcessor processor;
    const auto file = home.getFolder().getChildFile ("Caf\xc3\xa9 & <Co> \"1\".xml");
    ASSERT_TRUE (processor.savePresetToFile (file, {}));
    const auto fileText = file.loadFileAsString();
    EXPECT_TRUE (fileText.contains ("&amp;")) << fileText.substring (0, 200);
    EXPECT_EQ (BoundedXml::nestingDepth (fileText.toRawUTF8(), fileText.getNumBytesAsUTF8()), 3);

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    EXPECT_EQ (BoundedXml::nestingDepth (static_cast<const char*> (state.getData()) + 8, state.getSize() - 9), 2);
}
