/*
 * Builds the editor's top bar: preset browsing, saving and reset to the left of a centred
 * randomiser, and menu, theme and bypass buttons on the right. The preset box lists factory
 * programs under IDs 1..N and the files of the user preset folder under IDs from N + 100.
 * listedUserFiles keeps the very files the box shows, so a later pick loads the file it named. The
 * processor reports the active preset with a serial; showActivePreset mirrors it into the box, and
 * followActivePreset redoes that only when the serial has moved. Dialogs run asynchronously, and
 * callbacks into the bar check a SafePointer first.
 */
#include "TopBarComponent.h"

#include "ThemeState.h"
#include "TourFlag.h"
#include "engine/OrvaneProcessor.h"
#include "engine/OutsideXml.h"
#include "engine/PresetFiles.h"

#include <OrvaneBinaryData.h>

// The standalone holder's header needs the audio utilities declared first.
#include <juce_audio_utils/juce_audio_utils.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <algorithm>

namespace
{
// User IDs start this far above the last factory ID, so the two ranges stay apart: with 12
// programs, factory IDs are 1..12 and the first user file gets 112.
constexpr int userPresetIdOffset = 100;

/** The standalone application's device settings; none inside a plug-in host, where the
    host owns the audio device. The one place that asks which wrapper runs. */
juce::StandalonePluginHolder* findStandaloneHolder (const juce::AudioProcessor& processor)
{
    // Inside a host this returns nothing without asking the holder at all.
    if (processor.wrapperType != juce::AudioProcessor::wrapperType_Standalone)
        return nullptr;

    return juce::StandalonePluginHolder::getInstance();
}

// Shared by every top bar of the process; decoded by the first one.
const juce::Image& randomiserIcon()
{
    // Decoded on the first call and kept for the whole process; a failed decode leaves an invalid
    // image, which drawRandomiserIcon checks for.
    static const juce::Image icon = juce::ImageFileFormat::loadFrom (BinaryData::vell_icon_png, BinaryData::vell_icon_pngSize);
    return icon;
}
} // namespace

TopBarComponent::TopBarComponent (OrvaneProcessor& processorToUse, juce::AudioProcessorValueTreeState& state)
    : processor (processorToUse)
    , apvts (state)
{
    productLogo = juce::ImageCache::getFromMemory (BinaryData::logo_light_png, BinaryData::logo_light_pngSize);
    productLogoDark = juce::ImageCache::getFromMemory (BinaryData::logo_dark_png, BinaryData::logo_dark_pngSize);

    // Opening the editor shows the preset that is active and loads nothing.
    refreshPresetList();
    showActivePreset();
    // Every selection this class makes itself passes dontSendNotification, so only the user's
    // picks and the "<" and ">" steps, which notify asynchronously, reach loadSelectedPreset.
    presetBox.onChange = [this]
    { loadSelectedPreset(); };

    addAndMakeVisible (prevButton);
    addAndMakeVisible (presetBox);
    addAndMakeVisible (nextButton);
    addAndMakeVisible (saveButton);
    prevButton.onClick = [this]
    { selectPreviousPreset(); };
    nextButton.onClick = [this]
    { selectNextPreset(); };
    saveButton.onClick = [this]
    { doSavePreset(); };
    initButton.onClick = [this]
    { resetAllParameters(); };
    addAndMakeVisible (initButton);

    randomButton.setPillShape (true);
    randomButton.setOverrideColour (juce::Colour (0xffb060ff));
    randomButton.setPulse (0.35f);
    randomButton.setIconScale (1.0f);
    randomiserIcon(); // the first bar of the process decodes the shared icon
    randomButton.setIconPainter (drawRandomiserIcon);
    randomButton.onClick = [this]
    {
        // Randomising changes what plays, so the box is brought back in line with the active
        // preset the processor now reports.
        processor.randomiseScene();
        showActivePreset();
    };
    randomButton.setTooltip ("Randomize Vellspace + FX parameters for a fresh sound");
    addAndMakeVisible (randomButton);

    settingsButton.setIconPainter (drawMenuIcon);
    themeButton.setIconPainter (drawThemeIcon);
    themeButton.onClick = [this]
    {
        // The bar does not switch themes itself: its owner installs onToggleTheme, and while that
        // is empty the button does nothing.
        if (onToggleTheme)
            onToggleTheme();
    };
    settingsButton.onClick = [this]
    { showMainMenu(); };
    addAndMakeVisible (settingsButton);
    addAndMakeVisible (themeButton);
    addAndMakeVisible (bypassButton);

    // The attachment keeps the toggle and the bypass parameter in step in both directions, and
    // clicking toggles the state so that each click reaches the parameter.
    bypassAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (apvts, ParamID::id (ParamID::bypass), bypassButton);
    bypassButton.setClickingTogglesState (true);

    prevButton.setTooltip ("Previous preset");
    presetBox.setTooltip ("Browse presets");
    nextButton.setTooltip ("Next preset");
    saveButton.setTooltip ("Save current settings as a new preset");
    initButton.setTooltip ("Reset all parameters to defaults");
    settingsButton.setTooltip ("Audio / MIDI device settings");
    themeButton.setTooltip ("Toggle Light / Dark theme");
    bypassButton.setTooltip ("Bypass the entire effect chain");
}

