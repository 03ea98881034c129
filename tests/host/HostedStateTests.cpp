/*
 * Checks that restoring a project leaves the hosted plug-in untouched by hostile or malformed
 * inner state, drops junk and values too large for a float, and brings switches back to their
 * exact stored steps while the wrapper's current program stays. projectHolding takes the state
 * this host currently writes, replaces only the text of its IComponent element with a base64 block
 * built from given XML, and serialises it again. restore feeds that through setStateInformation
 * and settles. pluginStateText decodes the same element the other way, and each test compares
 * host-side and plug-in-side values around a restore.
 */
#include "HostedPlugin.h"

#include "support/HostileDocuments.h"

#include <gtest/gtest.h>

namespace
{
// Our own state block with this text, inside the host's wrapper, as a project hands it back.
juce::MemoryBlock projectHolding (juce::AudioPluginInstance& instance, const std::string& ourXml)
{
    const auto ours = orvane::test::hostile::hostStateBlock (ourXml);

    juce::MemoryBlock current;
    instance.getStateInformation (current);
    // The wrapper comes from the live instance, so whatever this host writes around the block is
    // kept and only our block changes.
    auto wrapper = juce::AudioProcessor::getXmlFromBinary (current.getData(), static_cast<int> (current.getSize()));
    jassert (wrapper != nullptr && wrapper->getChildByName ("IComponent") != nullptr);

    auto* component = wrapper->getChildByName ("IComponent");
    // Old text is removed first; otherwise the new base64 would be appended to it and the decoded
    // block would mix both.
    component->deleteAllTextElements();
    component->addTextElement (ours.toBase64Encoding());

    juce::MemoryBlock project;
    juce::AudioProcessor::copyXmlToBinary (*wrapper, project);
    return project;
}

void restore (Hosted& hosted, const juce::MemoryBlock& project)
{
    hosted.instance->setStateInformation (project.getData(), static_cast<int> (project.getSize()));
    // Settling after the restore lets queued notifications reach the host's parameters before any
    // comparison reads them.
    hosted.settle();
}

// The text of the plug-in's own block inside the state the host saves.
juce::String pluginStateText (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock project;
    instance.getStateInformation (project);
    const auto wrapper = juce::AudioProcessor::getXmlFromBinary (project.getData(), static_cast<int> (project.getSize()));

    // An empty string here makes the later contains() checks fail instead of dereferencing a
    // missing element.
    if (wrapper == nullptr || wrapper->getChildByName ("IComponent") == nullptr)
        return {};

    juce::MemoryBlock ours;
    ours.fromBase64Encoding (wrapper->getChildByName ("IComponent")->getAllSubText());

    // "VC2!", the length, the text.
    return ours.getSize() > 8 ? juce::String::fromUTF8 (static_cast<const char*> (ours.getData()) + 8, static_cast<int> (ours.getSize()) - 8) : juce::String();
}

// Normalised values in getParameters order, which is what the host reads, as opposed to the
// plug-in's own values.
std::vector<float> hostSideValues (juce::AudioPluginInstance& instance)
{
    std::vector<float> values;

    for (auto* parameter : instance.getParameters())
        values.push_back (parameter->getValue());

    return values;
}
} // namespace

TEST (HostedState, HostileStatesChangeNothing)
{
    Hosted hosted;
    ASSERT_NE (hosted.instance, nullptr);
    hosted.parameter ("mix.wet").setValueNotifyingHost (0.6f);
    hosted.settle();

    // Crashing and otherwise refused documents are pooled, since every one of them must leave both
    // views unchanged.
    auto documents = orvane::test::hostile::crashingDocuments (orvane::test::hostile::Container::hostState());

    for (auto& document : orvane::test::hostile::otherRefusedDocuments (orvane::test::hostile::Container::hostState()))
        documents.push_back (std::move (document));

    for (const auto& document : documents)
    {
        // Snapshots are taken before each restore, so every document is compared with the state
        // the previous one left.
        const auto hostSide = hostSideValues (*hosted.instance);
        const auto pluginSide = pluginSideValues (*hosted.instance);
        restore (hosted, projectHolding (*hosted.instance, document.text));

        EXPECT_EQ (hostSideValues (*hosted.instance), hostSide) << document.what;
        EXPECT_EQ (pluginSideValues (*hosted.instance), pluginSide) << document.what;
    }

    // Delivered the same way, a plain state is applied: the ones above reached the plug-in's guards.
    restore (hosted, projectHolding (*hosted.instance, "<Orvane><PARAM id=\"mix.wet\" value=\"0.25\"/></Orvane>"));
    // Both sides are checked: the plug-in's value and the host's normalised parameter both become
    // 0.25.
    EXPECT_FLOAT_EQ (pluginSideValue (*hosted.instance, "mix.wet"), 0.25f);
    EXPECT_FLOAT_EQ (hosted.parameter ("mix.wet").getValue(), 0.25f);
}

