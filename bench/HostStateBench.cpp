#include "engine/BoundedXml.h"
#include "engine/OrvaneProcessor.h"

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

    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt (static_cast<int> (text.getNumBytesAsUTF8()));
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    out.flush();
    return block;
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

// The check every outside document passes before the parser, on the largest one accepted.
void screenLargestDocument (benchmark::State& state)
{
    juce::MemoryOutputStream text;
    text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Orvane>";

    while (text.getDataSize() < static_cast<size_t> (BoundedXml::maxBytes) - 100)
        text << "<PARAM id=\"mix.wet\" value=\"0.25\" note=\"caf&#233; &amp; \xe2\x80\x94\"/><!-- x -->";

    text << "</Orvane>";
    const auto* data = static_cast<const char*> (text.getData());

    for (auto _ : state)
        benchmark::DoNotOptimize (BoundedXml::nestingDepth (data, text.getDataSize()));

    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (text.getDataSize()));
}
} // namespace

BENCHMARK (screenLargestDocument)->Unit (benchmark::kMillisecond);
BENCHMARK (restoreStateWithJunkAttributes)->Arg (0)->Arg (60000)->Unit (benchmark::kMillisecond);
BENCHMARK (saveAfterRestoringJunkAttributes)->Arg (0)->Arg (6000)->Arg (60000)->Unit (benchmark::kMillisecond);
