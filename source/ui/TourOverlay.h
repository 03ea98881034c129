#pragma once

#include "TourStep.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** The guided tour: dims the editor, frames one area per step and shows a card
    with the step's text and BACK / NEXT (DONE) / SKIP TOUR.

    The editor keeps it hidden over its whole area until the tour starts; while
    it shows it takes every press. Message thread only. */
class TourOverlay : public juce::Component
{
public:
    static constexpr int cardWidth = 360;
    static constexpr int cardHeight = 160;

    TourOverlay();
    ~TourOverlay() override;

    void setSteps (std::vector<TourStep> newSteps);

    /** Takes steps rebuilt for a new layout of the editor: the step shown stays,
        its frame and card move to where the layout now puts them. */
    void replaceSteps (std::vector<TourStep> newSteps);
    void start();
    void updateLayout();

    void goBack();
    void goNext();
    void advance();
    void finish();

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    const std::vector<TourStep>& getSteps() const noexcept { return steps; }
    int getCurrentStep() const noexcept { return currentStep; }
    juce::Rectangle<int> getCardBounds() const noexcept { return cardBounds; }
    juce::TextButton& getBackButton() noexcept { return backButton; }
    juce::TextButton& getNextButton() noexcept { return nextButton; }
    juce::TextButton& getSkipButton() noexcept { return skipButton; }

private:
    /** The card is dark in both themes, so its buttons keep fixed colours
        instead of the theme's. */
    struct CardButtonLook : public juce::LookAndFeel_V4
    {
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    };

    bool hasCurrentStep() const noexcept;

    std::vector<TourStep> steps;
    int currentStep = 0;
    CardButtonLook cardButtonLook;
    juce::TextButton backButton { "BACK" };
    juce::TextButton nextButton { "NEXT" };
    juce::TextButton skipButton { "SKIP TOUR" };
    juce::Rectangle<int> cardBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TourOverlay)
};
