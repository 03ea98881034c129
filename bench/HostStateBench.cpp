#include "engine/OrvaneProcessor.h"
#include "support/HostileDocuments.h"

#include <array>

#include <benchmark/benchmark.h>

namespace
{
// The processor's own state with one more element holding this many attributes
// (60,000 of them make a state of about 650 KB).
juce::MemoryBlock stateWithJunkAttributes (OrvaneProcessor& processor, int numAttributes)
{
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    auto text = juce::String::fromUTF8 (static_cast<const char*> (saved.getData()) + 8, static_cast<int> (saved.getSize()) - 9);

    juce::MemoryOutputStream junk;
    junk << "<Junk";

    for (int i = 0; i < numAttributes; ++i)
        junk << " a" << i << "=\"0\"";

    junk << "/></Orvane>";
    text = text.replace ("</Orvane>", junk.toString());

    return orvane::test::hostile::hostStateBlock (text.toStdString());
}

// A host restoring a project whose state holds one element full of attributes.
void restoreStateWithJunkAttributes (benchmark::State& state)
{
    OrvaneProcessor processor;
    const auto block = stateWithJunkAttributes (processor, static_cast<int> (state.range (0)));

    for (auto _ : state)
        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

    state.counters["state_kB"] = static_cast<double> (block.getSize()) / 1024.0;
}

// Every later save of that project: what the host waits for each time it saves.
void saveAfterRestoringJunkAttributes (benchmark::State& state)
{
    OrvaneProcessor processor;
    const auto block = stateWithJunkAttributes (processor, static_cast<int> (state.range (0)));
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    juce::MemoryBlock saved;

    for (auto _ : state)
        processor.getStateInformation (saved);

    state.counters["saved_kB"] = static_cast<double> (saved.getSize()) / 1024.0;
}

// Documents of almost 1 MB, the most a state or a preset may hold, shaped to be costly.
juce::MemoryBlock megabyteState (int shape)
{
    constexpr size_t size = 1024 * 1024 - 200;
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Orvane>";
    const auto fill = [&text] (const std::string& piece)
    {
        while (text.size() + piece.size() < size)
            text += piece;
    };

    switch (shape)
    {
        case 0: // parameters among text, references and comments
            fill ("<PARAM id=\"mix.wet\" value=\"0.25\">" + orvane::test::hostile::repeated ("caf&#233; &amp; \xe2\x80\x94 ", 12) + "</PARAM><!-- x -->");
            break;
        case 1: // one element with 150000 distinct attribute names, in descending order: refused
            text = "<Orvane><j" + orvane::test::hostile::distinctAttributes (150000) + "/>";
            break;
        case 2: // as many distinct attribute names as are read
            text = "<Orvane><j" + orvane::test::hostile::distinctAttributes (16383) + "/>";
            fill ("<!-- " + std::string (1000, 'x') + " -->");
            break;
        case 3: // processing instructions followed by text
            fill ("<PARAM id=\"mix.wet\" value=\"0.9\">" + orvane::test::hostile::repeated ("<?x?>y", 40) + "</PARAM>");
            break;
        case 4: // an entity declared and used many times: refused
            text = "<?xml version=\"1.0\"?><!DOCTYPE Orvane [<!ENTITY e \"" + std::string (1024, '5') + "\">]><Orvane>";
            fill ("<PARAM id=\"mix.wet\" value=\"0.25\">" + orvane::test::hostile::repeated ("&e;", 100) + "</PARAM>");
            break;
        case 5: // references to control characters in text, left out when read once more
            fill ("<PARAM id=\"mix.wet\" value=\"0.25\">" + orvane::test::hostile::repeated ("&#1;&#x1F;", 20) + "</PARAM>");
            break;
        case 7: // 175000 empty elements with distinct names, in descending order: refused
            text = "<Orvane>" + orvane::test::hostile::distinctElements (175000);
            break;
        case 8: // references to control characters in attribute values, left out when read once more
            fill ("<PARAM id=\"mix.wet\" value=\"0.25" + orvane::test::hostile::repeated ("&#1;&#x1F;", 20) + "\"/>");
            break;
        case 9: // plain, then one reference to a control character at the very end: read twice
            fill ("<PARAM id=\"mix.wet\" value=\"0.25\">" + orvane::test::hostile::repeated ("caf&#233; &amp; \xe2\x80\x94 ", 12) + "</PARAM><!-- x -->");
            text += "&#1;";
            break;
        default: // a byte that is no UTF-8 at the very end: refused
            fill ("<PARAM id=\"mix.wet\" value=\"0.25\">" + std::string (200, 'x') + "</PARAM>");
            text += "\xff";
            break;
    }

    text += "</Orvane>";
    return orvane::test::hostile::hostStateBlock (text);
}

// Reading (or refusing) the largest state accepted: a host waits for this at every open.
void restoreMegabyteState (benchmark::State& state)
{
    OrvaneProcessor processor;
    const auto block = megabyteState (static_cast<int> (state.range (0)));

    for (auto _ : state)
        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

    state.SetLabel (std::array { "plain", "150000 attribute names", "16383 attribute names", "instructions and text", "entities", "control references in text", "no UTF-8 at the end", "175000 element names", "control references in values", "one control reference at the end" }[static_cast<size_t> (state.range (0))]);
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (block.getSize()));
}
} // namespace

BENCHMARK (restoreMegabyteState)->DenseRange (0, 9)->Unit (benchmark::kMillisecond);
BENCHMARK (restoreStateWithJunkAttributes)->Arg (0)->Arg (60000)->Unit (benchmark::kMillisecond);
BENCHMARK (saveAfterRestoringJunkAttributes)->Arg (0)->Arg (6000)->Arg (60000)->Unit (benchmark::kMillisecond);