TopBarComponent::~TopBarComponent() = default;

//==============================================================================
void TopBarComponent::paint (juce::Graphics& g)
{
    const auto& theme = currentTheme();
    const auto& palette = theme.palette;
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());

    // A vertical gradient from the panel colour at the top to the background colour at the bottom
    // edge.
    g.setGradientFill (juce::ColourGradient (palette.panel, 0.0f, 0.0f, palette.background, 0.0f, height, false));
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, 6.0f);

    // The randomiser's glow spreads past its button; it lies under the bar's bottom line.
    randomButton.paintGlowAround (g);

    g.setColour (palette.outline);
    g.drawLine (0.0f, height, width, height, 1.0f);

    // The light theme draws the image decoded from the dark logo data, and the dark theme the one
    // from the light data.
    const auto& logo = theme.isLight != 0 ? productLogoDark : productLogo;

    if (! logo.isValid())
        return;

    // Never enlarged; 8 px from the left, centred between y = 6 and height - 6.
    const auto imageWidth = static_cast<float> (logo.getWidth());
    const auto imageHeight = static_cast<float> (logo.getHeight());
    // With logoWidth 200, a bar 48 high and a 400 × 100 image: min (1, 192 / 400 = 0.48, 36 / 100
    // = 0.36) gives 0.36, so the logo is 144 × 36 and sits at y = 6.
    const auto scale = juce::jmin (1.0f, (static_cast<float> (logoWidth) - 8.0f) / imageWidth, (height - 12.0f) / imageHeight);

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (logo,
                 juce::Rectangle<float> (8.0f, (height - 12.0f - scale * imageHeight) / 2.0f + 6.0f, scale * imageWidth, scale * imageHeight),
                 juce::RectanglePlacement::stretchToFit);
}

// Everything is placed from the bar's centre rather than its left edge, so the randomiser and the
// preset group stay centred as the bar widens, and the logo takes the room that is left on the
// left.
void TopBarComponent::resized()
{
    const auto innerWidth = juce::jmax (getWidth() - 12, 0);
    const auto innerHeight = juce::jmax (getHeight() - 8, 0);
    const juce::Rectangle<int> inner (6, 4, innerWidth, innerHeight);

    // Left edge of the square centred on the bar: the randomiser sits in it and
    // the preset group hangs off it to the left.
    const auto centreX = 6 + innerWidth / 2;
    // For a bar of 1000 × 48: inner is 988 × 40, centreX is 500 and squareLeft 480, so the
    // randomiser is 36 px square at x = 482 and the preset group starts at 127.
    const auto squareLeft = centreX - innerHeight / 2;
    const auto randomSide = juce::jmax (innerHeight - 4, 0);
    randomButton.setBounds (squareLeft + 2, 6, randomSide, randomSide);

    auto right = inner;
    // Taken from the right in this order: bypass 76 px wide, a 4 px gap, then theme and menu at 36
    // px each, each shrunk by 1 px on every side.
    bypassButton.setBounds (right.removeFromRight (76).reduced (1));
    right.removeFromRight (4);
    themeButton.setBounds (right.removeFromRight (36).reduced (1));
    settingsButton.setBounds (right.removeFromRight (36).reduced (1));

    const auto groupHeight = juce::jmax (innerHeight - 2, 0);
    // Fixed offsets left of squareLeft: prev 26, box 178, next 26, save 46 and init 44 px, with
    // gaps of 2, 2, 8 and 8 px, ending 13 px before the square.
    prevButton.setBounds (squareLeft - 353, 5, 26, groupHeight);
    presetBox.setBounds (squareLeft - 325, 5, 178, groupHeight);
    nextButton.setBounds (squareLeft - 145, 5, 26, groupHeight);
    saveButton.setBounds (squareLeft - 111, 5, 46, groupHeight);
    initButton.setBounds (squareLeft - 57, 5, 44, groupHeight);

    // The logo's room ends 19 px before the preset group and is clamped to 120..320; paint reads
    // this value, so the logo only takes its size once resized has run.
    logoWidth = juce::jlimit (120, 320, squareLeft - 372);
}

