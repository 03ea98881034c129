/*
 * Checks, at three editor widths and in both themes, that each text shown by a label, a switch, a
 * choice box or a text-only glow button is drawn whole on one line, inside its room, and no
 * smaller than the readable limits. collectTexts walks the visible tree below the editor. For each
 * text it records the component, the x span the text may use in that component's own pixels, and
 * the font the design asks for. drawsWholeWithinRoom then checks the glyphs reported for that
 * component against those limits. A second test renders each panel's card corner with its enable
 * switch hidden and then shown, off and on, to prove the switch never changes the accent dot's
 * pixels.
 */
#include "engine/OrvaneProcessor.h"
#include "support/ComponentSearch.h"
#include "support/GlyphRecorder.h"
#include "support/ScreenshotHelpers.h"
#include "ui/OrvaneEditor.h"
#include "ui/VellButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using namespace orvane::test;

// Below these a text no longer reads easily: squeezed to less than 85 % of its
// width, or smaller than the editor's smallest caption.
constexpr float readableScale = 0.85f;
// Both limits work together: the height limit is jmin (design height, 9), so a design font already
// below 9 px is held only to its own height. For example, a 12.5 px box font may shrink to 9 px,
// but an 8 px caption must stay at 8 px.
constexpr float readableHeight = 9.0f;

/** One text of the editor and the horizontal room it has inside its component. */
struct PlacedText
{
    // Used only to say where a text sits in failure messages.
    juce::String where;
    // Not owned; it points into the tree of the editor opened in the same loop pass, so a
    // PlacedText must not outlive that editor.
    juce::Component* component;
    juce::String text;
    // The x span, in the component's local pixels, that the drawn glyphs must fit inside; each
    // kind sets its own start and end in collectTexts.
    juce::Range<float> room;
    // Only this font's height feeds the limits; the width checks use the font the component
    // actually drew with.
    juce::Font designFont;
    bool mayBeLeftOff; // a switch may drop a text that has no room at a readable size
};

/** Whether a text is too wide for its room even squeezed and shrunk to the readable limits. */
bool hasNoReadableRoom (const PlacedText& placed)
{
    // The narrowest a text may legally get: the design font brought down to the readable height
    // (or kept at its own height if that is smaller), then squeezed to 85 %. A 10.5 px switch font
    // becomes 9 px at scale 0.85. If even that is wider than the room, the text cannot fit
    // readably.
    const auto smallest = placed.designFont.withHeight (juce::jmin (placed.designFont.getHeight(), readableHeight))
                              .withHorizontalScale (readableScale);
    return smallest.getStringWidthFloat (placed.text) > placed.room.getLength();
}

/** Checks what the component drew: the whole text on one line within its room,
    in a readable font; or nothing at all where that is allowed. */
testing::AssertionResult drawsWholeWithinRoom (const PlacedText& placed)
{
    // An empty result means the component painted none of the text.
    const auto glyphs = glyphsDrawnBy (*placed.component);

    if (glyphs.empty())
    {
        // Drawing nothing passes only for a text that may be left off and truly has no readable
        // room. A switch that drops a text which would have fitted still fails.
        if (placed.mayBeLeftOff && hasNoReadableRoom (placed))
            return testing::AssertionSuccess();

        return testing::AssertionFailure() << placed.where << ": \"" << placed.text << "\" is not drawn";
    }

    // The first glyph's font stands for the whole text; the number, position and size checks below
    // all use it.
    const auto font = glyphs.front().font;
    // Compares the whole glyph-number sequence against the one the text should give in that font,
    // so dropped or substituted glyphs fail just as a missing tail does.
    const auto expected = visibleGlyphNumbers (font, placed.text);

    std::vector<int> drawn;
    for (const auto& glyph : glyphs)
        drawn.push_back (glyph.number);

    if (drawn != expected)
        return testing::AssertionFailure() << placed.where << ": \"" << placed.text << "\" is cut (" << drawn.size()
                                           << " of " << expected.size() << " glyphs, or others)";

    // The right edge is the last glyph's origin plus the advance of the last character that is not
    // blank. trimEnd keeps a trailing space, which leaves no glyph, from being measured in its
    // place.
    const auto lastCharacter = placed.text.trimEnd().getLastCharacter();
    const auto left = glyphs.front().origin.x;
    const auto right = glyphs.back().origin.x + font.getStringWidthFloat (juce::String::charToString (lastCharacter));
    // A quarter pixel of slack on each side: a room running from 8 to 100 accepts glyphs spanning
    // 7.75 to 100.25.
    constexpr float tolerance = 0.25f;

    if (left < placed.room.getStart() - tolerance || right > placed.room.getEnd() + tolerance)
        return testing::AssertionFailure() << placed.where << ": \"" << placed.text << "\" spans " << left << " to "
                                           << right << ", room " << placed.room.getStart() << " to " << placed.room.getEnd();

    // The 0.001 slack keeps a scale of exactly 0.85 from failing through float rounding.
    if (font.getHorizontalScale() < readableScale - 0.001f)
        return testing::AssertionFailure() << placed.where << ": \"" << placed.text << "\" squeezed to "
                                           << font.getHorizontalScale();

    // The same height limit as hasNoReadableRoom uses, with the same small slack.
    if (font.getHeight() < juce::jmin (placed.designFont.getHeight(), readableHeight) - 0.001f)
        return testing::AssertionFailure() << placed.where << ": \"" << placed.text << "\" shrunk to "
                                           << font.getHeight() << " px";

    return testing::AssertionSuccess();
}

