#pragma once

#include "SphereParticle.h"
#include "SpherePoint.h"
#include "VellspaceBackgroundCache.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <vector>

/** The sphere field: seven spheres whose x, y and z are parameters of the
    signal chain. Drag moves a sphere (Shift for fine moves), the wheel turns
    its depth, a double-click or the right-button menu resets it.

    A 33 ms timer keeps the spheres in step with the parameters (automation,
    presets), fades out spheres whose module is off, lets DRY and CORE glow
    with the levels, emits particles and sways the spheres while motion is on.

    Everything here runs on the message thread. */
class VellspaceComponent : public juce::Component,
                           private juce::Timer
{
public:
    explicit VellspaceComponent (juce::AudioProcessorValueTreeState& parameterState);
    ~VellspaceComponent() override;

    /** Smoothed linear peak levels from the processor, fed by the editor's timer. */
    void setLevels (float inputLeft, float outputLeft, float outputRight);

    /** Whether the motion module is on; while it is, the spheres sway sideways. */
    void setMotionEnabled (bool shouldSway);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    /** One animation step: sync, particles, fades, glow, emission, sway, repaint. */
    void timerCallback() override;

    /** Index of the topmost active sphere within reach of a point, or -1. */
    int hitTestSphere (juce::Point<float> position) const;

    /** Screen centre of a sphere in the field's inner area. */
    juce::Point<float> sphereToScreen (const SpherePoint& sphere) const;

    /** Copies the parameters into the spheres and the module switches into their activity. */
    void syncFromParameters();

    /** Adds particles bursting from a point; the list is capped. */
    void spawnParticles (juce::Point<float> position, int count);

    /** The right-button menu of a sphere. */
    juce::PopupMenu createSphereMenu() const;

    /** Acts on a choice of the sphere menu: 1 Mute, 2 Solo, 3 Reset to Default. */
    void handleSphereMenuResult (int sphereIndex, int result);

    /** The answer handler that the sphere menu is shown with; safe to call after
        the field is gone. */
    std::function<void (int)> makeSphereMenuCallback (int sphereIndex);

    const std::vector<SpherePoint>& getSpheres() const noexcept { return spheres; }
    const std::vector<SphereParticle>& getParticles() const noexcept { return particles; }
    int getSelectedIndex() const noexcept { return selectedIndex; }
    float getTime() const noexcept { return time; }

    static constexpr int maxParticles = 200;
    static constexpr int particlesKeptWhenFull = 150;

private:
    enum Axis
    {
        axisX,
        axisY,
        axisZ
    };

    /** The parameters behind one sphere, looked up once; any may be missing. */
    struct SphereParameters
    {
        std::array<juce::RangedAudioParameter*, 3> axes {};
        std::array<std::atomic<float>*, 3> rawAxes {};
        std::atomic<float>* moduleEnabled = nullptr;
    };

    static std::vector<SpherePoint> buildSpheres();
    std::vector<SphereParameters> findSphereParameters() const;
    std::atomic<float>* rawParameter (int index) const;
    float readRaw (std::atomic<float>* parameter) const noexcept;

    juce::Rectangle<float> innerArea() const noexcept;
    juce::Point<float> dragPositionAt (juce::Point<float> mouse, juce::Rectangle<float> area) const noexcept;
    void showSphereMenu (int sphereIndex);
    void writeSphereToParameters (int sphereIndex);
    void writeAxis (int sphereIndex, Axis axis, float value);
    void resetSphereToDefaults (int sphereIndex);
    void updateParticles();
    void updateFadesAndGlow();
    void emitShimmerParticles();
    void swaySpheres();

    juce::AudioProcessorValueTreeState& parameters;
    std::vector<SpherePoint> spheres;
    int selectedIndex = -1;
    juce::Point<float> dragStartMouse;
    juce::Point<float> dragStartPosition;
    juce::Point<float> lastDragMouse;
    bool dragIsFine = false;
    std::vector<float> orbitPhase;
    float levelIn = 0.0f;
    float levelOutLeft = 0.0f;
    float levelOutRight = 0.0f;
    std::vector<SphereParticle> particles;
    float spawnAccumulator = 0.0f;
    bool motionEnabled = false;
    float time = 0.0f;

    const std::vector<SphereParameters> sphereParameters;
    std::atomic<float>* const shimmerAmount;
    std::atomic<float>* const orbitSpeed;
    std::atomic<float>* const motionAmount;
    std::atomic<float>* const coreX;
    std::atomic<float>* const coreY;
    std::atomic<float>* const coreZ;
    std::atomic<float>* const delayFeedback;

    VellspaceBackgroundCache backgroundCache;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VellspaceComponent)
};
