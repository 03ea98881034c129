/*
 * Runs the interactive sphere field. Seven spheres are built from a fixed description table, and
 * each is tied to x, y and z parameters, and optionally to a module switch, looked up once in the
 * constructor. A 30 Hz timer advances time, copies the parameter values back into the spheres,
 * ages particles, fades and glows spheres, emits sparks and applies the sway, then repaints. Drags
 * and wheel moves write straight to the parameters, and the next tick reads back what was written.
 */
#include "VellspaceComponent.h"

#include "ThemePalette.h"
#include "VellspaceGeometry.h"
#include "VellspacePainter.h"
#include "engine/ParameterIds.h"

#include <algorithm>
#include <cmath>

namespace
{
// The timer period and the time it adds per tick; 33 ms is close to 1/30 s, so time runs at about
// the wall clock.
constexpr int tickIntervalMs = 33;
constexpr float tickSeconds = 1.0f / 30.0f;
// hitMargin widens a sphere's target beyond its radius, fineDragFactor scales mouse movement while
// Shift is held, wheelStep is the depth change per unit of wheel delta, and interactionGlow is the
// glow set by a drag or wheel move.
constexpr float hitMargin = 6.0f;
constexpr float fineDragFactor = 0.15f;
constexpr float wheelStep = 0.15f;
constexpr float interactionGlow = 0.8f;
// Positions in sphereDescriptions of the spheres with special roles: DRY glows with the input
// level, SHIMMER emits sparks and CORE glows with the output level.
constexpr int dryIndex = 0;
constexpr int shimmerIndex = 5;
constexpr int coreIndex = 6;

// Caption, colour (ARGB, 0 = the space accent), base radius and module switch of each sphere, in draw order.
struct SphereDescription
{
    const char* caption;
    juce::uint32 colour;
    float radius;
    int moduleEnable; // a ParamID::Index, or -1 for a sphere that is always active
    float x, y, z;    // shown until the first tick reads the parameters
};

// Index i pairs with ParamID::spherePoints[i] and with the x parameter at ParamID::sphereX(i);
// later entries draw above earlier ones and win hit tests.
constexpr std::array<SphereDescription, 7> sphereDescriptions { {
    { "DRY", 0xffaaccff, 7.0f, -1, 0.5f, 0.15f, 0.3f },
    { "VOICE A", 0xffcc44ff, 9.0f, ParamID::harmonyEnabled, 0.3f, 0.55f, 0.4f },
    { "VOICE B", 0xff00ddff, 9.0f, ParamID::harmonyEnabled, 0.7f, 0.55f, 0.4f },
    { "DUAL", 0xffff44cc, 8.0f, ParamID::dualEnabled, 0.5f, 0.35f, 0.5f },
    { "DELAY", 0xff8844ff, 8.0f, ParamID::delayEnabled, 0.6f, 0.6f, 0.4f },
    { "SHIMMER", 0xff88eeff, 9.0f, ParamID::spaceEnabled, 0.5f, 0.8f, 0.7f },
    { "CORE", 0, 12.0f, -1, 0.5f, 0.5f, 0.5f },
} };

static_assert (sphereDescriptions.size() == ParamID::spherePoints.size(), "one description per sphere point");

// Relies on each sphere's x, y and z parameters being consecutive in ParamID's index order, so
// adding the axis (0, 1 or 2) to the x index gives the y or z index.
ParamID::Index axisParameter (int sphereIndex, int axis) noexcept
{
    return static_cast<ParamID::Index> (ParamID::sphereX (sphereIndex) + axis);
}
} // namespace

// Members initialise in header declaration order; sphereParameters is declared after spheres, so
// findSphereParameters sees the built spheres.
VellspaceComponent::VellspaceComponent (juce::AudioProcessorValueTreeState& parameterState)
    : parameters (parameterState)
    , spheres (buildSpheres())
    , orbitPhase (spheres.size(), 0.0f)
    , sphereParameters (findSphereParameters())
    , shimmerAmount (rawParameter (ParamID::spaceShimmer))
    , orbitSpeed (rawParameter (ParamID::vellspaceOrbitSpeed))
    , motionAmount (rawParameter (ParamID::vellspaceMotionAmount))
    , coreX (rawParameter (ParamID::coreX))
    , coreY (rawParameter (ParamID::coreY))
    , coreZ (rawParameter (ParamID::coreZ))
    , delayFeedback (rawParameter (ParamID::delayFeedback))
{
    // Room for a full list plus the largest single emission, so the tick never reallocates.
    particles.reserve ((size_t) maxParticles + 8);

    // Clicks go to the field itself, never to child components.
    setInterceptsMouseClicks (true, false);
    startTimer (tickIntervalMs);
}

