#pragma once

#include "DelayModuleComponent.h"
#include "DualVoiceModuleComponent.h"
#include "DynamicsModuleComponent.h"
#include "EQModuleComponent.h"
#include "FilterModuleComponent.h"
#include "HarmonyModuleComponent.h"
#include "MasterModuleComponent.h"
#include "MixModuleComponent.h"
#include "MotionModuleComponent.h"
#include "OrvaneLookAndFeel.h"
#include "OutputModuleComponent.h"
#include "StandaloneWindowFitter.h"
#include "ThemePalette.h"
#include "TopBarComponent.h"
#include "TourOverlay.h"
#include "VellspaceComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

class OrvaneProcessor;

/** The plug-in window: owns every piece of the interface, lays them out on a
    grid that scales with the window, feeds the meters from the processor's
    level atomics every 33 ms and re-colours the tree when the theme changes.

    Message thread only. */
class OrvaneEditor : public juce::AudioProcessorEditor,
                     public juce::Timer
{
public:
    explicit OrvaneEditor (OrvaneProcessor& processorToUse);
    ~OrvaneEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Where each child sits for a window of the given size. */
    struct Layout
    {
        juce::Rectangle<int> topBar, filterPanel, harmonyPanel, spaceLabel, vellspace, mixPanel, eqPanel, outputPanel,
            delayPanel, dualVoicePanel, motionPanel, dynamicsPanel, masterPanel, footerLabel, tourOverlay;
    };

    static Layout computeLayout (int width, int height);

    /** The engine's levels as the meters take them: a non-finite value reads as
        silence and anything absurd is capped, so a fault never pins a meter. */
    static float sanitiseLevel (float level) noexcept;

    /** The size a new editor opens at on a display whose usable area is userArea:
        the default wherever that fits, else the largest size at the fixed ratio
        that does, never below the smallest size allowed. */
    static juce::Rectangle<int> initialEditorSize (juce::Rectangle<int> userArea);

    /** In the standalone application: sizes the editor and places the window
        around it so that the whole window, title bar and notice included, lies
        inside userArea. The window does this by itself when it first shows. */
    void fitStandaloneWindow (juce::Rectangle<int> userArea);

    static constexpr int defaultWidth = 1400;
    static constexpr int defaultHeight = 920;
    static constexpr int minimumWidth = 1050;
    static constexpr int minimumHeight = 690;
    static constexpr int maximumWidth = 2800;
    static constexpr int maximumHeight = 1840;
    static constexpr int copyrightYear = 2026;

private:
    void timerCallback() override;
    void paintBackground (juce::Graphics& g) const;
    void applyTheme();
    void toggleTheme();
    void showTourIfFirstRun();
    void buildTourSteps();

    OrvaneProcessor& processorRef;

    OrvaneLookAndFeel customLookAndFeel;
    juce::TooltipWindow tooltipWindow { this, 600 };
    TopBarComponent topBar;
    FilterModuleComponent filterPanel;
    HarmonyModuleComponent harmonyPanel;
    VellspaceComponent vellspace;
    MixModuleComponent mixPanel;
    EQModuleComponent eqPanel;
    OutputModuleComponent outputPanel;
    DelayModuleComponent delayPanel;
    DualVoiceModuleComponent dualVoicePanel;
    MotionModuleComponent motionPanel;
    DynamicsModuleComponent dynamicsPanel;
    MasterModuleComponent masterPanel;
    juce::Label spaceLabel;
    juce::Image makerLogo;
    juce::Image makerLogoDark;
    juce::Label footerLabel;
    TourOverlay tourOverlay;

    std::atomic<float>* motionEnabled = nullptr;

    /** What the painted background depends on. */
    struct BackgroundKey
    {
        int width = 0;
        int height = 0;
        int footerX = 0;
        float scale = 0.0f;
        bool isLight = false;
        ThemePalette palette;

        bool operator== (const BackgroundKey& other) const noexcept;
    };

    BackgroundKey backgroundKey;
    juce::Image backgroundImage;

    /** The tour's delayed start, owned by the editor so that nothing of it
        outlives a window closed before it is due. */
    struct TourDelay : juce::Timer
    {
        explicit TourDelay (OrvaneEditor& editorToStart)
            : editor (editorToStart)
        {
        }
        void timerCallback() override;
        OrvaneEditor& editor;
    };

    TourDelay tourDelay { *this };
    StandaloneWindowFitter windowFitter { *this, &OrvaneEditor::initialEditorSize };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneEditor)
};
