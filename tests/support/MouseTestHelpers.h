#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvane::test
{
/** A mouse event on a component as the framework would deliver it, for calling
    the component's handlers directly without a window. */
inline juce::MouseEvent mouseEventAt (juce::Component& component,
                                      juce::Point<float> position,
                                      juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier,
                                      juce::Point<float> mouseDownPosition = {},
                                      int numberOfClicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             modifiers,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &component,
             &component,
             now,
             mouseDownPosition,
             now,
             numberOfClicks,
             position != mouseDownPosition };
}

/** A vertical wheel movement; one notch of an X11 wheel is 50/256. */
inline juce::MouseWheelDetails wheelDelta (float deltaY)
{
    juce::MouseWheelDetails wheel;
    wheel.deltaX = 0.0f;
    wheel.deltaY = deltaY;
    wheel.isReversed = false;
    wheel.isSmooth = false;
    wheel.isInertial = false;
    return wheel;
}
} // namespace orvane::test