VellspaceComponent::~VellspaceComponent()
{
    stopTimer();
}

// A description colour of 0 takes the space palette's accent; the prefix joins "vellspace." with
// the sphere point name, which the painter uses to find the delay sphere.
std::vector<SpherePoint> VellspaceComponent::buildSpheres()
{
    std::vector<SpherePoint> list;
    list.reserve (sphereDescriptions.size());

    for (size_t i = 0; i < sphereDescriptions.size(); ++i)
    {
        const auto& description = sphereDescriptions[i];

        SpherePoint sphere;
        sphere.paramPrefix = juce::String ("vellspace.") + ParamID::spherePoints[i];
        sphere.caption = description.caption;
        sphere.x = description.x;
        sphere.y = description.y;
        sphere.z = description.z;
        sphere.colour = description.colour != 0 ? juce::Colour (description.colour) : spacePalette().accent;
        sphere.radius = description.radius;
        list.push_back (sphere);
    }

    return list;
}

// For each axis, fetches the parameter object, for writing with host notification, and its raw
// atomic value, for reading each tick. A sphere with moduleEnable -1 keeps a null switch and so
// never counts as inactive.
std::vector<VellspaceComponent::SphereParameters> VellspaceComponent::findSphereParameters() const
{
    std::vector<SphereParameters> found (spheres.size());

    for (size_t i = 0; i < found.size(); ++i)
    {
        for (int axis = axisX; axis <= axisZ; ++axis)
        {
            const auto* identifier = ParamID::id (axisParameter ((int) i, axis));
            found[i].axes[(size_t) axis] = parameters.getParameter (identifier);
            found[i].rawAxes[(size_t) axis] = parameters.getRawParameterValue (identifier);
        }

        const auto enable = sphereDescriptions[i].moduleEnable;
        if (enable >= 0)
            found[i].moduleEnabled = rawParameter (enable);
    }

    return found;
}

std::atomic<float>* VellspaceComponent::rawParameter (int index) const
{
    return parameters.getRawParameterValue (ParamID::id (static_cast<ParamID::Index> (index)));
}

float VellspaceComponent::readRaw (std::atomic<float>* parameter) const noexcept
{
    // The layout always holds the parameters read this way; 0 only guards a foreign state.
    jassert (parameter != nullptr);
    return parameter != nullptr ? parameter->load() : 0.0f;
}

//==============================================================================
void VellspaceComponent::setLevels (float inputLeft, float outputLeft, float outputRight)
{
    levelIn = inputLeft;
    levelOutLeft = outputLeft;
    levelOutRight = outputRight;
}

void VellspaceComponent::setMotionEnabled (bool shouldSway)
{
    motionEnabled = shouldSway;
}

juce::Rectangle<float> VellspaceComponent::innerArea() const noexcept
{
    return VellspaceGeometry::innerArea (getWidth(), getHeight());
}

juce::Point<float> VellspaceComponent::sphereToScreen (const SpherePoint& sphere) const
{
    return VellspaceGeometry::sphereToScreen (sphere.x, sphere.y, innerArea());
}

// Walks from the last sphere back so the one drawn on top wins where targets overlap; inactive
// spheres are skipped. E.g. a sphere of radius 9 is hit up to 15 pixels from its centre.
int VellspaceComponent::hitTestSphere (juce::Point<float> position) const
{
    for (auto i = (int) spheres.size(); --i >= 0;)
    {
        const auto& sphere = spheres[(size_t) i];

        // z makes a sphere look larger but does not enlarge its target.
        if (! sphere.inactive && sphereToScreen (sphere).getDistanceFrom (position) < sphere.radius + hitMargin)
            return i;
    }

    return -1;
}

//==============================================================================
void VellspaceComponent::paint (juce::Graphics& g)
{
    // A new painter is built for each paint; the cache outlives it and keeps the backdrop between
    // frames.
    const VellspacePainter::Readings readings { readRaw (coreX), readRaw (coreY), readRaw (coreZ), readRaw (delayFeedback) };
    VellspacePainter (spheres, particles, time, readings, getWidth(), getHeight(), &backgroundCache).paint (g);
}

void VellspaceComponent::resized()
{
}