// Names a component by its bounds in editor coordinates, so a failure shows where on screen the
// text sits.
juce::String describe (juce::Component& component, juce::Component& editor)
{
    return editor.getLocalArea (&component, component.getLocalBounds()).toString();
}

/** Every text of the editor that a label, a switch, a choice box or a glow
    button shows; a choice box contributes each of its items. */
void collectTexts (juce::Component& component, juce::Component& editor, std::vector<PlacedText>& texts)
{
    // Hidden components and everything under them draw nothing, so they are skipped. The editor
    // itself is walked even if it reports itself hidden.
    if (&component != &editor && ! component.isVisible())
        return;

    const auto width = (float) component.getWidth();

    // Each recognised kind returns at once, so the parts inside it are not collected a second
    // time. Switch rooms run from 34 px to 2 px short of the right edge, and only switches may
    // leave their text off.
    if (auto* toggle = dynamic_cast<VellSwitch*> (&component))
    {
        texts.push_back ({ "switch at " + describe (*toggle, editor), toggle, toggle->getButtonText(), { 34.0f, width - 2.0f }, juce::Font (10.5f), true });
        return;
    }

    // Every item of a box is checked against the same room, because any item may be the one on
    // show; the test selects each one in turn before checking it.
    if (auto* box = dynamic_cast<juce::ComboBox*> (&component))
    {
        // The text keeps 4 px clear of the arrow, which starts 16 px from the right edge.
        for (int i = 0; i < box->getNumItems(); ++i)
            texts.push_back ({ "box \"" + box->getName() + "\" item " + juce::String (i), box, box->getItemText (i), { 8.0f, width - 20.0f }, juce::Font (12.5f), false });
        return;
    }

    // A label with empty text adds nothing. A label's own font serves as its design font.
    if (auto* label = dynamic_cast<juce::Label*> (&component))
    {
        if (label->getText().isNotEmpty())
            texts.push_back ({ "label at " + describe (*label, editor), label, label->getText(), { 2.0f, width - 2.0f }, label->getFont(), false });
        return;
    }

    // A glow button that paints an icon carries no text to check, so it falls through to the child
    // walk below.
    if (auto* button = dynamic_cast<VellButton*> (&component); button != nullptr && ! button->iconPainter)
    {
        texts.push_back ({ "button at " + describe (*button, editor), button, button->getButtonText(), { 1.0f, width - 1.0f }, juce::Font (11.5f, juce::Font::bold), false });
        return;
    }

    // Kinds that are not recognised (panels, containers) are searched recursively.
    for (auto* child : component.getChildren())
        collectTexts (*child, editor, texts);
}

