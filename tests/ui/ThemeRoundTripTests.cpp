/*
 * Records, after one render in the dark theme, which role each label's text colour plays in the
 * dark palette: accent, dim or plain text. It then toggles the theme six times through the top bar
 * and checks after each switch that every label shows the colour of the same role in the new
 * palette, and that every combo box shows the palette's plain text colour. roleIn matches colours
 * with alpha ignored, and collectLabelsAndBoxes gathers the labels and boxes from the whole editor
 * tree.
 */
#include "engine/OrvaneProcessor.h"
#include "support/ComponentSearch.h"
#include "support/ScreenshotHelpers.h"
#include "ui/OrvaneEditor.h"
#include "ui/ThemeState.h"
#include "ui/TopBarComponent.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <memory>

namespace
{
using namespace orvane::test;

enum class TextRole
{
    accent,
    dim,
    normal
};

const char* nameOf (TextRole role)
{
    return role == TextRole::accent ? "accent" : (role == TextRole::dim ? "dim" : "normal");
}

juce::Colour colourFor (TextRole role, const ThemePalette& palette)
{
    return role == TextRole::accent ? palette.accent : (role == TextRole::dim ? palette.textDim : palette.text);
}

/** The role a label's colour plays in a palette; its alpha does not count. */
std::optional<TextRole> roleIn (juce::Colour colour, const ThemePalette& palette)
{
    // Alpha is forced to 255 so a caption drawn translucent still matches its opaque palette
    // entry.
    const auto opaque = colour.withAlpha ((juce::uint8) 255);

    // Roles are tried in this order, so if two palette entries were equal, accent would win over
    // dim and dim over normal.
    for (const auto role : { TextRole::accent, TextRole::dim, TextRole::normal })
        if (opaque == colourFor (role, palette))
            return role;

    return std::nullopt;
}

/** The labels and combo boxes under component. A combo box's own text label is left out:
    the box replaces it whenever one of its colours changes, so it is checked through the box. */
void collectLabelsAndBoxes (juce::Component& component, std::vector<juce::Label*>& labels, std::vector<juce::ComboBox*>& boxes)
{
    // Returning here stops the walk from descending into the box, which keeps its own label out of
    // the list.
    if (auto* box = dynamic_cast<juce::ComboBox*> (&component))
    {
        boxes.push_back (box);
        return;
    }

    if (auto* label = dynamic_cast<juce::Label*> (&component))
        labels.push_back (label);

    for (auto* child : component.getChildren())
        collectLabelsAndBoxes (*child, labels, boxes);
}

/** The colour of the text a combo box shows now. */
juce::Colour shownTextColour (juce::ComboBox& box)
{
    auto* label = findComponent<juce::Label> (box, false);
    // With no label found this returns a default Colour, which fails the comparisons against the
    // palette.
    return label != nullptr ? label->findColour (juce::Label::textColourId).withAlpha ((juce::uint8) 255) : juce::Colour();
}

juce::String describe (juce::Label& label)
{
    auto text = label.getText();
    // An unlabelled caption falls back to its parent's name so a failure message still points
    // somewhere.
    if (auto* parent = label.getParentComponent(); text.isEmpty() && parent != nullptr)
        text = parent->getName();
    return "\"" + text + "\"";
}

TEST (ThemeRoundTrip, EveryCaptionKeepsItsRole)
{
    ScopedTheme dark (false);
    OrvaneProcessor processor;
    std::unique_ptr<OrvaneEditor> editor (dynamic_cast<OrvaneEditor*> (processor.createEditor()));
    auto* topBar = findComponent<TopBarComponent> (*editor, false);
    ASSERT_NE (topBar, nullptr);

    // As the user first sees it: rendered once.
    renderComponent (*editor);

    std::vector<juce::Label*> labels;
    std::vector<juce::ComboBox*> boxes;
    collectLabelsAndBoxes (*editor, labels, boxes);
    // Requiring more than 50 guards against a search that quietly finds only part of the editor.
    ASSERT_GT (labels.size() + boxes.size(), 50u);
    ASSERT_FALSE (boxes.empty());

    for (auto* box : boxes)
        EXPECT_EQ (shownTextColour (*box), makeDarkPalette().text) << box->getName().toStdString();

    std::map<juce::Label*, TextRole> roles;
    int dimCaptions = 0;

    for (auto* label : labels)
    {
        // The assertion stops at the first label whose colour plays no role in the dark palette,
        // since there would be no role to carry through the switches.
        const auto role = roleIn (label->findColour (juce::Label::textColourId), makeDarkPalette());
        ASSERT_TRUE (role.has_value()) << describe (*label).toStdString();
        roles[label] = *role;
        dimCaptions += *role == TextRole::dim ? 1 : 0;
    }

    EXPECT_GE (dimCaptions, 30) << "every knob caption starts dim";
    EXPECT_EQ (roles[&findKnob (*editor, "CUTOFF")->caption], TextRole::dim);
    EXPECT_EQ (roles[&findKnob (*editor, "RESONANCE")->caption], TextRole::dim);

    // Three round trips through the THEME button, checked after every switch.
    for (int switchCount = 1; switchCount <= 6; ++switchCount)
    {
        topBar->onToggleTheme();
        renderComponent (*editor);

        // The editor starts dark, so odd switch counts are light and even ones are dark again.
        const auto light = switchCount % 2 == 1;
        ASSERT_EQ (currentTheme().isLight, light ? 1 : 0);
        const auto palette = light ? makeLightPalette() : makeDarkPalette();

        for (auto* label : labels)
            EXPECT_EQ (label->findColour (juce::Label::textColourId).withAlpha ((juce::uint8) 255), colourFor (roles[label], palette))
                << describe (*label) << " should be " << nameOf (roles[label]) << " after " << switchCount << " switches";

        for (auto* box : boxes)
            EXPECT_EQ (shownTextColour (*box), palette.text) << box->getName().toStdString() << " after " << switchCount << " switches";
    }
}
} // namespace