TEST (HostedState, ValuesOutOfFloatRangeAndJunkAreNotKept)
{
    Hosted hosted;
    ASSERT_NE (hosted.instance, nullptr);
    hosted.parameter ("output.gain").setValueNotifyingHost (0.75f);
    hosted.settle();
    const auto gainBefore = pluginSideValue (*hosted.instance, "output.gain");

    std::string junk;
    // One element with 1000 attributes, named a0 to a999, none of which may survive into the saved
    // state.
    for (int i = 0; i < 1000; ++i)
        junk += " a" + std::to_string (i) + "=\"x\"";

    // 1e39 exceeds the largest float, about 3.4e38; the same document's valid mix.wet must still
    // apply, so one bad value does not refuse the rest.
    restore (hosted, projectHolding (*hosted.instance, "<Orvane><Junk" + junk + "/><PARAM id=\"output.gain\" value=\"1e39\"/><PARAM id=\"mix.wet\" value=\"0.25\"/></Orvane>"));

    EXPECT_FLOAT_EQ (pluginSideValue (*hosted.instance, "output.gain"), gainBefore);
    EXPECT_FLOAT_EQ (hosted.parameter ("output.gain").getValue(), 0.75f);
    EXPECT_FLOAT_EQ (pluginSideValue (*hosted.instance, "mix.wet"), 0.25f);

    // Reading the saved block back shows what the plug-in now stores: mix.wet kept, the Junk
    // element gone.
    const auto ours = pluginStateText (*hosted.instance);
    EXPECT_TRUE (ours.contains ("mix.wet"));
    EXPECT_FALSE (ours.contains ("Junk"));
}

TEST (HostedState, SwitchesSetBetweenTheirStepsReadBackExactlyAfterARestore)
{
    Hosted hosted;
    ASSERT_NE (hosted.instance, nullptr);

    // Stored: one switch Off, one On, a choice on its second step.
    const std::tuple<const char*, float, float> cases[] {
        { "delay.reverse", 0.0f, 0.12f },
        { "space.freeze", 1.0f, 0.56f },
        { "filter.series", 0.0f, 0.3f },
        { "filter.type", 1.0f / 6.0f, 0.2f },
    };

    for (const auto& [id, stored, between] : cases)
        hosted.parameter (id).setValueNotifyingHost (stored);

    hosted.settle();
    juce::MemoryBlock project;
    hosted.instance->getStateInformation (project);

    // The wrapper's program parameter is no part of the state: a program chosen since stays.
    auto* program = hosted.instance->getParameters()[103];
    // The name check guards the fixed index, so a reordered parameter list fails here instead of
    // moving a different parameter.
    ASSERT_EQ (program->getName (100), "Program");
    // With programs 0 to 16, 3/16 is step 3, the program the last checks expect.
    program->setValueNotifyingHost (3.0f / 16.0f);
    hosted.processBlock();

    for (const auto& [id, stored, between] : cases)
        hosted.parameter (id).setValueNotifyingHost (between);

    hosted.settle();
    // The host keeps 0.12 unrounded, so the restore has a between-step value to change back.
    ASSERT_EQ (hosted.parameter ("delay.reverse").getValue(), 0.12f);

    restore (hosted, project);

    for (const auto& [id, stored, between] : cases)
        EXPECT_EQ (hosted.parameter (id).getValue(), stored) << id;

    // The program picked after saving survives the restore, because the state carries no program
    // parameter.
    EXPECT_EQ (hosted.instance->getCurrentProgram(), 3);
    EXPECT_FLOAT_EQ (program->getValue(), 3.0f / 16.0f);
}
