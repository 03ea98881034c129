#pragma once

#include "SoftGlow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>

/** The top bar's glossy button: a gradient body with gloss and shade bands,
    tinted with the accent when toggled on, and an optional pulsing glow. It
    shows either its text or an icon drawn by a callback. */
class VellButton : public juce::TextButton,
                   public juce::Timer
{
public:
    using IconPainter = std::function<void (juce::Graphics&, juce::Rectangle<float>, juce::Colour)>;

    explicit VellButton (const juce::String& buttonText);
    ~VellButton() override;

    void setIconPainter (IconPainter painter);
    void setPillShape (bool shouldBePill);

    /** An opaque colour replaces the theme's accent; any other is ignored. */
    void setOverrideColour (juce::Colour colour);
    void setIconScale (float scale);

    /** Starts the glow animation for the rest of the button's life. */
    void setPulse (float rateHz);

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void timerCallback() override;

    juce::Colour overrideColour { 0x00000000u };
    IconPainter iconPainter;
    int32_t pillShape = 0;
    bool pulsing = false;
    float pulseRateHz = 0.5f;
    float pulsePhase = 0.0f;
    float iconScale = 0.55f;

private:
    // The pulse changes only the glow's colour; its blurred shapes are kept.
    SoftGlow wideGlow { 14 };
    SoftGlow narrowGlow { 6 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VellButton)
};
