#include "SoftGlow.h"

void SoftGlow::draw (juce::Graphics& g, const juce::Path& path, juce::Rectangle<int> componentBounds, juce::Colour colour)
{
    if (componentBounds.isEmpty())
        return;

    if (! mask.isValid() || path != maskPath || componentBounds != maskBounds)
    {
        maskPath = path;
        maskBounds = componentBounds;

        // The shadow in white over nothing leaves its coverage as the mask's levels,
        // blurred within the same bounds as over a full repaint of the component.
        mask = juce::Image (juce::Image::SingleChannel, componentBounds.getWidth(), componentBounds.getHeight(), true);
        juce::Graphics maskGraphics (mask);
        maskGraphics.setOrigin (-componentBounds.getPosition());
        juce::DropShadow (juce::Colours::white, radius, {}).drawForPath (maskGraphics, path);
    }

    g.setColour (colour);
    g.drawImageAt (mask, componentBounds.getX(), componentBounds.getY(), true);
}