//==============================================================================
void TopBarComponent::resetAllParameters()
{
    // Plain writes in layout order, so each macro choice writes its group
    // before the group's own defaults land (master.style comes after its group).
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());

    // Defaults are not a listed preset, so the active preset is reset to an empty identity and the
    // box is brought back in line with it.
    processor.setActivePreset ({});
    showActivePreset();
}

juce::PopupMenu TopBarComponent::createMainMenu()
{
    // Menu actions run after the menu closes, when this bar may already be gone, so each lambda
    // checks the SafePointer before it calls back.
    const SafePointer<TopBarComponent> safeThis (this);
    juce::PopupMenu menu;

    // The item is greyed out unless a standalone holder exists, so inside a host it cannot be
    // chosen.
    menu.addItem ("Audio / MIDI Settings...", findStandaloneHolder (processor) != nullptr, false, [safeThis]
                  {
        if (safeThis != nullptr)
            safeThis->openAudioSettings(); });
    menu.addSeparator();
    menu.addItem ("Re-launch Tour", [safeThis]
                  {
        if (safeThis != nullptr)
            safeThis->relaunchTour(); });
    menu.addItem ("About Orvane!", [safeThis]
                  {
        if (safeThis != nullptr)
            safeThis->openAboutPage(); });

    return menu;
}

void TopBarComponent::showMainMenu()
{
    // showMenuAsync returns at once; the menu then lives on its own, placed against the settings
    // button.
    createMainMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&settingsButton));
}

void TopBarComponent::openAudioSettings()
{
    // Does nothing when no standalone holder exists.
    if (auto* holder = findStandaloneHolder (processor))
        holder->showAudioSettingsDialog();
}

void TopBarComponent::relaunchTour()
{
    // Only the remembered state is cleared; the tour is not started here, which is why the message
    // asks the user to reopen the window.
    forgetTourSeen();

    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon,
                                            "Tour Reset",
                                            "Reopen the plugin window to start the tour again.");
}

void TopBarComponent::openAboutPage()
{
    // A constant address only: on Linux the browser is started through the shell.
    juce::URL (aboutPageAddress).launchInDefaultBrowser();
}

//==============================================================================
int TopBarComponent::getFirstUserPresetId()
{
    return processor.getNumPrograms() + userPresetIdOffset;
}

void TopBarComponent::refreshPresetList()
{
    // Clearing the box drops the selection, so the position remembered for an unnamed preset no
    // longer means anything and is reset as well.
    presetBox.clear (juce::dontSendNotification);
    unnamedStepIndex = -1;
    presetBox.addSectionHeading ("FACTORY");

    const auto numPrograms = processor.getNumPrograms();

    // Programs with empty names are left out, but the ID stays program + 1 whatever is skipped.
    for (int i = 0; i < numPrograms; ++i)
        if (const auto name = processor.getProgramName (i); name.isNotEmpty())
            presetBox.addItem (name, i + 1);

    // Kept beside the box: a user ID minus the first user ID indexes this list, so the list and
    // the box must always be refreshed together.
    listedUserFiles = getUserPresetFiles();

    // With no user files, neither the separator nor the USER heading is added.
    if (listedUserFiles.isEmpty())
        return;

    presetBox.addSeparator();
    presetBox.addSectionHeading ("USER");

    for (int j = 0; j < listedUserFiles.size(); ++j)
        if (const auto name = listedUserPresetName (j); name.isNotEmpty())
            presetBox.addItem (name, getFirstUserPresetId() + j);
}

juce::String TopBarComponent::listedUserPresetName (int j) const
{
    // The caller keeps j inside listedUserFiles.
    return listedUserFiles.getReference (j).getFileNameWithoutExtension();
}

