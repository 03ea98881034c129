/*
 * Builds one 520 x 300 panel that holds the project's custom controls and displays under
 * OrvaneLookAndFeel, each set to a state other than its default. It then paints the whole tree at
 * twice the size in the dark and the light theme. Each image is written out as a screenshot for
 * review. Two sampled pixels confirm that the background and the group panel follow the active
 * palette, and a final check confirms that the mix knob's slider carries the palette accent in its
 * accentOverride property.
 */
#include "support/ScreenshotHelpers.h"
#include "ui/EQGraphComponent.h"
#include "ui/LevelMeterComponent.h"
#include "ui/OrvaneLookAndFeel.h"
#include "ui/ThemeState.h"
#include "ui/VellButton.h"
#include "ui/VellComboBox.h"
#include "ui/VellKnob.h"
#include "ui/VellSmallKnob.h"
#include "ui/VellSwitch.h"
#include "ui/WaveScopeComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
/** Every control and display of the look on one panel, for review and for a
    whole-tree paint in both themes. */
struct Gallery : juce::Component
{
    Gallery()
    {
        // The look-and-feel is set on the parent before any child is added, so every child picks
        // it up.
        setLookAndFeel (&lookAndFeel);
        // The group is added first so it sits lowest in z-order; the controls added after it paint
        // over its panel fill.
        addAndMakeVisible (group); // first, so the controls lie on top of it

        for (auto* knob : { &mix, &feedback })
        {
            knob->slider.setRange (0.0, 1.0);
            addAndMakeVisible (*knob);
        }
        mix.slider.setValue (0.65);
        feedback.slider.setValue (0.3);
        rate.slider.setRange (0.0, 1.0);
        rate.slider.setValue (0.8);
        addAndMakeVisible (rate);

        enable.setToggleState (true, juce::dontSendNotification);
        addAndMakeVisible (enable);
        addAndMakeVisible (pingPong);

        type.addItemList ({ "Low Pass", "Band Pass", "High Pass" }, 1);
        type.setSelectedId (2, juce::dontSendNotification);
        addAndMakeVisible (type);

        save.setToggleState (true, juce::dontSendNotification);
        // A pill shape, an override colour, a pulse amount and a fixed pulse phase give the button
        // one repeatable look in every screenshot.
        random.setPillShape (true);
        random.setOverrideColour (juce::Colour (0xffb060ff));
        random.setPulse (0.35f);
        random.pulsePhase = juce::MathConstants<float>::halfPi;
        for (auto* button : { &save, &init, &random })
            addAndMakeVisible (*button);

        plain.setToggleState (true, juce::dontSendNotification);
        addAndMakeVisible (plain);

        input.setLabel ("IN");
        output.setLabel ("OUT");
        input.setLevels (0.35f, 0.3f);
        output.setLevels (0.95f, 0.6f);
        addAndMakeVisible (input);
        addAndMakeVisible (output);

        // Fills the scope's whole ring with a decaying sine: amplitude 0.8 with an envelope of
        // e^(-i/700). At i = 700 the envelope is 0.8 / e, about 0.29.
        for (int i = 0; i < WaveScopeComponent::ringSize; ++i)
            scope.pushSample (0.8f * std::sin ((float) i * 0.05f) * std::exp (-(float) i / 700.0f));
        addAndMakeVisible (scope);

        eq.setBandGains (4.0f, -3.0f, 5.0f, 2.5f);
        addAndMakeVisible (eq);

        // Setting the size runs resized, which places every child.
        setSize (520, 300);
    }

    // Clears the look-and-feel before the member it points to is destroyed.
    ~Gallery() override { setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override { g.fillAll (currentTheme().palette.background); }

    void resized() override
    {
        // The group spans x 8 to 308 and y 4 to 164, and the meters span x 320 to 414. The test's
        // sample points (500, 150) and (250, 100) therefore fall on bare background and inside the
        // group.
        group.setBounds (8, 4, 300, 160);
        mix.setBounds (20, 26, 64, 78);
        feedback.setBounds (90, 26, 64, 78);
        rate.setBounds (160, 36, 44, 58);
        enable.setBounds (214, 30, 80, 20);
        pingPong.setBounds (214, 56, 90, 20);
        type.setBounds (20, 118, 180, 26);
        plain.setBounds (210, 118, 86, 26);
        save.setBounds (320, 12, 60, 30);
        init.setBounds (386, 12, 60, 30);
        random.setBounds (452, 10, 60, 34);
        input.setBounds (320, 56, 44, 230);
        output.setBounds (370, 56, 44, 230);
        scope.setBounds (8, 176, 300, 50);
        eq.setBounds (8, 232, 300, 60);
    }

    OrvaneLookAndFeel lookAndFeel;
    juce::GroupComponent group { "group", "DELAY" };
    VellKnob mix { "Mix", false };
    VellKnob feedback { "Feedback", false };
    VellSmallKnob rate { "Rate" };
    VellSwitch enable { "ON" };
    VellSwitch pingPong { "PING PONG" };
    VellComboBox type { "Filter Type" };
    juce::TextButton plain { "SERIES" };
    VellButton save { "SAVE" }, init { "INIT" }, random { "RNDM" };
    LevelMeterComponent input, output;
    WaveScopeComponent scope;
    EQGraphComponent eq;
};
} // namespace

TEST (Gallery, WholeTreePaintsInBothThemes)
{
    for (const auto light : { false, true })
    {
        orvane::test::ScopedTheme theme (light);
        Gallery gallery;

        // Rendered at scale 2 over black, so every sample coordinate is the layout position
        // doubled.
        const auto image = orvane::test::renderComponent (gallery, juce::Colours::black, 2.0f);
        orvane::test::writeScreenshot (image, light ? "gallery_light" : "gallery_dark");

        const auto& p = currentTheme().palette;
        EXPECT_TRUE (orvane::test::pixelNear (image, 2 * 500, 2 * 150, p.background)); // beside the meters
        EXPECT_TRUE (orvane::test::pixelNear (image, 2 * 250, 2 * 100, p.panel));      // inside the group
        // The palette accent is expected as hex ARGB text, the same form LookAndFeelTests writes
        // into accentOverride by hand.
        EXPECT_EQ (gallery.mix.slider.getProperties()["accentOverride"].toString(),
                   juce::String::toHexString ((int) p.accent.getARGB()));
    }
}
