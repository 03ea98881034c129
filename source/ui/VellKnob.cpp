/*
 * Builds a captioned rotary knob: a vertical-drag slider, with no text box and a two-second value
 * popup, above a caption strip. On each paint it passes the theme's accent to the slider as a hex
 * property for the dial to use.
 */
#include "VellKnob.h"

#include "ThemeState.h"

VellKnob::VellKnob (const juce::String& captionText, bool isSmallKnob)
    : isSmall (isSmallKnob)
{
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.setPopupDisplayEnabled (true, false, nullptr, 2000);
    addAndMakeVisible (slider);

    caption.setText (captionText, juce::dontSendNotification);
    caption.setJustificationType (juce::Justification::centred);
    caption.setFont (juce::Font (isSmall ? 9.5f : 10.5f, juce::Font::plain));
    caption.setColour (juce::Label::textColourId, currentTheme().palette.textDim);
    addAndMakeVisible (caption);
}

void VellKnob::paint (juce::Graphics&)
{
    // Parents paint before their children, so the dial picks this up in the same pass.
    slider.getProperties().set ("accentOverride", juce::String::toHexString ((int) currentTheme().palette.accent.getARGB()));
}

void VellKnob::resized()
{
    // The caption strip is 12 or 14 px, but never taller than the knob; for example, a normal knob
    // 60 px high gets a 46 px dial and a 14 px caption.
    const auto strip = juce::jmin (getHeight(), isSmall ? 12 : 14);
    caption.setBounds (0, getHeight() - strip, getWidth(), strip);
    slider.setBounds (0, 0, getWidth(), getHeight() - strip);
}