void VellspaceComponent::mouseDown (const juce::MouseEvent& e)
{
    // Any press clears the previous selection; a press on empty space leaves selectedIndex at -1,
    // so later drags do nothing.
    selectedIndex = hitTestSphere (e.position);

    for (auto& sphere : spheres)
        sphere.selected = false;

    if (selectedIndex >= 0)
    {
        auto& sphere = spheres[(size_t) selectedIndex];
        sphere.selected = true;
        dragStartMouse = e.position;
        dragStartPosition = { sphere.x, sphere.y };
        lastDragMouse = e.position;
        dragIsFine = e.mods.isShiftDown();

        if (e.mods.isRightButtonDown())
            showSphereMenu (selectedIndex);
    }

    repaint();
}

void VellspaceComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (! juce::isPositiveAndBelow (selectedIndex, (int) spheres.size()))
        return;

    // A field without inner area has no scale to map the mouse onto.
    const auto area = innerArea();
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return;

    // Measured from the press, so a slow drag keeps sparkling once it is under way.
    const auto dxn = (e.position.x - e.mouseDownPosition.x) / area.getWidth();
    const auto dyn = (e.position.y - e.mouseDownPosition.y) / area.getHeight();
    if (! std::isfinite (dxn) || ! std::isfinite (dyn))
        return;

    // Shift pressed or released: the drag starts again from the last mouse
    // position and where that left the sphere, so the new factor scales only
    // the movement from there on and the sphere never jumps.
    if (e.mods.isShiftDown() != dragIsFine)
    {
        dragStartPosition = dragPositionAt (lastDragMouse, area);
        dragStartMouse = lastDragMouse;
        dragIsFine = e.mods.isShiftDown();
    }

    auto& sphere = spheres[(size_t) selectedIndex];
    const auto position = dragPositionAt (e.position, area);
    sphere.x = position.x;
    sphere.y = position.y;
    sphere.glow = interactionGlow;
    writeSphereToParameters (selectedIndex);
    lastDragMouse = e.position;

    // Sparkles once the offset from the press exceeds 0.002 of the area in x plus y; e.g. on a
    // 500-pixel-wide area that is one pixel sideways.
    if (std::abs (dxn) + std::abs (dyn) > 0.002f)
        spawnParticles (sphereToScreen (sphere), 1);

    repaint();
}

// Adds the scaled mouse movement since the anchor to the sphere's anchor position and clamps each
// result to 0..1. E.g. with Shift, anchor x 0.5 and a 100-pixel move right on a 400-pixel-wide
// area give 0.5 + 0.15 × 0.25 = 0.5375.
juce::Point<float> VellspaceComponent::dragPositionAt (juce::Point<float> mouse, juce::Rectangle<float> area) const noexcept
{
    // Moving the mouse up raises y.
    const auto factor = dragIsFine ? fineDragFactor : 1.0f;
    return { juce::jlimit (0.0f, 1.0f, dragStartPosition.x + factor * (mouse.x - dragStartMouse.x) / area.getWidth()),
             juce::jlimit (0.0f, 1.0f, dragStartPosition.y - factor * (mouse.y - dragStartMouse.y) / area.getHeight()) };
}

void VellspaceComponent::mouseUp (const juce::MouseEvent&)
{
}

void VellspaceComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto index = hitTestSphere (e.position);
    if (index < 0)
        return;

    auto& sphere = spheres[(size_t) index];
    spawnParticles (sphereToScreen (sphere), 8);
    sphere.glow = 1.0f;

    // The sphere itself moves when the next tick reads the defaults back.
    resetSphereToDefaults (index);
}

void VellspaceComponent::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const auto index = hitTestSphere (e.position);
    // A wheel move away from any sphere, or with a non-finite delta, goes to the base component's
    // handling.
    if (index < 0 || ! std::isfinite (wheel.deltaY))
    {
        Component::mouseWheelMove (e, wheel);
        return;
    }

    auto& sphere = spheres[(size_t) index];
    // E.g. a delta of 0.5 raises z by 0.075, clamped to 0..1.
    sphere.z = juce::jlimit (0.0f, 1.0f, sphere.z + wheel.deltaY * wheelStep);
    sphere.glow = interactionGlow;

    // Only the depth: x may carry the motion sway, which must never become the stored position.
    writeAxis (index, axisZ, sphere.z);
    repaint();
}

