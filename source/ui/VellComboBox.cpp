/*
 * Builds a combo box whose text sits at the left, vertically centred.
 */
#include "VellComboBox.h"

VellComboBox::VellComboBox (const juce::String& boxName)
    : juce::ComboBox (boxName)
{
    setJustificationType (juce::Justification::centredLeft);
}
