#pragma once

#include "ui/VellComboBox.h"
#include "ui/VellKnob.h"
#include "ui/VellSwitch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orvane::test
{
/** The first component under root (depth first, root excluded) of type T that
    matches; with recursive false only root's own children are searched. */
template <typename T>
T* findComponent (juce::Component& root, const std::function<bool (T&)>& matches, bool recursive = true)
{
    for (auto* child : root.getChildren())
    {
        if (auto* candidate = dynamic_cast<T*> (child); candidate != nullptr && matches (*candidate))
            return candidate;

        if (recursive)
            if (auto* found = findComponent<T> (*child, matches, true))
                return found;
    }

    return nullptr;
}

template <typename T>
T* findComponent (juce::Component& root, bool recursive = true)
{
    return findComponent<T> (
        root,
        [] (T&)
        { return true; },
        recursive);
}

inline VellKnob* findKnob (juce::Component& root, const juce::String& caption)
{
    return findComponent<VellKnob> (root, [&] (VellKnob& knob)
                                    { return knob.caption.getText() == caption; });
}

inline VellSwitch* findSwitch (juce::Component& root, const juce::String& text)
{
    return findComponent<VellSwitch> (root, [&] (VellSwitch& button)
                                      { return button.getButtonText() == text; });
}

inline VellComboBox* findBox (juce::Component& root, const juce::String& name)
{
    return findComponent<VellComboBox> (root, [&] (VellComboBox& box)
                                        { return box.getName() == name; });
}

/** A label that is a direct child of root (knob captions and combo box texts are not). */
inline juce::Label* findOwnLabel (juce::Component& root, const juce::String& text)
{
    return findComponent<juce::Label> (
        root,
        [&] (juce::Label& label)
        { return label.getText() == text; },
        false);
}
} // namespace orvane::test
