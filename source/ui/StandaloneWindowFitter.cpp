#include "StandaloneWindowFitter.h"

// The standalone window's header needs the audio utilities declared first.
#include <juce_audio_utils/juce_audio_utils.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace
{
/** The frame that the system's window manager draws around the window, if any. */
juce::BorderSize<int> systemFrameOf (juce::Component& window)
{
    if (auto* peer = window.getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            return *frame;

    return {};
}

/** Where the user left the window when the application last closed, as the
    top-left of the window with any system frame; none on a first start, when
    the framework centres the window. The framework stores the position of the
    window's own area, inside the frame. */
std::optional<juce::Point<int>> restoredPositionOf (juce::Component& window)
{
    // The framework's marker for a position it has not stored.
    constexpr int notStored = -100;

    if (auto* standalone = dynamic_cast<juce::StandaloneFilterWindow*> (&window))
        if (auto* holder = standalone->getPluginHolder())
            if (auto* settings = holder->settings.get())
            {
                const auto x = settings->getIntValue ("windowX", notStored);
                const auto y = settings->getIntValue ("windowY", notStored);

                if (x != notStored && y != notStored)
                {
                    const auto frame = systemFrameOf (window);
                    return juce::Point<int> (x - frame.getLeft(), y - frame.getTop());
                }
            }

    return std::nullopt;
}
} // namespace

StandaloneWindowFitter::StandaloneWindowFitter (juce::AudioProcessorEditor& editorToFit, SizeRule sizeForRoom)
    : editor (editorToFit)
    , sizeRule (sizeForRoom)
{
    editor.addComponentListener (this);
}

StandaloneWindowFitter::~StandaloneWindowFitter()
{
    watch (nullptr);
    editor.removeComponentListener (this);
}

StandaloneWindowFitter::Placement StandaloneWindowFitter::place (juce::Rectangle<int> editorSize,
                                                                 juce::BorderSize<int> decorations,
                                                                 juce::Rectangle<int> userArea,
                                                                 std::optional<juce::Point<int>> topLeft,
                                                                 SizeRule sizeForRoom)
{
    const auto fits = [&] (juce::Rectangle<int> size)
    {
        return size.getWidth() + decorations.getLeftAndRight() <= userArea.getWidth()
               && size.getHeight() + decorations.getTopAndBottom() <= userArea.getHeight();
    };

    auto size = editorSize.withZeroOrigin();

    if (! fits (size))
    {
        const juce::Rectangle<int> room (userArea.getX(),
                                         userArea.getY(),
                                         juce::jmax (0, userArea.getWidth() - decorations.getLeftAndRight()),
                                         juce::jmax (0, userArea.getHeight() - decorations.getTopAndBottom()));
        size = sizeForRoom (room).withZeroOrigin();
    }

    const auto width = size.getWidth() + decorations.getLeftAndRight();
    const auto height = size.getHeight() + decorations.getTopAndBottom();

    // Centred the way the framework centres a first window.
    const auto wanted = topLeft.value_or (juce::Point<int> (userArea.getCentreX() - width / 2, userArea.getCentreY() - height / 2));

    const auto x = juce::jlimit (userArea.getX(), juce::jmax (userArea.getX(), userArea.getRight() - width), wanted.x);
    const auto y = juce::jlimit (userArea.getY(), juce::jmax (userArea.getY(), userArea.getBottom() - height), wanted.y);

    return { size, { x, y, width, height } };
}

void StandaloneWindowFitter::fitInto (juce::Rectangle<int> userArea)
{
    auto* window = findStandaloneWindow();

    if (window == nullptr)
        return;

    const auto frame = systemFrameOf (*window);
    const auto topLeft = window->isVisible() ? std::optional<juce::Point<int>> (frame.addedTo (window->getBounds()).getTopLeft())
                                             : restoredPositionOf (*window);
    fit (*window, userArea, topLeft);
}

juce::Component* StandaloneWindowFitter::findStandaloneWindow() const
{
    auto* topLevel = editor.getTopLevelComponent();
    return dynamic_cast<juce::StandaloneFilterWindow*> (topLevel) != nullptr ? topLevel : nullptr;
}

void StandaloneWindowFitter::watch (juce::Component* window)
{
    if (watchedWindow.getComponent() == window)
        return;

    if (watchedWindow != nullptr)
        watchedWindow->removeComponentListener (this);

    watchedWindow = window;

    if (window != nullptr)
        window->addComponentListener (this);
}

void StandaloneWindowFitter::componentParentHierarchyChanged (juce::Component&)
{
    if (fitted)
        return;

    auto* window = findStandaloneWindow();
    watch (window);

    // A new editor in a window already on the screen (a reset to the default
    // state): fit once the window has taken the new editor's size.
    if (window != nullptr && window->isVisible() && ! fitPending)
    {
        fitPending = true;
        juce::MessageManager::callAsync ([fitter = juce::WeakReference<StandaloneWindowFitter> (this)]
                                         {
            if (fitter != nullptr)
                fitter->fitShownWindow(); });
    }
}

void StandaloneWindowFitter::componentVisibilityChanged (juce::Component& component)
{
    // Sent before the system shows the window, so it appears at its final size and place.
    if (&component == watchedWindow.getComponent() && component.isVisible() && ! fitted)
        fitFirstShowing();
}

void StandaloneWindowFitter::componentBeingDeleted (juce::Component& component)
{
    if (&component == watchedWindow.getComponent())
        watch (nullptr);
}

void StandaloneWindowFitter::fitFirstShowing()
{
    auto* window = findStandaloneWindow();

    if (window == nullptr)
        return;

    fitted = true;
    watch (nullptr);

    // The display the framework placed the window on: the one holding the
    // restored position, else the main display that it centres the window on.
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto restored = restoredPositionOf (*window);
    const auto* display = restored.has_value() ? displays.getDisplayForRect (window->getBounds().withPosition (*restored))
                                               : displays.getPrimaryDisplay();

    if (display != nullptr)
        fit (*window, display->userArea, restored);
}

void StandaloneWindowFitter::fitShownWindow()
{
    fitPending = false;
    auto* window = findStandaloneWindow();

    if (fitted || window == nullptr || ! window->isVisible())
        return;

    fitted = true;
    watch (nullptr);

    const auto outer = systemFrameOf (*window).addedTo (window->getBounds());

    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (outer))
        fit (*window, display->userArea, outer.getTopLeft());
}

void StandaloneWindowFitter::fit (juce::Component& window, juce::Rectangle<int> userArea, std::optional<juce::Point<int>> topLeft)
{
    // What the window adds around the editor, measured as it stands: title bar,
    // borders, the input-muted notice and any frame of the system's own.
    const auto frame = systemFrameOf (window);
    const auto editorArea = window.getLocalArea (&editor, editor.getLocalBounds());
    const juce::BorderSize<int> decorations (editorArea.getY() + frame.getTop(),
                                             editorArea.getX() + frame.getLeft(),
                                             window.getHeight() - editorArea.getBottom() + frame.getBottom(),
                                             window.getWidth() - editorArea.getRight() + frame.getRight());

    const auto placement = place (editor.getLocalBounds(), decorations, userArea, topLeft, sizeRule);

    // The window follows the editor's size through the framework's own content component.
    if (placement.editorSize.getWidth() != editor.getWidth() || placement.editorSize.getHeight() != editor.getHeight())
        editor.setSize (placement.editorSize.getWidth(), placement.editorSize.getHeight());

    window.setTopLeftPosition (placement.windowBounds.getTopLeft() + juce::Point<int> (frame.getLeft(), frame.getTop()));
}