juce::Array<juce::File> TopBarComponent::getUserPresetFiles() const
{
    const auto folder = OrvaneProcessor::getUserPresetFolder();

    // An empty path would list the filesystem root.
    if (folder == juce::File() || ! folder.isDirectory())
        return {};

    // Every platform matches the ending without regard to case.
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*");
    files.removeIf ([] (const juce::File& file)
                    { return ! file.hasFileExtension ("xml"); });

    // A preset is listed by the name before its ending: a file called only ".xml" has none.
    files.removeIf ([] (const juce::File& file)
                    { return file.getFileName().upToLastOccurrenceOf (".", false, false).isEmpty(); });

    // A FIFO would block the message thread when read, a link to a device might never end.
    files.removeIf ([] (const juce::File& file)
                    { return ! PresetFiles::isRegularFile (file); });

    // Sorted by whole file name ignoring case, so the listing order, and with it the user IDs, do
    // not depend on the order the filesystem returns; names that differ only in case keep no set
    // order.
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
               { return presetNameComparator (a, b) < 0; });
    return files;
}

int TopBarComponent::presetNameComparator (const juce::File& first, const juce::File& second)
{
    // A three-way result whose sign alone matters to the sort above.
    return first.getFileName().compareIgnoreCase (second.getFileName());
}

void TopBarComponent::loadSelectedPreset()
{
    // Both are read before anything changes the box: showActivePreset below moves the selection,
    // and the refused index must be the one the user picked.
    const auto id = presetBox.getSelectedId();
    const auto chosenIndex = presetBox.getSelectedItemIndex();

    // ID 0 means no selection, and nothing loads.
    if (id <= 0)
        return;

    // IDs up to the program count are factory programs: ID 3 loads program 2.
    if (id <= processor.getNumPrograms())
    {
        processor.setCurrentProgram (id - 1);
        return;
    }

    // With 12 programs, ID 113 gives index 1, the second listed file.
    const auto index = id - getFirstUserPresetId();

    // The file this entry showed, even when the folder has changed since.
    const auto result = juce::isPositiveAndBelow (index, listedUserFiles.size())
                            ? processor.loadPresetFile (listedUserFiles.getReference (index))
                            : PresetFiles::LoadResult::unreadable;

    // Only a successful load changes the active preset: it takes the listed name, and -1 as the
    // program, which showActivePreset does not treat as a factory program.
    if (result == PresetFiles::LoadResult::loaded)
    {
        processor.setActivePreset ({ listedUserPresetName (index), -1 });
        showActivePreset();
        return;
    }

    // Nothing was loaded: the box goes back to what still plays, and says why; "<" and ">"
    // step on from the refused entry rather than onto it again.
    showActivePreset();
    // This must follow showActivePreset, which resets refusedStepIndex to -1.
    refusedStepIndex = chosenIndex;

    // An index outside the list means the entry named no listed file, and nothing is reported
    // then.
    if (juce::isPositiveAndBelow (index, listedUserFiles.size()))
        reportRefusedPreset (listedUserFiles.getReference (index), result);
}

void TopBarComponent::showActivePreset()
{
    // Any resync ends a refusal, so stepping goes back to following the box.
    refusedStepIndex = -1;
    // Recording the serial lets followActivePreset skip all work until the processor changes the
    // active preset again.
    shownPresetSerial = processor.getActivePresetSerial();
    const auto active = processor.getActivePreset();

    // A factory program takes precedence over any name.
    if (juce::isPositiveAndBelow (active.program, processor.getNumPrograms()))
    {
        presetBox.setSelectedId (active.program + 1, juce::dontSendNotification);
        return;
    }

    if (active.name.isEmpty())
    {
        showNoPresetName();
        return;
    }

    // The name exactly, else as a saved state spells it (without what XML cannot hold).
    for (auto spelling : { +[] (const juce::String& name)
                           { return name; },
                           &OutsideXml::withoutCharactersXmlCannotHold })
    {
        // The exact spelling is tried across the whole list before the XML-safe one, so an exact
        // match is never passed over for an earlier file that matches only once cleaned.
        for (int j = 0; j < listedUserFiles.size(); ++j)
        {
            if (spelling (listedUserPresetName (j)) == active.name)
            {
                presetBox.setSelectedId (getFirstUserPresetId() + j, juce::dontSendNotification);
                return;
            }
        }
    }

    // A user preset that is not in this folder (a project from another machine): its name
    // is shown all the same.
    showNoPresetName();
    // The selection is cleared first, which records the step position; the name is then shown as
    // plain text with no item selected.
    presetBox.setText (active.name, juce::dontSendNotification);
}

void TopBarComponent::followActivePreset()
{
    // Does nothing while the serial equals the one last shown.
    if (processor.getActivePresetSerial() != shownPresetSerial)
        showActivePreset();
}

