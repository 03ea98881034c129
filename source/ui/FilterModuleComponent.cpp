/*
 * Builds the filter panel: a type box, cutoff and resonance knobs, drive and envelope knobs and a
 * series switch, each tied to its parameter along with the on switch, whose setup here also passes
 * a description text. resized stacks the header, then the type box with no gap under the header, a
 * 70 pixel knob row, a 50 pixel row and a 20 pixel switch row.
 */
#include "FilterModuleComponent.h"

#include "engine/ParameterIds.h"

using namespace ModulePanel;

FilterModuleComponent::FilterModuleComponent (juce::AudioProcessorValueTreeState& state)
    : parameters (state)
{
    setUpHeaderLabel (*this, headerLabel, "FILTER");
    setUpEnableSwitch (*this, enableSwitch, "Enable / disable the Filter module");

    addItems (typeBox, { "Low Pass 12dB", "Low Pass 24dB", "High Pass", "Band Pass", "Notch", "Comb", "Formant" });

    for (auto* child : std::initializer_list<juce::Component*> { &typeBox, &cutoffKnob, &resonanceKnob, &driveKnob, &envKnob, &seriesSwitch })
        addAndMakeVisible (child);

    typeAttachment = std::make_unique<ComboBoxAttachment> (parameters, ParamID::id (ParamID::filterType), typeBox);
    cutoffAttachment = attachSlider (parameters, ParamID::id (ParamID::filterCutoff), cutoffKnob.slider);
    resonanceAttachment = attachSlider (parameters, ParamID::id (ParamID::filterResonance), resonanceKnob.slider);
    driveAttachment = attachSlider (parameters, ParamID::id (ParamID::filterDrive), driveKnob.slider);
    envAttachment = attachSlider (parameters, ParamID::id (ParamID::filterEnvAmount), envKnob.slider);
    seriesAttachment = std::make_unique<ButtonAttachment> (parameters, ParamID::id (ParamID::filterSeries), seriesSwitch);
    enableAttachment = std::make_unique<ButtonAttachment> (parameters, ParamID::id (ParamID::filterEnabled), enableSwitch);
}

void FilterModuleComponent::paint (juce::Graphics& g)
{
    paintCard (g, *this);
}

void FilterModuleComponent::resized()
{
    auto area = contentArea (*this, 6);
    const auto width = area.getWidth();

    layOutHeaderRow (area, headerLabel, enableSwitch);
    typeBox.setBounds (takeRow (area, 18));
    skipGap (area, 4);

    const auto [cutoffArea, resonanceArea] = splitInTwo (takeRow (area, 70), width);
    cutoffKnob.setBounds (cutoffArea);
    resonanceKnob.setBounds (resonanceArea);
    skipGap (area, 4);

    const auto [driveArea, envArea] = splitInTwo (takeRow (area, 50), width);
    driveKnob.setBounds (driveArea);
    envKnob.setBounds (envArea);

    // The switch row is pulled in 2 pixels at each side rather than running the full content
    // width.
    seriesSwitch.setBounds (insetHorizontally (takeRow (area, 20), 2));
}
