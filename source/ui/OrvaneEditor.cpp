/*
 * Builds and runs the plug-in window. The constructor wires every panel to the processor's
 * parameter state, sets the size rules and starts two timers: one feeds the meters, the scope and
 * the sphere field from the processor's atomics, and the other starts the tour once. resized()
 * takes all bounds from the static computeLayout, so the layout can be computed for any size
 * without a window. paint() caches the background in an image keyed by size, scale and theme. A
 * theme change re-colours the whole child tree through applyTheme.
 */
#include "OrvaneEditor.h"

#include "ThemeState.h"
#include "TourFlag.h"
#include "TourSteps.h"
#include "VellspacePainter.h"
#include "engine/OrvaneProcessor.h"
#include "engine/ParameterIds.h"

#include <OrvaneBinaryData.h>

#include <cmath>

namespace
{
constexpr int topBarHeight = 76;
constexpr int gapBelowTopBar = 4;
constexpr int footerHeight = 38;
constexpr int panelGap = 5;
// About 30 ticks per second for the meters and the scope.
constexpr int meterFeedIntervalMs = 33;
constexpr int tourDelayMs = 700;

juce::String makeFooterText()
{
    return juce::String (juce::CharPointer_UTF8 ("TOLVIK LABS  \xc2\xa9  ")) + juce::String (OrvaneEditor::copyrightYear);
}

/** Labels coloured with any accent of either theme keep the accent role; all others are plain text. */
bool isAccentColour (juce::Colour colour)
{
    // Both palettes are built on every call and compared for exact equality, alpha included, so a
    // label keeps the accent role after any number of theme switches.
    for (const auto& palette : { makeDarkPalette(), makeLightPalette() })
        if (colour == palette.accent || colour == palette.accentBlue || colour == palette.accentCyan)
            return true;

    return false;
}

/** Dim captions (the knobs', the readout, the footer) stay dim in the new theme; alpha does not count. */
bool isDimTextColour (juce::Colour colour)
{
    // Forcing alpha to 255 lets the footer's textDim at alpha 217 still count as dim.
    const auto opaque = colour.withAlpha (static_cast<juce::uint8> (255));

    for (const auto& palette : { makeDarkPalette(), makeLightPalette() })
        if (opaque == palette.textDim)
            return true;

    return false;
}

juce::Colour textColourForRole (juce::Colour current, const ThemePalette& palette)
{
    // Accent is tested first, so a colour that matched both an accent and textDim would become the
    // accent.
    if (isAccentColour (current))
        return palette.accent;

    return isDimTextColour (current) ? palette.textDim : palette.text;
}

// Walks the tree depth first. Labels keep their role; buttons and combo boxes take fixed palette
// roles; other components are left as they are, but their children are still visited.
void recolourTree (juce::Component& component, const ThemePalette& palette)
{
    if (auto* label = dynamic_cast<juce::Label*> (&component))
    {
        const auto current = label->findColour (juce::Label::textColourId);
        label->setColour (juce::Label::textColourId, textColourForRole (current, palette));
    }
    else if (auto* button = dynamic_cast<juce::TextButton*> (&component))
    {
        button->setColour (juce::TextButton::textColourOnId, palette.text);
        button->setColour (juce::TextButton::textColourOffId, palette.text);
    }
    else if (auto* box = dynamic_cast<juce::ComboBox*> (&component))
    {
        box->setColour (juce::ComboBox::textColourId, palette.text);
        box->setColour (juce::ComboBox::backgroundColourId, palette.control);
        box->setColour (juce::ComboBox::outlineColourId, palette.outline);
        box->setColour (juce::ComboBox::arrowColourId, palette.textDim);
    }

    for (auto* child : component.getChildren())
        recolourTree (*child, palette);
}

/** A new editor does not yet know the display it will show on: the main display
    stands for it. With no display at all, the default size stands. */
juce::Rectangle<int> userAreaForNewEditor()
{
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return display->userArea;

    // Falls back to the default size, which initialEditorSize accepts as it is.
    return { OrvaneEditor::defaultWidth, OrvaneEditor::defaultHeight };
}

/** The areas the tour frames: the bounds that the layout gives those children. */
TourLayout tourLayoutOf (const OrvaneEditor::Layout& layout)
{
    // Frames the same fields that buildTourSteps reads from live bounds; the dual voice, motion
    // and dynamics panels are not framed.
    TourLayout tour;
    tour.topBar = layout.topBar;
    tour.filterPanel = layout.filterPanel;
    tour.harmonyPanel = layout.harmonyPanel;
    tour.sphereField = layout.vellspace;
    tour.mixPanel = layout.mixPanel;
    tour.eqPanel = layout.eqPanel;
    tour.outputPanel = layout.outputPanel;
    tour.delayPanel = layout.delayPanel;
    tour.masterPanel = layout.masterPanel;
    return tour;
}
} // namespace

