/*
 * Draws the guided tour over the editor: a dimmed layer, a glowing frame around the current step's
 * highlight, and a card with title, wrapped body, step counter and three buttons. Steps arrive
 * through setSteps or replaceSteps, and start shows the overlay from step 0. goBack, goNext and
 * advance change currentStep, then call updateLayout, which places the card and buttons, and
 * repaint. finish stores the seen flag and hides the overlay; SKIP TOUR reaches it, and so does
 * NEXT on the last step, where it reads DONE. A press outside the card steps forward but never
 * ends the tour.
 */
#include "TourOverlay.h"

#include "TourFlag.h"

namespace
{
const juce::Colour dimColour { 0x9e000000 };
const juce::Colour frameColour { 0xffd82cff };
const juce::Colour cardColour { 0xff101521 };
const juce::Colour bodyColour { 0xffe5e8f0 };
const juce::Colour counterColour { 0xff9ba3b7 };
const juce::Colour buttonColour { 0xff1a1f2e };
const juce::Colour buttonOnColour { 0xff2a3144 };

constexpr float cornerRadius = 10.0f;
constexpr int cardGap = 16;
constexpr int edgeMargin = 20;

// Glow rings from the outermost (k = 6, strongest) inwards.
constexpr juce::uint8 glowAlphas[] = { 76, 64, 51, 38, 26, 13 };

constexpr float bodyFontHeight = 12.5f;
constexpr float smallestBodyFontHeight = 10.0f;

/** The card's text, wrapped word by word across the whole width of its area.
    A text too long for the area at the card's size is set a little smaller
    until it fits; one too long even then is squeezed and cut to fit. */
void drawBody (juce::Graphics& g, const juce::String& body, juce::Rectangle<int> area)
{
    // Tries eleven sizes, 12.5 down to 10.0 in quarter points, and draws at the first one whose
    // wrapped lines end inside the area.
    for (auto height = bodyFontHeight; height >= smallestBodyFontHeight; height -= 0.25f)
    {
        const juce::Font font (height, juce::Font::plain);
        juce::GlyphArrangement lines;
        // The first baseline sits one ascent below the area's top, so the first line's glyphs
        // start at the top edge.
        lines.addJustifiedText (font, body, (float) area.getX(), (float) area.getY() + font.getAscent(), (float) area.getWidth(), juce::Justification::left);

        if (lines.getBoundingBox (0, -1, true).getBottom() <= (float) area.getBottom())
        {
            lines.draw (g);
            return;
        }
    }

    // No size fitted: drawFittedText at the full size allows at most six lines, squeezing and
    // cutting what does not fit.
    g.setFont (juce::Font (bodyFontHeight, juce::Font::plain));
    g.drawFittedText (body, area, juce::Justification::topLeft, 6);
}
} // namespace

void TourOverlay::CardButtonLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted, bool down)
{
    const auto area = button.getLocalBounds().toFloat().reduced (0.5f);
    // A disabled button, such as BACK on the first step, is drawn at 40% opacity, and its text at
    // 35%.
    const auto alpha = button.isEnabled() ? 1.0f : 0.4f;
    const auto fill = (highlighted || down) ? buttonOnColour : buttonColour;

    g.setColour ((down ? fill.darker (0.15f) : fill).withMultipliedAlpha (alpha));
    g.fillRoundedRectangle (area, 6.0f);
    g.setColour (frameColour.withAlpha (highlighted ? 0.8f : 0.45f).withMultipliedAlpha (alpha));
    g.drawRoundedRectangle (area, 6.0f, 1.0f);
}

void TourOverlay::CardButtonLook::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (juce::Colours::white.withAlpha (button.isEnabled() ? 1.0f : 0.35f));
    g.setFont (juce::Font (11.5f, juce::Font::bold));
    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1);
}

TourOverlay::TourOverlay()
{
    for (auto* button : { &backButton, &nextButton, &skipButton })
    {
        // Every button points at cardButtonLook, so the destructor clears these pointers again.
        button->setLookAndFeel (&cardButtonLook);
        button->setColour (juce::TextButton::buttonColourId, buttonColour);
        button->setColour (juce::TextButton::buttonOnColourId, buttonOnColour);
        button->setColour (juce::TextButton::textColourOnId, juce::Colours::white);
        button->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        addAndMakeVisible (*button);
    }

    backButton.onClick = [this]
    { goBack(); };
    nextButton.onClick = [this]
    { goNext(); };
    skipButton.onClick = [this]
    { finish(); };

    // The overlay takes presses for itself and its buttons, stays above its siblings and can hold
    // keyboard focus.
    setInterceptsMouseClicks (true, true);
    setAlwaysOnTop (true);
    setWantsKeyboardFocus (true);
}

TourOverlay::~TourOverlay()
{
    for (auto* button : { &backButton, &nextButton, &skipButton })
        button->setLookAndFeel (nullptr);
}

void TourOverlay::setSteps (std::vector<TourStep> newSteps)
{
    steps = std::move (newSteps);
    // No layout or repaint here; start does both before the overlay becomes visible.
    currentStep = 0;
}

void TourOverlay::replaceSteps (std::vector<TourStep> newSteps)
{
    steps = std::move (newSteps);
    // Keeps the shown step when it still exists: on step 7, a new list of 11 keeps 7, a list of 5
    // gives 4, and an empty list gives 0, which hasCurrentStep then rejects.
    currentStep = juce::jlimit (0, juce::jmax (0, static_cast<int> (steps.size()) - 1), currentStep);
    updateLayout();
    repaint();
}

