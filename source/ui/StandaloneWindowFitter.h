#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

/** Brings the standalone application's window wholly onto its display.

    The framework's standalone window puts its own title bar and borders around
    the editor and, while the audio input is muted, a notice above it; then it
    centres itself on the main display, or goes back to where the user left it,
    whatever its size. A window larger than the display so hangs off the screen,
    title bar first. The first time the window shows, and when a reset puts a
    new editor into the open window, this measures what the window adds around
    the editor, shrinks the editor at its fixed ratio until the whole window
    fits, and places the window the way the framework places it.

    From then on the size and the place are the user's. A plug-in's window
    belongs to its host: nothing happens there. Message thread only. */
class StandaloneWindowFitter : private juce::ComponentListener
{
public:
    /** The editor's size for the room that the window leaves it on a display. */
    using SizeRule = juce::Rectangle<int> (*) (juce::Rectangle<int> room);

    StandaloneWindowFitter (juce::AudioProcessorEditor& editorToFit, SizeRule sizeForRoom);
    ~StandaloneWindowFitter() override;

    struct Placement
    {
        juce::Rectangle<int> editorSize;
        juce::Rectangle<int> windowBounds;
    };

    /** For a window that adds decorations around an editor of editorSize: the
        editor keeps its size when the whole window fits userArea, else takes
        sizeForRoom of the room left inside it. The window's top-left goes to
        topLeft, or the window is centred when there is none, and then moves as
        little as it must to lie inside the area; one too large for the area keeps
        its top-left corner, and so its title bar, on it. */
    static Placement place (juce::Rectangle<int> editorSize,
                            juce::BorderSize<int> decorations,
                            juce::Rectangle<int> userArea,
                            std::optional<juce::Point<int>> topLeft,
                            SizeRule sizeForRoom);

    /** Fits the standalone window around the editor into userArea now: a window
        not yet shown goes where the user left it or is centred, one on the
        screen keeps its place as far as it can. Does nothing outside the
        standalone application. */
    void fitInto (juce::Rectangle<int> userArea);

private:
    void componentParentHierarchyChanged (juce::Component& component) override;
    void componentVisibilityChanged (juce::Component& component) override;
    void componentBeingDeleted (juce::Component& component) override;

    juce::Component* findStandaloneWindow() const;
    void watch (juce::Component* window);
    void fitFirstShowing();
    void fitShownWindow();
    void fit (juce::Component& window, juce::Rectangle<int> userArea, std::optional<juce::Point<int>> topLeft);

    juce::AudioProcessorEditor& editor;
    SizeRule sizeRule;
    juce::Component::SafePointer<juce::Component> watchedWindow;
    bool fitted = false;
    bool fitPending = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (StandaloneWindowFitter)
    JUCE_DECLARE_NON_COPYABLE (StandaloneWindowFitter)
};