// The processor hands out its editor; defined here so the engine stays free of UI code.
juce::AudioProcessorEditor* OrvaneProcessor::createEditor()
{
    // Returns a raw pointer; the caller owns the editor.
    return new OrvaneEditor (*this);
}

OrvaneEditor::OrvaneEditor (OrvaneProcessor& processorToUse)
    : juce::AudioProcessorEditor (processorToUse)
    , processorRef (processorToUse)
    , topBar (processorToUse, processorToUse.apvts)
    , filterPanel (processorToUse.apvts)
    , harmonyPanel (processorToUse.apvts)
    , vellspace (processorToUse.apvts)
    , mixPanel (processorToUse.apvts)
    , eqPanel (processorToUse.apvts)
    , outputPanel (processorToUse.apvts)
    , delayPanel (processorToUse.apvts)
    , dualVoicePanel (processorToUse.apvts)
    , motionPanel (processorToUse.apvts)
    , dynamicsPanel (processorToUse.apvts)
    , masterPanel (processorToUse.apvts)
{
    // Set before the children are added so that they pick up this look and feel; the destructor
    // clears it before the member dies.
    setLookAndFeel (&customLookAndFeel);

    // The background covers every pixel, so nothing behind the editor needs painting.
    setOpaque (true);

    // On a 1920 × 1040 user area the default 1400 × 920 fits and is used as it is.
    const auto firstSize = initialEditorSize (userAreaForNewEditor());
    setSize (firstSize.getWidth(), firstSize.getHeight());
    setResizable (true, true);
    setResizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    // The ratio 1400 / 920, about 1.522, holds for every user resize.
    getConstrainer()->setFixedAspectRatio (static_cast<double> (defaultWidth) / static_cast<double> (defaultHeight));

    // The top bar is a member, so it cannot call back into a destroyed editor.
    topBar.onToggleTheme = [this]
    { toggleTheme(); };

    // The theme outlives every editor: its callback must never reach a closed one.
    const juce::Component::SafePointer<OrvaneEditor> safeThis (this);
    // There is one callback slot, so a newer editor replaces this one's; the destructor clears the
    // slot.
    currentTheme().onThemeChanged = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->applyTheme();
    };

    // Children added later sit above earlier ones; the tour overlay, added last, covers everything
    // when shown.
    for (auto* child : std::initializer_list<juce::Component*> { &topBar, &filterPanel, &harmonyPanel, &vellspace, &mixPanel, &eqPanel, &outputPanel, &delayPanel, &dualVoicePanel, &motionPanel, &dynamicsPanel, &masterPanel })
        addAndMakeVisible (child);

    spaceLabel.setText ("SPACE", juce::dontSendNotification);
    spaceLabel.setFont (juce::Font (10.0f, juce::Font::bold));
    spaceLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (spaceLabel);

    // If the data cannot be decoded, the image is invalid and paintBackground draws no logo.
    makerLogo = juce::ImageCache::getFromMemory (BinaryData::tolvik_logo_png, BinaryData::tolvik_logo_pngSize);
    makerLogoDark = juce::ImageCache::getFromMemory (BinaryData::tolvik_logo_dark_png, BinaryData::tolvik_logo_dark_pngSize);

    footerLabel.setText (makeFooterText(), juce::dontSendNotification);
    footerLabel.setFont (juce::Font (13.0f, juce::Font::bold));
    footerLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (footerLabel);

    // Hidden until buildTourSteps starts it.
    addChildComponent (tourOverlay);

    // The parameter's atomic is read directly on each tick; it is null if the id is unknown, which
    // timerCallback checks.
    motionEnabled = processorRef.apvts.getRawParameterValue (ParamID::id (ParamID::motionEnabled));

    // Both timers start last, once every child they touch exists.
    tourDelay.startTimer (tourDelayMs);
    startTimer (meterFeedIntervalMs);
}

OrvaneEditor::~OrvaneEditor()
{
    // The timers stop first so that no callback runs while members are being destroyed.
    tourDelay.stopTimer();
    stopTimer();
    setLookAndFeel (nullptr);
    currentTheme().onThemeChanged = nullptr;
}