juce::String TopBarComponent::describeRefusedPreset (const juce::File& file, PresetFiles::LoadResult result)
{
    // There is no default branch: notAPreset and loaded leave the switch and take the generic
    // reason below.
    const auto reason = [result]
    {
        switch (result)
        {
            case PresetFiles::LoadResult::tooLarge:
                return "it is larger than 1 MB";
            case PresetFiles::LoadResult::notARegularFile:
                return "it is not a regular file";
            case PresetFiles::LoadResult::unreadable:
                return "it cannot be read";
            case PresetFiles::LoadResult::notAPreset:
            case PresetFiles::LoadResult::loaded:
                break;
        }

        return "it is not an Orvane! preset";
    }();

    // For a file "Pad.xml" that is too large, this gives: The preset "Pad.xml" could not be
    // loaded: it is larger than 1 MB. The current sound was kept.
    return "The preset \"" + file.getFileName() + "\" could not be loaded: " + reason + ".\nThe current sound was kept.";
}

void TopBarComponent::reportRefusedPreset (const juce::File& file, PresetFiles::LoadResult result)
{
    // The alert has no callback, so nothing refers back to this bar once it is shown.
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::WarningIcon)
                                      .withTitle ("Preset Not Loaded")
                                      .withMessage (describeRefusedPreset (file, result))
                                      .withButton ("OK"),
                                  nullptr);
}

void TopBarComponent::showNoPresetName()
{
    // The step position is read before the selection is cleared, because afterwards the box
    // reports no selected item.
    unnamedStepIndex = getStepIndex();
    presetBox.setSelectedId (0, juce::dontSendNotification);
}

int TopBarComponent::getStepIndex() const
{
    // The order is the refused entry, then the box's current item, then the position remembered
    // when the name was cleared; -1 when none of these is known.
    if (refusedStepIndex >= 0)
        return refusedStepIndex;

    const auto selected = presetBox.getSelectedItemIndex();
    return selected >= 0 ? selected : unnamedStepIndex;
}

void TopBarComponent::selectPreviousPreset()
{
    const auto index = getStepIndex();

    // At the first item, or with index -1, nothing happens; the change is sent asynchronously, so
    // loading runs after this click has returned.
    if (index > 0)
        presetBox.setSelectedItemIndex (index - 1, juce::sendNotificationAsync);
}

void TopBarComponent::selectNextPreset()
{
    const auto index = getStepIndex();

    // Index -1 steps to item 0 when the box has any items; at the last item nothing happens.
    if (index < presetBox.getNumItems() - 1)
        presetBox.setSelectedItemIndex (index + 1, juce::sendNotificationAsync);
}

std::unique_ptr<juce::FileChooser> TopBarComponent::makeSavePresetChooser (const juce::File& initialFile)
{
    // The arguments are the title, the starting file, the pattern, and true to use the platform's
    // native dialog.
    return std::make_unique<juce::FileChooser> ("Save preset as...", initialFile, "*.xml", true);
}

void TopBarComponent::doSavePreset()
{
    // Without a preset folder the dialog starts where it likes, never at the root.
    const auto folder = OrvaneProcessor::getUserPresetFolder();
    // The chooser is kept as a member because launchAsync needs it alive until its callback runs.
    saveChooser = makeSavePresetChooser (folder == juce::File() ? juce::File() : folder.getChildFile ("MyPreset.xml"));

    const SafePointer<TopBarComponent> safeThis (this);
    // warnAboutOverwriting only covers the name as typed; savePresetAs checks again when it has to
    // add the ending.
    saveChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting,
                              [safeThis] (const juce::FileChooser& chooser)
                              {
                                  if (safeThis != nullptr)
                                      safeThis->presetSaved (chooser);
                              });
}

void TopBarComponent::presetSaved (const juce::FileChooser& chooser)
{
    const auto chosen = chooser.getResult();

    // A cancelled dialog gives an empty File, and nothing is written.
    if (chosen != juce::File())
        savePresetAs (chosen);
}

juce::File TopBarComponent::presetFileFor (const juce::File& chosenFile)
{
    // Both "Pad" and "Pad.txt" become "Pad.xml"; a name already ending in .xml in any case is kept
    // as it is.
    return chosenFile.hasFileExtension ("xml") ? chosenFile : chosenFile.withFileExtension (".xml");
}

