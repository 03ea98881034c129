/*
 * Builds the levels panel: input and output meters, an output gain knob with a dB readout in the
 * header row, and a limiter switch. The gain knob and limiter switch are bound to parameters of
 * the shared state through attachments. The knob's value-change callback keeps the readout
 * current. refreshThemeColours reapplies palette colours to the two labels this panel colours
 * itself, then repaints the panel and its children.
 */
#include "OutputModuleComponent.h"

#include "ThemeState.h"
#include "engine/ParameterIds.h"

using namespace ModulePanel;

OutputModuleComponent::OutputModuleComponent (juce::AudioProcessorValueTreeState& state)
    : parameters (state)
{
    for (auto* child : std::initializer_list<juce::Component*> { &inputMeter, &outputMeter, &gainKnob, &limiterSwitch })
        addAndMakeVisible (child);

    inputMeter.setLabel ("IN");
    outputMeter.setLabel ("OUT");
    setUpHeaderLabel (*this, headerLabel, "LEVELS");

    gainReadout.setFont (juce::Font (9.0f, juce::Font::plain));
    gainReadout.setColour (juce::Label::textColourId, currentTheme().palette.textDim);
    addAndMakeVisible (gainReadout);

    gainAttachment = attachSlider (parameters, ParamID::id (ParamID::outputGain), gainKnob.slider);
    limiterAttachment = std::make_unique<ButtonAttachment> (parameters, ParamID::id (ParamID::outputLimiter), limiterSwitch);

    gainKnob.slider.onValueChange = [this]
    { updateGainReadout(); };
    // Shows the value already on the knob at construction, since the callback only runs on later
    // changes.
    updateGainReadout();
}

void OutputModuleComponent::updateGainReadout()
{
    // Shows one decimal place; dontSendNotification keeps setting the text from firing label
    // listeners.
    gainReadout.setText (juce::String (static_cast<float> (gainKnob.slider.getValue()), 1) + " dB", juce::dontSendNotification);
}

void OutputModuleComponent::refreshThemeColours()
{
    const auto& palette = currentTheme().palette;
    headerLabel.setColour (juce::Label::textColourId, palette.accent);
    // Matches the constructor's choice for the readout; the header takes the accent colour.
    gainReadout.setColour (juce::Label::textColourId, palette.textDim);

    repaint();

    // The children are repainted too, so each one redraws in the new theme.
    for (auto* child : getChildren())
        child->repaint();
}

void OutputModuleComponent::paint (juce::Graphics& g)
{
    paintCard (g, *this);
}

void OutputModuleComponent::resized()
{
    auto area = contentArea (*this, 6);

    auto headerRow = takeRow (area, 14);
    headerLabel.setBounds (headerRow.removeFromLeft (55));
    gainReadout.setBounds (headerRow);
    skipGap (area, 4);

    // The meter column is 78 px wide: 36 for IN, a 2 px gap, and the remaining 40 for OUT, each
    // inset 1 px horizontally.
    auto meterColumn = area.removeFromRight (78);
    inputMeter.setBounds (insetHorizontally (meterColumn.removeFromLeft (36), 1));
    meterColumn.removeFromLeft (2);
    outputMeter.setBounds (insetHorizontally (meterColumn, 1));

    // Leaves a 4 px gap between the knob column and the meters.
    area.removeFromRight (4);
    gainKnob.setBounds (takeRow (area, 65));
    skipGap (area, 6);
    limiterSwitch.setBounds (takeRow (area, 20));
}
