/*
 * Implements the shared helpers the module panels call. Construction uses the header, switch, item
 * and attachment helpers. resized() starts with contentArea and then carves the result top-down
 * with the row and split helpers, passing the same rectangle by reference. Colours are read from
 * the current theme at each call.
 */
#include "ModulePanel.h"

#include "ThemeState.h"

namespace ModulePanel
{
namespace
{
    // Fixed for every panel, so all header rows line up: 14 px tall, with the switch taking the
    // right 46 px.
    constexpr int headerRowHeight = 14;
    constexpr int enableSwitchWidth = 46;
    constexpr float cardCornerSize = 8.0f;
} // namespace

std::unique_ptr<SliderAttachment> attachSlider (juce::AudioProcessorValueTreeState& state,
                                                const juce::String& parameterId,
                                                juce::Slider& slider)
{
    return std::make_unique<SliderAttachment> (state, parameterId, slider);
}

void paintCard (juce::Graphics& g, const juce::Component& panel)
{
    const auto& palette = currentTheme().palette;
    const auto w = static_cast<float> (panel.getWidth());
    const auto h = static_cast<float> (panel.getHeight());

    g.setColour (palette.panel);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, cardCornerSize);

    g.setColour (palette.outline);
    // The half-pixel offset and the 1 px shrink keep a 1 px stroke inside the panel; jmax stops a
    // zero-sized panel giving a negative rectangle.
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), cardCornerSize, 1.0f);

    g.setColour (palette.accent.withAlpha (static_cast<juce::uint8> (0xcc)));
    // The status dot is 6 px across, placed with its right edge 6 px in from the panel's right and
    // its top 5 px down; the accent is drawn at alpha 0xcc.
    g.fillEllipse (w - 12.0f, 5.0f, 6.0f, 6.0f);
}

void setUpHeaderLabel (juce::Component& panel, juce::Label& header, const juce::String& title)
{
    header.setText (title, juce::dontSendNotification);
    header.setFont (juce::Font (10.0f, juce::Font::bold));
    header.setColour (juce::Label::textColourId, currentTheme().palette.accent);
    panel.addAndMakeVisible (header);
}

void setUpEnableSwitch (juce::Component& panel, juce::Button& enableSwitch, const juce::String& tooltip)
{
    panel.addAndMakeVisible (enableSwitch);
    enableSwitch.setTooltip (tooltip);
}

void addItems (juce::ComboBox& box, std::initializer_list<const char*> itemTexts)
{
    // Ids start at 1 because a JUCE ComboBox reserves id 0 for no selection.
    int itemId = 1;

    for (auto* text : itemTexts)
        box.addItem (text, itemId++);
}

juce::Rectangle<int> contentArea (const juce::Component& panel, int margin)
{
    // For example, a 274 px wide panel with margin 5 gives a content area at (5, 5) that is 264 px
    // wide; a panel narrower than twice the margin gives width 0.
    return { margin,
             margin,
             juce::jmax (0, panel.getWidth() - 2 * margin),
             juce::jmax (0, panel.getHeight() - 2 * margin) };
}

juce::Rectangle<int> insetHorizontally (juce::Rectangle<int> row, int inset)
{
    return { row.getX() + inset, row.getY(), juce::jmax (0, row.getWidth() - 2 * inset), row.getHeight() };
}

std::pair<juce::Rectangle<int>, juce::Rectangle<int>> splitInTwo (juce::Rectangle<int> row, int areaWidth)
{
    // The cut uses areaWidth rather than the row's own width, so callers can pass a width taken
    // before any inset; for 89 px the parts are 44 and 45.
    auto first = row.removeFromLeft (areaWidth / 2);
    return { first, row };
}

ThreeParts splitInThree (juce::Rectangle<int> row, int areaWidth)
{
    ThreeParts parts;
    // Integer division leaves the remainder to the third part; for 100 px the parts are 33, 33 and
    // 34.
    parts.first = row.removeFromLeft (areaWidth / 3);
    parts.second = row.removeFromLeft (areaWidth / 3);
    parts.third = row;
    return parts;
}

void layOutHeaderRow (juce::Rectangle<int>& area, juce::Label& header, juce::Component& enableSwitch)
{
    auto row = takeRow (area, headerRowHeight);
    // The switch is cut off first, so the title gets whatever is left of the row's width.
    enableSwitch.setBounds (row.removeFromRight (enableSwitchWidth));
    header.setBounds (row);
}

void layOutHeaderRow (juce::Rectangle<int>& area, juce::Label& header)
{
    header.setBounds (takeRow (area, headerRowHeight));
}
} // namespace ModulePanel