juce::Rectangle<int> OrvaneEditor::initialEditorSize (juce::Rectangle<int> userArea)
{
    const auto availableWidth = juce::jmax (0, userArea.getWidth());
    const auto availableHeight = juce::jmax (0, userArea.getHeight());

    if (defaultWidth <= availableWidth && defaultHeight <= availableHeight)
        return { defaultWidth, defaultHeight };

    // The tallest size whose width, rounded as the editor's constrainer rounds
    // it, still fits: the constrainer then keeps that size as it is.
    const auto ratio = static_cast<double> (defaultWidth) / static_cast<double> (defaultHeight);
    // For a 1280 × 800 area: 1280 / 1.522 floors to 841, the height is min(800, 841) = 800 and the
    // width rounds to 1217. For 1000 × 700 the result is 1000 × 657, which is below the minimum,
    // so 1050 × 690 is returned even though it exceeds the area.
    auto height = juce::jmin (availableHeight, static_cast<int> (std::floor (availableWidth / ratio)));
    auto width = juce::roundToInt (height * ratio);

    // Steps down only if rounding pushed the width past the area.
    while (width > availableWidth && height > 0)
    {
        --height;
        width = juce::roundToInt (height * ratio);
    }

    if (width < minimumWidth || height < minimumHeight)
        return { minimumWidth, minimumHeight };

    return { width, height };
}

void OrvaneEditor::fitStandaloneWindow (juce::Rectangle<int> userArea)
{
    windowFitter.fitInto (userArea);
}

OrvaneEditor::Layout OrvaneEditor::computeLayout (int width, int height)
{
    Layout layout;
    // Negative sizes are clamped to zero, so every rectangle below stays non-negative.
    juce::Rectangle<int> area (0, 0, juce::jmax (0, width), juce::jmax (0, height));

    layout.tourOverlay = area;
    layout.topBar = area.removeFromTop (topBarHeight);
    area.removeFromTop (gapBelowTopBar);

    const auto footer = area.removeFromBottom (footerHeight);
    // The label is a fixed 268 px that ends 12 px from the right edge; at width 1400 it starts at
    // x = 1120.
    layout.footerLabel = { width - 280, footer.getY(), 268, footer.getHeight() };

    const auto mainHeight = area.getHeight();
    const auto contentWidth = juce::jmax (width - 10, 0);
    // At 1400 × 920 the main height is 920 − 76 − 4 − 38 = 802, and the top row gets 62% of it,
    // 497 px.
    const auto topRowHeight = juce::jlimit (0, mainHeight, static_cast<int> (static_cast<float> (mainHeight) * 0.62f));

    auto topRow = juce::Rectangle<int> (5, area.getY(), contentWidth, topRowHeight);
    // Each column leaves a 5 px gap after it, so the remaining width shrinks by the column plus
    // the gap.
    const auto takeColumn = [&topRow] (int columnWidth)
    {
        auto column = topRow.removeFromLeft (columnWidth);
        topRow.removeFromLeft (panelGap);
        return column;
    };

    layout.filterPanel = takeColumn (155);
    layout.harmonyPanel = takeColumn (155);
    // The sphere column absorbs all the extra width. At any width of at least 790 it gets width −
    // 790 (610 at 1400), and the output panel is always left 160 px.
    auto sphereColumn = takeColumn (juce::jlimit (0, topRow.getWidth(), width - 790));
    layout.mixPanel = takeColumn (110);
    layout.eqPanel = takeColumn (175);
    layout.outputPanel = topRow;

    // The caption takes 16 px at the top of the sphere column, or the whole row if it is shorter.
    layout.spaceLabel = sphereColumn.removeFromTop (juce::jmin (topRowHeight, 16));
    layout.vellspace = sphereColumn;

    const auto bottomTop = area.getY() + topRowHeight + 4;
    // The row starts 4 px below the top row and keeps 4 px free at its foot; at 1400 × 920 it is
    // 802 − 497 − 8 = 297 px tall.
    auto bottomRow = juce::Rectangle<int> (5, bottomTop, contentWidth, juce::jmax (mainHeight - topRowHeight - 8, 0));
    // At 1390 px of content each column is 278 px, and the last takes whatever integer division
    // left over.
    const auto columnWidth = contentWidth / 5;
    const auto takeBottomColumn = [&bottomRow, columnWidth] (bool last)
    {
        auto column = last ? bottomRow : bottomRow.removeFromLeft (columnWidth);
        // Each column is inset 2 px on both sides, giving 4 px between neighbouring panels and 274
        // px panels at the default size.
        return juce::Rectangle<int> (column.getX() + 2, column.getY(), juce::jmax (0, column.getWidth() - 4), column.getHeight());
    };

    layout.delayPanel = takeBottomColumn (false);
    layout.dualVoicePanel = takeBottomColumn (false);
    layout.motionPanel = takeBottomColumn (false);
    layout.dynamicsPanel = takeBottomColumn (false);
    layout.masterPanel = takeBottomColumn (true);

    return layout;
}

