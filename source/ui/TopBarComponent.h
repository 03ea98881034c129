#pragma once

#include "VellButton.h"
#include "engine/PresetFiles.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

class OrvaneProcessor;

/** The strip across the top of the editor: logo, preset browser (< box > SAVE),
    INIT, the randomiser at the centre, and SET, THEME and BYPASS at the right.

    It changes the engine only through parameters and the processor's preset
    and randomise operations. Message thread only. */
class TopBarComponent : public juce::Component
{
public:
    TopBarComponent (OrvaneProcessor& processor, juce::AudioProcessorValueTreeState& apvts);
    ~TopBarComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** THEME runs this; the editor installs its theme switch here. */
    std::function<void()> onToggleTheme;

    // Commands of INIT and of the SET menu.
    void resetAllParameters();
    void showMainMenu();
    juce::PopupMenu createMainMenu();
    void openAudioSettings();
    void relaunchTour();
    void openAboutPage();

    // Preset browser.
    void refreshPresetList();
    juce::Array<juce::File> getUserPresetFiles() const;
    static int presetNameComparator (const juce::File& first, const juce::File& second);
    void loadSelectedPreset();
    void selectPreviousPreset();
    void selectNextPreset();
    void doSavePreset();
    static std::unique_ptr<juce::FileChooser> makeSavePresetChooser (const juce::File& initialFile);
    void presetSaved (const juce::FileChooser& chooser);

    /** Shows the preset the processor holds as active: a factory program or a user file by
        its entry, another user preset by its name, nothing when none is active. */
    void showActivePreset();

    /** The editor's tick: shows the active preset again when it changed (a host chose a
        program, or restored a state). */
    void followActivePreset();

    /** Saves to the file picked in the save dialog, as ".xml". When that
        renames the pick onto another existing file, which the dialog never
        warned about, the user is asked before it is replaced. */
    void savePresetAs (const juce::File& chosenFile);

    /** The file that a pick is saved as: its ending replaced by ".xml". */
    static juce::File presetFileFor (const juce::File& chosenFile);

    juce::ComboBox& getPresetBox() noexcept { return presetBox; }
    int getLogoWidth() const noexcept { return logoWidth; }

    /** The item id of the first user preset; ids below it are factory programs. */
    int getFirstUserPresetId();

    /** What the message says when a chosen user preset cannot be loaded: the file's name and
        the reason, in a musician's words. */
    static juce::String describeRefusedPreset (const juce::File& file, PresetFiles::LoadResult result);

    /** The web page that "About Orvane!" opens. */
    static constexpr const char* aboutPageAddress = "https://tolviklabs.example/orvane";

private:
    /** Empties the box when what plays is no listed preset; "<" and ">" still step
        from the entry it showed. */
    void showNoPresetName();
    int getStepIndex() const;

    /** The name the box lists the j-th user file by: its name without the ending. */
    juce::String listedUserPresetName (int j) const;

    void writePresetFile (const juce::File& target);
    void askToReplacePreset (const juce::File& target);
    static void reportFailedSave (const juce::File& target);
    static void reportRefusedPreset (const juce::File& file, PresetFiles::LoadResult result);

    static void drawRandomiserIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
    static void drawMenuIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
    static void drawThemeIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);

    OrvaneProcessor& processor;
    juce::AudioProcessorValueTreeState& apvts;
    juce::Image productLogo;
    juce::Image productLogoDark;
    int logoWidth = 320;

    VellButton prevButton { "<" };
    juce::ComboBox presetBox;
    VellButton nextButton { ">" };
    VellButton saveButton { "SAVE" };
    VellButton initButton { "INIT" };
    VellButton randomButton { "RNDM" };
    VellButton settingsButton { "SET" };
    VellButton themeButton { "THEME" };
    VellButton bypassButton { "BYPASS" };

    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> bypassAttachment;
    std::unique_ptr<juce::FileChooser> saveChooser;

    // The user files as listed in the box; an entry loads the file it showed,
    // even when the folder has changed since.
    juce::Array<juce::File> listedUserFiles;

    // The entry "<" and ">" step from while the box shows no name; -1 for none.
    int unnamedStepIndex = -1;

    // The entry "<" and ">" step from after a user preset was refused; -1 for none.
    int refusedStepIndex = -1;

    int shownPresetSerial = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopBarComponent)
};
