/*
 * Builds the fixed, ordered list of tour cards. Each card pairs a title and body with the
 * rectangle of the editor part it frames, copied from the TourLayout passed in. The first and last
 * cards carry an empty rectangle, so the overlay centres them with no frame. The rectangles are
 * copies, so a changed editor layout needs a freshly built list, which replaceSteps takes without
 * moving the shown step.
 */
#include "TourSteps.h"

namespace
{
// The smallest rectangle holding both; an empty one gives way to the other.
juce::Rectangle<int> unionOf (juce::Rectangle<int> a, juce::Rectangle<int> b)
{
    if (a.isEmpty())
        return b;

    if (b.isEmpty())
        return a;

    return a.getUnion (b);
}
} // namespace

std::vector<TourStep> makeTourSteps (const TourLayout& layout)
{
    // The overlay shows these cards by index, so their order is the tour's order. Bodies longer
    // than the card's text area are drawn smaller, down to 10 pt, and past that are squeezed and
    // cut.
    return {
        { "Welcome to Orvane!",
          "A quick tour. Orvane is a cinematic effect for any instrument - guitar, vocal, synth, piano, strings, anything with a melody. "
          "Built around 7 interactive Vellspace spheres. Click NEXT (or anywhere outside this card) to continue.",
          {} },
        { "Top Bar - Presets & Randomizer",
          "17 factory presets in three flavours: Daily Drivers (mix-ready, transparent), Character (distinctive personalities), "
          "Atmospheric (cinematic). SAVE keeps your own tweaks. INIT resets everything. The glowing violet VELL button at the centre "
          "is the randomizer - one click for a fresh musical sound. The MENU (right side) has Audio settings and Re-launch Tour.",
          layout.topBar },
        { "Filter",
          "LP / HP / BP / Notch with drive and an envelope follower. Click the ON switch to bypass.",
          layout.filterPanel },
        { "Harmony Engine",
          "Pitch-shifted harmony quantised to your Key + Scale. Two independent voices (A & B) you can pan, level, and detune. "
          "Voice A's sphere also drives formant character. Voice B's sphere controls how much pitch wandering (humanise).",
          layout.harmonyPanel },
        { "Vellspace - the heart of Orvane",
          "Drag any sphere to change a dimension of its sound. X = pan or width. Y = brightness or character. Z = depth or amount. "
          "Each sphere maps to its module - disable Delay or Dual and watch its sphere fade out. The CORE sphere controls global "
          "stereo width and reverb decay.",
          layout.sphereField },
        { "Mix",
          "WET = how much processed signal you hear. DRY = your original sound. KILL DRY removes the dry entirely (good for "
          "atmospheric presets). HARM and SPACE are sub-sends: fine-tune how much harmony and reverb reach the wet bus.",
          layout.mixPanel },
        { "EQ - 4-Band Parametric",
          "Pick a preset (Warm Vell, Bright Lead, Air Lift...) or sculpt your own with Low / Mid / High / Presence.",
          layout.eqPanel },
        { "LEVELS - IN / OUT Meters",
          "Watch your input signal arriving and the processed output leaving. Output gain + a peak limiter live here so the plugin "
          "can't clip your DAW.",
          layout.outputPanel },
        { "Bottom row - your effects toolkit",
          "DELAY (5 modes: stereo, ping-pong, multi-tap, reverse, shimmer-echo - with tempo-sync to host BPM). DUAL VOICE "
          "(analog-style Haas doubler). VELL MOTION (LFO that can sync to host tempo; targets filter / delay feedback / shimmer / "
          "stereo width). DYNAMICS (gate + compressor). MASTER (saturation styles + width).",
          unionOf (layout.delayPanel, layout.masterPanel) },
        { "MIDI Sync - your DAW-locked delays",
          "Several presets ship tempo-synced. Sunrise Lead locks to 1/8 notes. Aurora Lead uses dotted-1/8 (the iconic "
          "sustained-lead feel). Lunar Blues syncs 1/8 for in-the-pocket blues. Change your DAW tempo and the delay follows. "
          "Motion's LFO can also sync (toggle motion.sync) to lock modulation to your BPM x your chosen division.",
          layout.delayPanel },
        { "You're all set!",
          "Click the violet vell button anytime for a new sound. Open MENU (top right) for Audio settings or to re-launch this tour. "
          "Click DONE to start playing.",
          {} },
    };
}
