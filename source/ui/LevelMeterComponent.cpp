/*
 * Keeps a decaying level and a held, decaying peak per channel and paints them as two bars.
 * setLevels only raises values, while the 33 ms timer lowers them and repaints only when a summary
 * of the visible bars differs from the last. paint and paintBar share the same decibel and
 * position helpers.
 */
#include "LevelMeterComponent.h"

#include "ThemeState.h"

#include <cmath>

namespace
{
float sanitisedLevel (float value) noexcept
{
    return std::isfinite (value) ? juce::jlimit (0.0f, LevelMeterComponent::maximumLevel, value) : 0.0f;
}

float meterDb (float gain) noexcept
{
    // The gain floor of 0.0001 makes silence read -80 dB rather than minus infinity.
    return juce::jmax (-100.0f, 20.0f * std::log10 (juce::jmax (gain, 0.0001f)));
}

float meterPosition (float db) noexcept
{
    // -60 dB maps to 0, -30 dB to 0.5, and 0 dB and above to 1.
    return juce::jlimit (0.0f, 1.0f, (db + 60.0f) / 60.0f);
}

void feedChannel (float value, float& level, float& peak, float& hold) noexcept
{
    // The level only rises here; falling is left to the timer, so a lower feed between ticks
    // changes nothing.
    level = juce::jmax (level, value);

    if (value > peak)
    {
        peak = value;
        // 60 ticks of 33 ms hold a new peak for about 2 seconds.
        hold = (float) LevelMeterComponent::peakHoldTicks;
    }
}

void decayChannel (float& level, float& peak, float& hold) noexcept
{
    // 0.92 per tick is about -0.72 dB, roughly 22 dB per second at 33 ms ticks; from 0 dB the
    // level reaches -60 dB after about 83 ticks and the bar stops changing.
    level *= LevelMeterComponent::decayPerTick;

    if (hold > 0.0f)
        hold -= 1.0f;
    else
        peak *= LevelMeterComponent::decayPerTick;
}
} // namespace

LevelMeterComponent::LevelMeterComponent()
{
    startTimer (33);
}

LevelMeterComponent::~LevelMeterComponent()
{
    stopTimer();
}

void LevelMeterComponent::setLabel (const juce::String& text)
{
    label = text;
    repaint();
}

void LevelMeterComponent::setLevels (float left, float right)
{
    feedChannel (sanitisedLevel (left), levelLeft, peakLeft, holdLeft);
    feedChannel (sanitisedLevel (right), levelRight, peakRight, holdRight);
}

void LevelMeterComponent::timerCallback()
{
    decayChannel (levelLeft, peakLeft, holdLeft);
    decayChannel (levelRight, peakRight, holdRight);

    // Silence, or a held peak over a steady level, draws the same bars tick after tick.
    if (const auto shown = barsShown(); shown != lastBarsShown)
    {
        lastBarsShown = shown;
        repaint();
    }
}

LevelMeterComponent::BarsShown LevelMeterComponent::barsShown() const noexcept
{
    const auto bar = [] (float level, float peak)
    {
        const auto levelDb = meterDb (level);
        // Peaks at or below 0.001 (-60 dB) show no line and give -1.
        const auto peakShown = peak > 0.001f;

        return std::array<float, 3> { meterPosition (levelDb),
                                      levelDb > -6.0f ? 1.0f : 0.0f,
                                      peakShown ? meterPosition (meterDb (peak)) : -1.0f };
    };

    const auto left = bar (levelLeft, peakLeft);
    const auto right = bar (levelRight, peakRight);
    return { left[0], left[1], left[2], right[0], right[1], right[2] };
}

void LevelMeterComponent::resized()
{
}

void LevelMeterComponent::paint (juce::Graphics& g)
{
    const auto& p = currentTheme().palette;
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (p.control);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);

    g.setColour (p.outline);
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 3.0f, 1.0f);

    auto labelHeight = 0.0f;

    if (label.isNotEmpty())
    {
        g.setColour (p.text);
        g.setFont (juce::Font (9.0f, juce::Font::bold));
        g.drawText (label, juce::Rectangle<int> (0, 1, getWidth(), 12), juce::Justification::centred, false);
        labelHeight = 12.0f;
    }

    // A width of 30 gives 12 pixel bars at x 2 and x 16, with 2 pixels free at the right; the bars
    // end 22 pixels above the bottom edge.
    const auto barWidth = (w - 4.0f) / 2.0f - 1.0f;
    const auto barHeight = h - labelHeight - 24.0f;
    const auto top = labelHeight + 2.0f;

    if (barWidth > 0.0f && barHeight > 0.0f)
    {
        paintBar (g, 2.0f, top, barWidth, barHeight, levelLeft, peakLeft);
        paintBar (g, barWidth + 4.0f, top, barWidth, barHeight, levelRight, peakRight);
    }

    // Scale numbers are drawn only when the meter is wider than 36 pixels, using the same -60 to 0
    // dB mapping as the bars.
    if (getWidth() > 36)
    {
        g.setColour (p.textDim.withAlpha (0.85f));
        g.setFont (juce::Font (7.5f, juce::Font::plain));

        for (const auto db : { 0, -6, -12, -24, -48 })
        {
            const auto y = top + (1.0f - ((float) db + 60.0f) / 60.0f) * barHeight;
            g.drawText (juce::String (db), juce::Rectangle<int> (0, (int) (y - 4.0f), getWidth(), 9), juce::Justification::centredBottom, false);
        }
    }
}

void LevelMeterComponent::paintBar (juce::Graphics& g, float x, float top, float barWidth, float barHeight, float level, float peak) const
{
    const auto& p = currentTheme().palette;
    const auto bottom = top + barHeight;
    const auto levelDb = meterDb (level);
    const auto fillHeight = barHeight * meterPosition (levelDb);

    if (fillHeight > 0.0f)
    {
        // The -6 dB threshold matches the hot flag in barsShown, so a change of colour is always
        // seen as a change of bars.
        const auto colour = levelDb > -6.0f ? p.hot : p.accent.withAlpha (0.85f);
        g.setGradientFill ({ colour, x, bottom - fillHeight, colour.withAlpha (0.4f), x, bottom, false });
        g.fillRoundedRectangle (x, bottom - fillHeight, barWidth, fillHeight, 2.0f);
    }

    if (peak > 0.001f)
    {
        const auto peakPosition = meterPosition (meterDb (peak));
        const auto peakY = top + (1.0f - peakPosition) * barHeight;
        // A position above 0.9 is above -6 dB, the same line as the hot fill.
        g.setColour (peakPosition > 0.9f ? p.peak : p.accentCyan);
        g.fillRect (x, peakY - 1.5f, barWidth, 2.0f);
    }
}