void TopBarComponent::savePresetAs (const juce::File& chosenFile)
{
    const auto target = presetFileFor (chosenFile);

    // When the ending was added, the file actually written may already exist without the dialog
    // having warned, so the user is asked here; otherwise the file is written straight away.
    if (target != chosenFile && target.exists())
        askToReplacePreset (target);
    else
        writePresetFile (target);
}

void TopBarComponent::askToReplacePreset (const juce::File& target)
{
    const SafePointer<TopBarComponent> safeThis (this);

    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::WarningIcon)
                                      .withTitle ("Replace Preset?")
                                      .withMessage ("A preset named \"" + target.getFileName()
                                                    + "\" already exists in this folder. Do you want to replace it?")
                                      .withButton ("Replace")
                                      .withButton ("Cancel"),
                                  [safeThis, target] (int result)
                                  {
                                      // Replace is the first button and returns 1; Cancel, or
                                      // closing the alert, writes nothing.
                                      if (result == 1 && safeThis != nullptr)
                                          safeThis->writePresetFile (target);
                                  });
}

void TopBarComponent::reportFailedSave (const juce::File& target)
{
    // The dialog has closed by now: without this the preset would be lost without a word.
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::WarningIcon)
                                      .withTitle ("Preset Not Saved")
                                      .withMessage ("The preset \"" + target.getFileName() + "\" could not be saved in \""
                                                    + target.getParentDirectory().getFullPathName()
                                                    + "\".\nCheck that the folder exists and can be written to.")
                                      .withButton ("OK"),
                                  nullptr);
}

void TopBarComponent::writePresetFile (const juce::File& target)
{
    // The file's base name becomes the preset's name, so "Pad.xml" saves as Pad.
    if (! processor.savePresetToFile (target, target.getFileNameWithoutExtension()))
    {
        reportFailedSave (target);
        return;
    }

    // The list is refreshed first so that the new file has an ID before it is looked up below.
    refreshPresetList();

    // Show the new preset without loading it again: what plays is now that preset. A file
    // saved elsewhere is not in the list and leaves nothing shown.
    HostState::PresetIdentity saved;

    for (int j = 0; j < listedUserFiles.size(); ++j)
    {
        // Matched by full path ignoring case; the name is taken from the list so that it is
        // spelled exactly as showActivePreset looks for it.
        if (listedUserFiles.getReference (j).getFullPathName().equalsIgnoreCase (target.getFullPathName()))
        {
            saved.name = listedUserPresetName (j);
            break;
        }
    }

    processor.setActivePreset (saved);
    showActivePreset();
}

//==============================================================================
void TopBarComponent::drawRandomiserIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour)
{
    // The colour argument is ignored: the icon keeps its own colours and is drawn centred, never
    // enlarged, in the area cut to whole-pixel coordinates.
    const auto& icon = randomiserIcon();

    if (! icon.isValid())
        return;

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (icon, area.toType<int>().toFloat(), juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
}

void TopBarComponent::drawMenuIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    // The bars are 70% of the width and 10% of the height, spaced 22% of the height apart: a 20 ×
    // 20 area gives 14 × 2 bars centred at y 5.6, 10 and 14.4.
    const auto barWidth = area.getWidth() * 0.7f;
    const auto barHeight = area.getHeight() * 0.1f;
    const auto centreY = area.getY() + area.getHeight() * 0.5f;
    const auto left = area.getX() + area.getWidth() * 0.5f - barWidth * 0.5f;

    g.setColour (colour);

    for (const auto offset : { -0.22f, 0.0f, 0.22f })
        g.fillRoundedRectangle (left, centreY + offset * area.getHeight() - barHeight * 0.5f, barWidth, barHeight, barHeight * 0.5f);
}

void TopBarComponent::drawThemeIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    // The diameter is 84% of the area's shorter side: 16.8 px in a 20 × 24 area.
    const auto diameter = juce::jmin (area.getWidth(), area.getHeight()) * 0.42f * 2.0f;
    const auto circle = juce::Rectangle<float> (diameter, diameter).withCentre (area.getCentre());

    g.setColour (colour);
    g.drawEllipse (circle, 1.4f);

    // The right half filled: half sun, half moon.
    juce::Path half;
    // JUCE measures these angles clockwise from twelve o'clock, so 0 to pi covers the right half,
    // and an inner proportion of 0 gives a solid wedge.
    half.addPieSegment (circle, 0.0f, juce::MathConstants<float>::pi, 0.0f);
    g.fillPath (half);
}
