/*
 * Shows the equaliser panel and keeps its graph current. The constructor binds the preset box,
 * three gain knobs and the on switch, looks up raw pointers to four gain parameters and starts a
 * 66 ms timer. Each tick reads those values and hands them to the graph, which repaints only when
 * they differ.
 */
#include "EQModuleComponent.h"

#include "engine/ParameterIds.h"

using namespace ModulePanel;

EQModuleComponent::EQModuleComponent (juce::AudioProcessorValueTreeState& state)
    : parameters (state)
{
    setUpHeaderLabel (*this, headerLabel, "EQUALIZER");
    setUpEnableSwitch (*this, enableSwitch);

    addItems (presetBox, { "Default", "Warm Vell", "Bright Lead", "Dark Rhythm", "Air Lift", "Tape Soft", "Cinematic Wide" });

    for (auto* child : std::initializer_list<juce::Component*> { &presetBox, &graph, &lowKnob, &midKnob, &highKnob })
        addAndMakeVisible (child);

    presetAttachment = std::make_unique<ComboBoxAttachment> (parameters, ParamID::id (ParamID::eqPreset), presetBox);
    lowAttachment = attachSlider (parameters, ParamID::id (ParamID::eqLowGain), lowKnob.slider);
    midAttachment = attachSlider (parameters, ParamID::id (ParamID::eqMidGain), midKnob.slider);
    highAttachment = attachSlider (parameters, ParamID::id (ParamID::eqHighGain), highKnob.slider);
    enableAttachment = std::make_unique<ButtonAttachment> (parameters, ParamID::id (ParamID::eqEnabled), enableSwitch);

    // Presence gain has no knob on this panel but is still read so the graph shows it;
    // getRawParameterValue gives null for an unknown id, which the tick reads as 0 dB.
    bandGains = { parameters.getRawParameterValue (ParamID::id (ParamID::eqLowGain)),
                  parameters.getRawParameterValue (ParamID::id (ParamID::eqMidGain)),
                  parameters.getRawParameterValue (ParamID::id (ParamID::eqHighGain)),
                  parameters.getRawParameterValue (ParamID::id (ParamID::eqPresenceGain)) };

    startTimer (66);
}

EQModuleComponent::~EQModuleComponent()
{
    // The Timer base is destroyed after the members, so ticks are stopped here before the graph
    // goes away.
    stopTimer();
}

void EQModuleComponent::timerCallback()
{
    const auto gain = [] (const std::atomic<float>* value)
    { return value != nullptr ? value->load() : 0.0f; };

    graph.setBandGains (gain (bandGains[0]), gain (bandGains[1]), gain (bandGains[2]), gain (bandGains[3]));
}

void EQModuleComponent::paint (juce::Graphics& g)
{
    paintCard (g, *this);
}

void EQModuleComponent::resized()
{
    auto area = contentArea (*this, 6);
    const auto width = area.getWidth();

    layOutHeaderRow (area, headerLabel, enableSwitch);
    skipGap (area, 2);
    // The preset box gets its own 18 pixel row, and the graph gets 55 pixels between two 4 pixel
    // gaps.
    presetBox.setBounds (takeRow (area, 18));
    skipGap (area, 4);
    graph.setBounds (takeRow (area, 55));
    skipGap (area, 4);

    const auto bands = splitInThree (takeRow (area, 65), width);
    lowKnob.setBounds (bands.first);
    midKnob.setBounds (bands.second);
    highKnob.setBounds (bands.third);
}