//==============================================================================
juce::PopupMenu VellspaceComponent::createSphereMenu() const
{
    // Mute and Solo reach no module, and the next tick undoes a mute: offered, but not active.
    juce::PopupMenu menu;
    menu.addItem (1, "Mute", false);
    menu.addItem (2, "Solo", false);
    menu.addItem (3, "Reset to Default");
    return menu;
}

void VellspaceComponent::showSphereMenu (int sphereIndex)
{
    auto menu = createSphereMenu();
    menu.setLookAndFeel (&getLookAndFeel());

    // The menu closes with the field; an answer still in flight finds no field and does nothing.
    menu.showMenuAsync (juce::PopupMenu::Options().withDeletionCheck (*this), makeSphereMenuCallback (sphereIndex));
}

std::function<void (int)> VellspaceComponent::makeSphereMenuCallback (int sphereIndex)
{
    // The lambda holds a SafePointer, which turns null when the field is deleted, so a late answer
    // is dropped rather than calling a destroyed object.
    return [field = juce::Component::SafePointer<VellspaceComponent> (this), sphereIndex] (int result)
    {
        if (field != nullptr)
            field->handleSphereMenuResult (sphereIndex, result);
    };
}

void VellspaceComponent::handleSphereMenuResult (int sphereIndex, int result)
{
    if (! juce::isPositiveAndBelow (sphereIndex, (int) spheres.size()))
        return;

    auto& sphere = spheres[(size_t) sphereIndex];

    switch (result)
    {
        case 1:
            sphere.inactive = ! sphere.inactive;
            break;
        case 2:
            sphere.soloed = ! sphere.soloed;
            break;
        case 3:
            resetSphereToDefaults (sphereIndex);
            break;
        default:
            break;
    }
}

