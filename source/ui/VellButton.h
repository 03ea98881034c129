#pragma once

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

    /** The pulsing glow spreads beyond the button, where the button itself
        cannot paint: the parent calls this from its own paint to draw that
        part, behind the button. The button paints the part within its bounds.
        Draws nothing while the button is not pulsing or not visible. */
    void paintGlowAround (juce::Graphics& parentGraphics);

    /** How far beyond the button's bounds the glow reaches, in pixels. */
    static constexpr int glowReach = 15;

    juce::Colour overrideColour { 0x00000000u };
    IconPainter iconPainter;
    int32_t pillShape = 0;
    bool pulsing = false;
    float pulseRateHz = 0.5f;
    float pulsePhase = 0.0f;
    float iconScale = 0.55f;

private:
    /** The blurred body shapes that make up the glow, kept while the body's
        size and shape stay the same: only their colour pulses. */
    struct GlowMasks
    {
        juce::Rectangle<float> body;
        float corner = 0.0f;
        juce::Image wide, narrow;
        juce::Point<int> wideOrigin, narrowOrigin;
    };

    juce::Rectangle<float> getBody() const noexcept;
    float getCorner() const noexcept;
    juce::Colour getAccent() const noexcept;
    float getPulse() const noexcept;
    const GlowMasks& getGlowMasks();
    void drawGlow (juce::Graphics& g, juce::Point<int> buttonOrigin);

    GlowMasks glowMasks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VellButton)
};