// The test parameter is the editor width in pixels.
class EditorTextTest : public ::testing::TestWithParam<int>
{
protected:
    std::unique_ptr<OrvaneEditor> openEditor()
    {
        std::unique_ptr<OrvaneEditor> editor (dynamic_cast<OrvaneEditor*> (processor.createEditor()));
        // The height keeps the editor's default aspect ratio, rounded down by integer division.
        editor->setSize (GetParam(), GetParam() * OrvaneEditor::defaultHeight / OrvaneEditor::defaultWidth);
        return editor;
    }

    OrvaneProcessor processor;
};

TEST_P (EditorTextTest, EveryTextIsDrawnWholeAndReadable)
{
    for (const auto light : { false, true })
    {
        SCOPED_TRACE (light ? "light" : "dark");
        ScopedTheme theme (light);
        auto editor = openEditor();
        // Paints the editor once and keeps the image under a name that carries the width and the
        // theme.
        renderAndKeep (*editor, "editor-" + juce::String (editor->getWidth()) + (light ? "-light" : "-dark"));

        std::vector<PlacedText> texts;
        collectTexts (*editor, *editor, texts);
        // Fewer than 150 texts means a panel was hidden or was missed by collectTexts, so whole
        // areas would go unchecked.
        EXPECT_GE (texts.size(), 150u) << "every panel, the top bar and the footer";

        for (const auto& placed : texts)
        {
            // A box draws only its current text, so each item is set as that text before its
            // check. No notification is sent, so the bound parameter stays as it was.
            if (auto* box = dynamic_cast<juce::ComboBox*> (placed.component))
                box->setText (placed.text, juce::dontSendNotification);

            EXPECT_TRUE (drawsWholeWithinRoom (placed));
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Widths, EditorTextTest, ::testing::Values (1050, 1400, 2800));

// For each theme, finds every direct child of the editor that holds a switch labelled ON and
// checks the card corner where the accent dot is drawn.
TEST (PanelAccentDot, StaysClearOfTheEnableSwitch)
{
    for (const auto light : { false, true })
    {
        SCOPED_TRACE (light ? "light" : "dark");
        ScopedTheme theme (light);
        OrvaneProcessor processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        const auto& palette = currentTheme().palette;
        int panelsWithSwitch = 0;

        for (auto* panel : editor->getChildren())
        {
            auto* enableSwitch = findComponent<VellSwitch> (
                *panel,
                [] (VellSwitch& toggle)
                { return toggle.getButtonText() == "ON"; },
                false);

            if (enableSwitch == nullptr)
                continue;

            ++panelsWithSwitch;
            const auto width = panel->getWidth();
            // Names the panel in failures by the text of the label that findComponent returns for
            // it.
            SCOPED_TRACE (findComponent<juce::Label> (*panel, false)->getText().toStdString());

            // The dot's corner of the card, drawn without the switch and with it, off and on.
            const juce::Rectangle<int> corner (width - 17, 1, 15, 16);
            // The reference image is rendered with the switch hidden, so any corner pixel that
            // differs afterwards comes from the switch, whether it is off or on.
            enableSwitch->setVisible (false);
            const auto bare = renderComponent (*panel);
            enableSwitch->setVisible (true);

            for (const auto on : { false, true })
            {
                enableSwitch->setToggleState (on, juce::dontSendNotification);
                const auto image = renderComponent (*panel);

                int touched = 0;
                for (int y = corner.getY(); y < corner.getBottom(); ++y)
                    for (int x = corner.getX(); x < corner.getRight(); ++x)
                        if (image.getPixelAt (x, y) != bare.getPixelAt (x, y))
                            ++touched;

                EXPECT_EQ (touched, 0) << "the switch draws next to the dot while " << (on ? "on" : "off");
                // The dot's centre at (width - 9, 8) must still show accent at alpha 0xcc over the
                // panel colour, within 12. This proves the corner stayed clear because the switch
                // kept away, not because the dot disappeared.
                EXPECT_TRUE (pixelNear (image, width - 9, 8, palette.panel.overlaidWith (palette.accent.withAlpha ((juce::uint8) 0xcc)), 12));
            }
        }

        // Exactly eight panels must carry an ON switch, so a panel that loses its switch, or the
        // search failing, cannot pass unnoticed.
        EXPECT_EQ (panelsWithSwitch, 8);
    }
}
} // namespace
