#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's flat, rounded look in the colours of the current theme.

    The editor owns one instance and sets it on itself so every child inherits
    it. Drawing operations read the palette each time they draw; the colour
    table is refreshed by applyPaletteColours() on every theme change. */
class OrvaneLookAndFeel : public juce::LookAndFeel_V4
{
public:
    OrvaneLookAndFeel();

    /** Copies the current palette into the framework's colour table. */
    void applyPaletteColours();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    /** Popup menus (the preset list included) get one standard row height, whatever the
        height of the box that opens them. */
    static constexpr int popupMenuRowHeight = 24;

    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth, int& idealHeight) override;

    void drawGroupComponentOutline (juce::Graphics&, int width, int height, const juce::String& text, const juce::Justification&, juce::GroupComponent&) override;

private:
    void drawValueArc (juce::Graphics&, juce::Rectangle<float> bounds, float position, float startAngle, float endAngle, juce::Colour arcColour);
    void drawKnobBody (juce::Graphics&, juce::Rectangle<float> bounds, float position, bool isSmall, juce::Colour pointerColour);
};