void TourOverlay::start()
{
    if (steps.empty())
    {
        // With no steps there is nothing to show, so the overlay stays hidden.
        setVisible (false);
        return;
    }

    currentStep = 0;
    setVisible (true);
    toFront (true);
    updateLayout();
    repaint();
}

bool TourOverlay::hasCurrentStep() const noexcept
{
    return juce::isPositiveAndBelow (currentStep, static_cast<int> (steps.size()));
}

void TourOverlay::updateLayout()
{
    if (! hasCurrentStep())
        return;

    const auto width = getWidth();
    const auto height = getHeight();
    const auto highlight = steps[static_cast<size_t> (currentStep)].highlight;
    // An empty highlight keeps the card centred in the overlay.
    const auto framed = highlight.getWidth() > 0 && highlight.getHeight() > 0;

    auto x = width / 2 - cardWidth / 2;
    auto y = height / 2 - cardHeight / 2;

    if (framed)
    {
        // Centred under the frame, kept 20 px inside the sides; above the
        // frame when the card would not fit below it.
        x = highlight.getX() + highlight.getWidth() / 2 - cardWidth / 2;

        if (x < edgeMargin)
            x = edgeMargin;
        else if (x > width - cardWidth - edgeMargin)
            x = width - cardWidth - edgeMargin;

        const auto below = highlight.getBottom() + cardGap;

        // Example: overlay 600 high, highlight bottom 500: below is 516, and 516 + 160 > 580, so
        // the card goes 176 px above the highlight's top, but never above y 20.
        if (below + cardHeight > height - edgeMargin)
            y = juce::jmax (edgeMargin, highlight.getY() - cardHeight - cardGap);
        else
            y = juce::jmax (edgeMargin, below);
    }

    cardBounds = { x, y, cardWidth, cardHeight };
    // Button offsets are fixed for the 360 x 160 card: SKIP at the left, BACK and NEXT at the
    // right, all 120 px below the card's top.
    skipButton.setBounds (x + 12, y + 120, 86, 28);
    backButton.setBounds (x + 170, y + 120, 86, 28);
    nextButton.setBounds (x + 262, y + 120, 86, 28);

    backButton.setEnabled (currentStep > 0);
    // On the last step NEXT reads DONE, and goNext then finishes instead of stepping.
    nextButton.setButtonText (currentStep + 1 >= static_cast<int> (steps.size()) ? "DONE" : "NEXT");
}

void TourOverlay::goBack()
{
    if (currentStep <= 0)
        return;

    --currentStep;
    updateLayout();
    repaint();
}

void TourOverlay::goNext()
{
    if (currentStep + 1 >= static_cast<int> (steps.size()))
    {
        finish();
        return;
    }

    ++currentStep;
    updateLayout();
    repaint();
}

void TourOverlay::advance()
{
    // A stray press on the last card must not end the tour: only DONE or SKIP do.
    if (currentStep + 1 < static_cast<int> (steps.size()))
        goNext();
}

void TourOverlay::finish()
{
    markTourSeen();
    setVisible (false);

    // The parent is repainted so the dimmed area disappears once the overlay is hidden.
    if (auto* parent = getParentComponent())
        parent->repaint();
}

void TourOverlay::mouseDown (const juce::MouseEvent& event)
{
    // The buttons are child components and get their own presses; a press on the card's empty area
    // does nothing.
    if (! cardBounds.contains (event.getPosition()))
        advance();
}

void TourOverlay::resized()
{
    updateLayout();
}

void TourOverlay::paint (juce::Graphics& g)
{
    if (! hasCurrentStep())
        return;

    const auto& step = steps[static_cast<size_t> (currentStep)];

    g.fillAll (dimColour);

    if (step.highlight.getWidth() > 0 && step.highlight.getHeight() > 0)
    {
        // The frame sits 8 px outside the highlight, and the glow rings lie 1.5 px further out for
        // each ring.
        const auto frame = step.highlight.expanded (8).toFloat();

        for (int k = 6; k >= 1; --k)
        {
            g.setColour (frameColour.withAlpha (glowAlphas[6 - k]));
            g.drawRoundedRectangle (frame.expanded (1.5f * static_cast<float> (k)), cornerRadius, 2.0f);
        }

        g.setColour (frameColour);
        g.drawRoundedRectangle (frame, cornerRadius, 2.0f);
    }

    const auto card = cardBounds.toFloat();
    g.setColour (cardColour);
    g.fillRoundedRectangle (card, cornerRadius);
    g.setColour (frameColour.withAlpha (static_cast<juce::uint8> (0xb2)));
    g.drawRoundedRectangle (card, cornerRadius, 1.5f);

    auto textArea = cardBounds.reduced (14);
    // The bottom 36 px are left for the buttons and the counter: with the 14 px inset, the text
    // ends at card top + 110, and the buttons start at + 120.
    textArea.removeFromBottom (36);

    g.setColour (frameColour);
    g.setFont (juce::Font (15.0f, juce::Font::bold));
    g.drawText (step.title, textArea.removeFromTop (22), juce::Justification::topLeft, false);

    g.setColour (bodyColour);
    drawBody (g, step.body, textArea);

    g.setColour (counterColour);
    g.setFont (juce::Font (10.5f, juce::Font::plain));
    g.drawText ("Step " + juce::String (currentStep + 1) + " of " + juce::String (steps.size()),
                juce::Rectangle<int> (cardBounds.getX() + 14, cardBounds.getBottom() - 14, 100, 12),
                juce::Justification::centredLeft,
                false);
}