void OrvaneEditor::resized()
{
    // The same pure computation serves resized and the tour, so the tour frames always match the
    // panels.
    const auto layout = computeLayout (getWidth(), getHeight());

    topBar.setBounds (layout.topBar);
    filterPanel.setBounds (layout.filterPanel);
    harmonyPanel.setBounds (layout.harmonyPanel);
    spaceLabel.setBounds (layout.spaceLabel);
    vellspace.setBounds (layout.vellspace);
    mixPanel.setBounds (layout.mixPanel);
    eqPanel.setBounds (layout.eqPanel);
    outputPanel.setBounds (layout.outputPanel);
    delayPanel.setBounds (layout.delayPanel);
    dualVoicePanel.setBounds (layout.dualVoicePanel);
    motionPanel.setBounds (layout.motionPanel);
    dynamicsPanel.setBounds (layout.dynamicsPanel);
    masterPanel.setBounds (layout.masterPanel);
    footerLabel.setBounds (layout.footerLabel);
    tourOverlay.setBounds (layout.tourOverlay);

    // A tour under way frames the panels where they are now.
    if (tourOverlay.isVisible())
        tourOverlay.replaceSteps (makeTourSteps (tourLayoutOf (layout)));
}

void OrvaneEditor::paint (juce::Graphics& g)
{
    const auto& theme = currentTheme();
    // On a display scaled by 2, a 1400 × 920 editor caches a 2800 × 1840 image.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // The footer's x is part of the key because the logo is placed relative to the footer label.
    const BackgroundKey key { getWidth(), getHeight(), footerLabel.getX(), scale, theme.isLight != 0, theme.palette };

    // Every tick repaints what lies under the meters and the sphere field; the
    // background under them changes only with the size and the theme.
    if (! backgroundImage.isValid() || ! (key == backgroundKey))
    {
        backgroundKey = key;
        // RGB without alpha because the editor is opaque; the image is not cleared because
        // paintBackground fills every pixel first.
        backgroundImage = juce::Image (juce::Image::RGB,
                                       juce::jmax (1, juce::roundToInt ((float) getWidth() * scale)),
                                       juce::jmax (1, juce::roundToInt ((float) getHeight() * scale)),
                                       false);

        juce::Graphics imageGraphics (backgroundImage);
        imageGraphics.addTransform (juce::AffineTransform::scale (scale));
        paintBackground (imageGraphics);
    }

    // The sphere field covers most of its bounds with opaque paint in every frame.
    if (vellspace.isVisible())
        for (const auto& covered : VellspacePainter::opaqueArea (vellspace.getWidth(), vellspace.getHeight()))
            g.excludeClipRegion (covered + vellspace.getPosition());

    // Kept at the resolution it lands on, so it is copied pixel for pixel. As a fill
    // it is copied rectangle by rectangle of what needs painting, not as one image
    // whose outline the framework would first cut to those rectangles.
    g.setFillType (juce::FillType (backgroundImage, juce::AffineTransform::scale (1.0f / scale)));
    g.fillAll();

    // Set in each paint, so the footer keeps alpha 217 even after recolourTree gives it the opaque
    // textDim.
    footerLabel.setColour (juce::Label::textColourId, theme.palette.textDim.withAlpha (static_cast<juce::uint8> (217)));
}

void OrvaneEditor::paintBackground (juce::Graphics& g) const
{
    const auto& theme = currentTheme();
    const auto& palette = theme.palette;
    const auto width = getWidth();
    const auto height = getHeight();
    const auto centreX = static_cast<float> (width) * 0.5f;

    // The gradient runs from slightly brighter at the top to the plain background at the bottom.
    g.setGradientFill (juce::ColourGradient (palette.background.brighter (0.05f), centreX, 0.0f, palette.background, centreX, static_cast<float> (height), false));
    g.fillAll();

    g.setColour (palette.outline.withAlpha (static_cast<juce::uint8> (15)));

    // A faint 40 px grid at alpha 15.
    for (int y = 0; y < height; y += 40)
        g.fillRect (0, y, width, 1);

    for (int x = 0; x < width; x += 40)
        g.fillRect (x, 0, 1, height);

    const auto footerTop = height - footerHeight;

    // The separator is inset 8 px on each side and is skipped when the window is 16 px wide or
    // less.
    if (width - 8 > 8)
    {
        g.setColour (palette.outline.withAlpha (static_cast<juce::uint8> (89)));
        g.fillRect (8, footerTop, width - 16, 1);
    }

    g.setColour (palette.background.darker (0.18f).withAlpha (static_cast<juce::uint8> (140)));
    g.fillRect (0, footerTop, width, footerHeight);

    // The light theme uses the dark logo only when it loaded; otherwise it falls back to the
    // regular one.
    const auto& logo = (theme.isLight != 0 && makerLogoDark.isValid()) ? makerLogoDark : makerLogo;

    if (logo.isValid())
    {
        const auto logoHeight = 32.0f;
        // The logo is 32 px tall with its width following its aspect, so a 200 × 64 image draws
        // 100 px wide. It ends 8 px left of the footer label, with its top 3 px below the footer's
        // top.
        const auto logoWidth = logoHeight * static_cast<float> (logo.getWidth()) / static_cast<float> (logo.getHeight());
        const juce::Rectangle<float> logoArea (static_cast<float> (footerLabel.getX()) - logoWidth - 8.0f,
                                               static_cast<float> (height - 35),
                                               logoWidth,
                                               logoHeight);

        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (logo, logoArea, juce::RectanglePlacement::centred);
    }
}