//==============================================================================
void VellspaceComponent::writeAxis (int sphereIndex, Axis axis, float value)
{
    auto* parameter = sphereParameters[(size_t) sphereIndex].axes[(size_t) axis];

    // Nothing non-finite ever reaches the host or the audio thread.
    if (parameter == nullptr || ! std::isfinite (value))
        return;

    // The plain value is mapped into the parameter's 0..1 range before it is set, and the host is
    // notified.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void VellspaceComponent::writeSphereToParameters (int sphereIndex)
{
    const auto& sphere = spheres[(size_t) sphereIndex];
    writeAxis (sphereIndex, axisX, sphere.x);
    writeAxis (sphereIndex, axisY, sphere.y);
    writeAxis (sphereIndex, axisZ, sphere.z);
}

void VellspaceComponent::resetSphereToDefaults (int sphereIndex)
{
    for (auto* parameter : sphereParameters[(size_t) sphereIndex].axes)
        if (parameter != nullptr)
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
}

void VellspaceComponent::syncFromParameters()
{
    for (size_t i = 0; i < spheres.size(); ++i)
    {
        auto& sphere = spheres[i];
        const auto& source = sphereParameters[i];

        // A sphere follows its parameters only when all three raw values exist; otherwise it keeps
        // its position.
        if (std::all_of (source.rawAxes.begin(), source.rawAxes.end(), [] (auto* raw)
                         { return raw != nullptr; }))
        {
            // A host can push a non-finite value through; the sphere keeps its place then.
            const auto follow = [] (float& coordinate, std::atomic<float>* raw)
            {
                const auto value = raw->load();
                if (std::isfinite (value))
                    coordinate = juce::jlimit (0.0f, 1.0f, value);
            };

            follow (sphere.x, source.rawAxes[axisX]);
            follow (sphere.y, source.rawAxes[axisY]);
            follow (sphere.z, source.rawAxes[axisZ]);
        }

        // Recomputed from the switch alone on every tick; a value of 0.5 or below counts as off,
        // and spheres without a switch are always active.
        sphere.inactive = source.moduleEnabled != nullptr && source.moduleEnabled->load() <= 0.5f;
    }
}

//==============================================================================
void VellspaceComponent::timerCallback()
{
    // Sync comes first, so the parameters overwrite last tick's sway, and sway comes last, so it
    // shows in this frame only.
    time += tickSeconds;
    syncFromParameters();
    updateParticles();
    updateFadesAndGlow();
    emitShimmerParticles();

    if (motionEnabled)
        swaySpheres();

    repaint();
}

// Velocity decays by 3 % a tick, with a constant 0.03 pull toward smaller y, and life drops by
// 0.02, so a particle lasts about 50 ticks; alpha follows 0.8 × life.
void VellspaceComponent::updateParticles()
{
    for (auto& particle : particles)
    {
        particle.x += particle.vx;
        particle.vx *= 0.97f;
        particle.y += particle.vy;
        particle.vy = particle.vy * 0.97f - 0.03f; // drifts upwards
        particle.life -= 0.02f;
        particle.alpha = 0.8f * particle.life;
    }

    particles.erase (std::remove_if (particles.begin(), particles.end(), [] (const SphereParticle& particle)
                                     { return particle.life <= 0.0f; }),
                     particles.end());
}

// Glow decays by 0.05 a tick, so a glow of 1 is gone after 20 ticks. Fade moves 0.1 a tick toward
// 1 for active spheres and 0 for inactive ones, so it takes 10 ticks.
void VellspaceComponent::updateFadesAndGlow()
{
    for (auto& sphere : spheres)
    {
        sphere.glow = juce::jmax (sphere.glow - 0.05f, 0.0f);

        const auto target = sphere.inactive ? 0.0f : 1.0f;
        sphere.fade = sphere.fade < target ? juce::jmin (sphere.fade + 0.1f, target)
                                           : juce::jmax (sphere.fade - 0.1f, target);
    }

    auto& dry = spheres[(size_t) dryIndex];
    // Levels only raise the glow above what the decay left; e.g. an input peak of 0.3 holds DRY's
    // glow at 0.6 or more.
    dry.glow = juce::jmax (dry.glow, 2.0f * levelIn);

    auto& core = spheres[(size_t) coreIndex];
    core.glow = juce::jmax (core.glow, (levelOutLeft + levelOutRight) / 2.0f);
}

void VellspaceComponent::emitShimmerParticles()
{
    const auto shimmer = readRaw (shimmerAmount);
    const auto depth = readRaw (coreZ);

    spawnAccumulator += tickSeconds;

    // The interval in seconds is 1 / ((depth × 0.5 + shimmer) × 8 + 1). E.g. depth 0.5 and shimmer
    // 0.25 give 1 / 5 = 0.2 s, roughly every sixth or seventh tick; with both at 0, about one
    // burst a second.
    if (spawnAccumulator > 1.0f / ((depth * 0.5f + shimmer) * 8.0f + 1.0f))
    {
        spawnAccumulator = 0.0f;

        // The sparks rise from a slightly tighter frame than the drawn sphere.
        const auto& sphere = spheres[(size_t) shimmerIndex];
        const auto sparkArea = VellspaceGeometry::innerArea (getWidth(), getHeight(), 8.0f);
        spawnParticles (VellspaceGeometry::sphereToScreen (sphere.x, sphere.y, sparkArea), 2);
    }
}

// Each sphere's x moves by sin(0.7 i + 0.5 time) × amount × 0.05, so neighbours are out of phase
// and none moves more than 0.05 × amount either side.
void VellspaceComponent::swaySpheres()
{
    const auto speed = readRaw (orbitSpeed);
    const auto amount = readRaw (motionAmount);

    for (size_t i = 0; i < spheres.size(); ++i)
    {
        orbitPhase[i] += speed * 0.03f;

        // An offset from the parameter value: the next sync replaces it, so it never accumulates.
        auto& sphere = spheres[i];
        sphere.x = juce::jlimit (0.0f, 1.0f, sphere.x + std::sin (0.7f * (float) i + 0.5f * time) * amount * 0.05f);
    }
}

void VellspaceComponent::spawnParticles (juce::Point<float> position, int count)
{
    juce::Random random; // seeded from the clock

    for (int n = 0; n < count; ++n)
    {
        const auto angle = random.nextFloat() * juce::MathConstants<float>::twoPi;
        // Speeds from 0.3 to 1.8 pixels per tick and diameters from 1 to 3, with an extra 0.5 of
        // initial velocity toward smaller y.
        const auto speed = random.nextFloat() * 1.5f + 0.3f;
        const auto diameter = random.nextFloat() * 2.0f + 1.0f;
        const auto alpha = random.nextFloat() * 0.5f + 0.5f;

        SphereParticle particle;
        particle.x = position.x;
        particle.y = position.y;
        particle.vx = std::cos (angle) * speed;
        particle.vy = std::sin (angle) * speed - 0.5f;
        particle.life = 1.0f;
        particle.diameter = diameter;
        particle.alpha = alpha;
        particles.push_back (particle);
    }

    // The oldest stay: a long drag cannot grow the list without limit.
    if (particles.size() > (size_t) maxParticles)
        particles.resize ((size_t) particlesKeptWhenFull);
}
