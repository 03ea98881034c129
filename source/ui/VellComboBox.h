#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A combo box with left-aligned text; the look-and-feel draws it. */
class VellComboBox : public juce::ComboBox
{
public:
    explicit VellComboBox (const juce::String& boxName);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VellComboBox)
};