bool OrvaneEditor::BackgroundKey::operator== (const BackgroundKey& other) const noexcept
{
    return width == other.width && height == other.height && footerX == other.footerX && scale == other.scale
           && isLight == other.isLight && palette == other.palette;
}

float OrvaneEditor::sanitiseLevel (float level) noexcept
{
    // NaN and infinities read as silence before the clamp, since jlimit cannot order them.
    if (! std::isfinite (level))
        return 0.0f;

    return juce::jlimit (0.0f, LevelMeterComponent::maximumLevel, level);
}

void OrvaneEditor::timerCallback()
{
    // Each atomic is read once per tick, so the meters and the sphere field show the same values.
    const auto inputLeft = sanitiseLevel (processorRef.inputLevelLeft.load());
    const auto inputRight = sanitiseLevel (processorRef.inputLevelRight.load());
    const auto outputLeft = sanitiseLevel (processorRef.outputLevelLeft.load());
    const auto outputRight = sanitiseLevel (processorRef.outputLevelRight.load());

    outputPanel.inputMeter.setLevels (inputLeft, inputRight);
    outputPanel.outputMeter.setLevels (outputLeft, outputRight);

    vellspace.setLevels (inputLeft, outputLeft, outputRight);
    // The threshold 0.5 turns the switch's stored 0 or 1 into a bool.
    const auto motionOn = motionEnabled != nullptr && motionEnabled->load() > 0.5f;
    vellspace.setMotionEnabled (motionOn);

    // Flat as soon as motion is switched off, even while no audio runs.
    motionPanel.getScope().pushSample (motionOn ? processorRef.motionLfoValue.load (std::memory_order_relaxed) : 0.0f);

    // Polled every tick, so the top bar tracks preset changes made elsewhere.
    topBar.followActivePreset();
}

void OrvaneEditor::toggleTheme()
{
    auto& theme = currentTheme();
    // Flips between the two themes and then re-colours this editor directly.
    theme.setLightTheme (theme.isLight != 0 ? 0 : 1);
    applyTheme();
}

void OrvaneEditor::applyTheme()
{
    // The look and feel goes first so that defaults are current before explicit colours are set.
    // The final repaint changes the background key and so rebuilds the cached image.
    customLookAndFeel.applyPaletteColours();
    recolourTree (*this, currentTheme().palette);
    outputPanel.refreshThemeColours();
    repaint();
}

void OrvaneEditor::TourDelay::timerCallback()
{
    // Stopped first, so the tour check runs once.
    stopTimer();
    editor.showTourIfFirstRun();
}

void OrvaneEditor::showTourIfFirstRun()
{
    if (shouldShowTour())
        buildTourSteps();
}

void OrvaneEditor::buildTourSteps()
{
    // Reads the children's current bounds; these equal computeLayout's for this size, so resized's
    // replaceSteps produces matching steps.
    TourLayout layout;
    layout.topBar = topBar.getBounds();
    layout.filterPanel = filterPanel.getBounds();
    layout.harmonyPanel = harmonyPanel.getBounds();
    layout.sphereField = vellspace.getBounds();
    layout.mixPanel = mixPanel.getBounds();
    layout.eqPanel = eqPanel.getBounds();
    layout.outputPanel = outputPanel.getBounds();
    layout.delayPanel = delayPanel.getBounds();
    layout.masterPanel = masterPanel.getBounds();

    tourOverlay.setSteps (makeTourSteps (layout));
    // Covers the whole editor, the same as layout.tourOverlay.
    tourOverlay.setBounds (getLocalBounds());
    tourOverlay.start();
}
