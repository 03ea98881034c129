/*
 * Builds the processor's parameter layout: ChoiceTexts supplies the option lists, and
 * createParameterLayout registers every parameter with its range, step, skew and default. Four
 * local lambdas each add one parameter kind: float, bool and choice parameters whose string IDs
 * come from id (index), and sphere points that each add three unit-range coordinates. Parameters
 * enter the layout in the order of the add calls. A choice default is an index into its
 * ChoiceTexts list, so inserting or reordering texts changes which option that default names.
 */
#include "OrvaneProcessor.h"
#include "ParameterIds.h"
#include "ParameterLayout.h"

namespace ChoiceTexts
{
// Default index 1, used for Filter Type, names "Low Pass 24dB".
juce::StringArray filterType() { return { "Low Pass 12dB", "Low Pass 24dB", "High Pass", "Band Pass", "Notch", "Comb", "Formant" }; }
juce::StringArray key() { return { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" }; }
juce::StringArray scale() { return { "Major", "Natural Minor", "Harmonic Minor", "Melodic Minor", "Dorian", "Phrygian", "Lydian", "Mixolydian", "Blues", "Chromatic" }; }
// Voice A's default index 5 names "+3", and Voice B's default index 8 names "+7".
juce::StringArray interval() { return { "-12", "-7", "-5", "-3", "Unison", "+3", "+4", "+5", "+7", "+12" }; }
// Default index 1, used for Tracking, names "Smooth".
juce::StringArray trackingMode() { return { "Fast", "Smooth", "Solo", "Chord-Safe" }; }
juce::StringArray eqPreset() { return { "Default", "Warm Vell", "Bright Lead", "Dark Rhythm", "Air Lift", "Tape Soft", "Cinematic Wide" }; }
juce::StringArray delayMode() { return { "Stereo", "Ping Pong", "Multi Tap", "Reverse", "Shimmer Echo" }; }
// Default index 5, used for Delay Div, names "1/4".
juce::StringArray delayDivision() { return { "1/32", "1/16", "1/8", "1/8T", "1/8D", "1/4", "1/4T", "1/4D", "1/2", "1/1" }; }
juce::StringArray motionType() { return { "LFO", "Envelope", "Step", "Random", "Orbit" }; }
// Default index 2, used for Motion Target, names "Delay Feedback".
juce::StringArray motionTarget() { return { "Filter", "Harmony Pan", "Delay Feedback", "Space Depth", "Shimmer", "Width" }; }
// Default index 1, used for Style, names "Soft Tube".
juce::StringArray masterStyle() { return { "Clean", "Soft Tube", "Tape", "Wide Cinema", "Vintage Pedal" }; }
} // namespace ChoiceTexts

juce::AudioProcessorValueTreeState::ParameterLayout OrvaneProcessor::createParameterLayout()
{
    using namespace ParamID;
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    // Every parameter gets ParameterID version hint 0. The interval snaps values to steps. A skew
    // below 1 gives more of the normalised range to low values: JUCE maps a normalised p to min +
    // (max - min) * p^(1/skew).
    auto addFloat = [&layout] (Index index, const juce::String& name, float min, float max, float interval, float skew, float defaultValue)
    {
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id (index), 0 },
                                                                 name,
                                                                 juce::NormalisableRange<float> (min, max, interval, skew),
                                                                 defaultValue,
                                                                 juce::AudioParameterFloatAttributes()));
    };

    auto addBool = [&layout] (Index index, const juce::String& name, bool defaultValue)
    {
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id (index), 0 },
                                                                name,
                                                                defaultValue,
                                                                juce::AudioParameterBoolAttributes()));
    };

    auto addChoice = [&layout] (Index index, const juce::String& name, const juce::StringArray& texts, int defaultIndex)
    {
        layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id (index), 0 },
                                                                  name,
                                                                  texts,
                                                                  defaultIndex,
                                                                  juce::AudioParameterChoiceAttributes()));
    };

    // Each sphere point is three unit-range coordinates named after its prefix.
    auto addVellspacePointParameters = [&layout] (const juce::String& prefix, float x, float y, float z)
    {
        // For prefix "vellspace.dry" the loop adds IDs "vellspace.dry.x", "vellspace.dry.y" and
        // "vellspace.dry.z", named "vellspace.dry X", "vellspace.dry Y" and "vellspace.dry Z".
        const std::array<std::pair<const char*, float>, 3> axes { { { "x", x }, { "y", y }, { "z", z } } };

        for (const auto& [axis, defaultValue] : axes)
        {
            const auto name = prefix + " " + juce::String (axis).toUpperCase();
            // These IDs are built from the prefix text rather than from id (index), so they do not
            // go through the ParamID index.
            layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { prefix + "." + axis, 0 },
                                                                     name,
                                                                     juce::NormalisableRange<float> (0.0f, 1.0f, 0.001f, 1.0f),
                                                                     defaultValue,
                                                                     juce::AudioParameterFloatAttributes()));
        }
    };

    addFloat (ParamID::inputGain, "Input Gain", -24.0f, 24.0f, 0.1f, 1.0f, 0.0f);
    addBool (filterEnabled, "Filter On", true);
    addChoice (filterType, "Filter Type", ChoiceTexts::filterType(), 1);
    // With skew 0.4 the normalised midpoint is 20 + 19980 * 0.5^2.5, about 3552 Hz, so the lower
    // half of the control covers 20 Hz to about 3.5 kHz.
    addFloat (filterCutoff, "Cutoff", 20.0f, 20000.0f, 1.0f, 0.4f, 6000.0f);
    addFloat (filterResonance, "Resonance", 0.1f, 18.0f, 0.01f, 1.0f, 0.7f);
    addFloat (filterDrive, "Drive", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    addFloat (filterEnvAmount, "Env Amount", -1.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    addBool (filterSeries, "Filter Series", false);
    addBool (harmonyEnabled, "Harmony On", true);
    addChoice (harmonyKey, "Key", ChoiceTexts::key(), 0);
    addChoice (harmonyScale, "Scale", ChoiceTexts::scale(), 0);
    // Both voices share the same interval list and differ only in their default index and level.
    addChoice (harmonyVoiceAInterval, "Voice A Interval", ChoiceTexts::interval(), 5);
    addFloat (harmonyVoiceALevel, "Voice A Level", 0.0f, 1.0f, 0.001f, 1.0f, 0.8f);
    addChoice (harmonyVoiceBInterval, "Voice B Interval", ChoiceTexts::interval(), 8);
    addFloat (harmonyVoiceBLevel, "Voice B Level", 0.0f, 1.0f, 0.001f, 1.0f, 0.5f);
    addFloat (harmonySpread, "Spread", 0.0f, 1.0f, 0.001f, 1.0f, 0.6f);
    addFloat (harmonyHumanize, "Humanize", 0.0f, 1.0f, 0.001f, 1.0f, 0.2f);
    addFloat (harmonyFormant, "Formant", 0.0f, 1.0f, 0.001f, 1.0f, 0.5f);
    addChoice (harmonyTrackingMode, "Tracking", ChoiceTexts::trackingMode(), 1);

    // The seven points add 21 parameters. Each coordinate runs from 0 to 1 in steps of 0.001, and
    // every z defaults to 0.5.
    addVellspacePointParameters ("vellspace.dry", 0.5f, 0.15f, 0.5f);
    addVellspacePointParameters ("vellspace.voiceA", 0.22f, 0.55f, 0.5f);
    addVellspacePointParameters ("vellspace.voiceB", 0.78f, 0.55f, 0.5f);
    addVellspacePointParameters ("vellspace.dual", 0.5f, 0.35f, 0.5f);
    addVellspacePointParameters ("vellspace.delay", 0.68f, 0.72f, 0.5f);
    addVellspacePointParameters ("vellspace.shimmer", 0.32f, 0.82f, 0.5f);
    addVellspacePointParameters ("vellspace.core", 0.5f, 0.5f, 0.5f);

    // The Motion Amount default of 0 leaves motion inactive until it is raised.
    addFloat (vellspaceMotionAmount, "Motion Amount", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    addFloat (vellspaceOrbitSpeed, "Orbit Speed", 0.0f, 1.0f, 0.001f, 1.0f, 0.3f);
    // By default Wet is at full and Dry at zero, and Kill Dry is on.
    addFloat (mixWet, "Wet", 0.0f, 1.0f, 0.001f, 1.0f, 1.0f);
    addFloat (mixDry, "Dry", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    addFloat (mixHarmony, "Harmony Mix", 0.0f, 1.0f, 0.001f, 1.0f, 0.8f);
    addFloat (mixSpace, "Space Mix", 0.0f, 1.0f, 0.001f, 1.0f, 0.65f);
    addBool (mixKillDry, "Kill Dry", true);
    addBool (eqEnabled, "EQ On", true);
    addChoice (eqPreset, "EQ Preset", ChoiceTexts::eqPreset(), 0);
    addFloat (eqLowGain, "EQ Low", -12.0f, 12.0f, 0.1f, 1.0f, 0.0f);
    addFloat (eqMidGain, "EQ Mid", -12.0f, 12.0f, 0.1f, 1.0f, 0.0f);
    addFloat (eqHighGain, "EQ High", -12.0f, 12.0f, 0.1f, 1.0f, 0.0f);
    addFloat (eqPresenceGain, "Presence", -12.0f, 12.0f, 0.1f, 1.0f, 0.0f);
    addBool (delayEnabled, "Delay On", true);
    addChoice (delayMode, "Delay Mode", ChoiceTexts::delayMode(), 0);
    // Skew 0.5 puts the normalised midpoint at 20 + 1980 * 0.25 = 515 ms. The 375 ms default sits
    // below that point.
    addFloat (delayTime, "Delay Time", 20.0f, 2000.0f, 1.0f, 0.5f, 375.0f);
    addBool (delaySync, "Delay Sync", false);
    // The division is a separate choice from Delay Time. Which of the two applies follows Delay
    // Sync, which defaults to off.
    addChoice (delayDivision, "Delay Div", ChoiceTexts::delayDivision(), 5);
    // The feedback range stops at 0.95, below unity.
    addFloat (delayFeedback, "Delay Feedback", 0.0f, 0.95f, 0.001f, 1.0f, 0.45f);
    addBool (delayPingPong, "Ping Pong", false);
    addBool (delayReverse, "Reverse Delay", false);
    addFloat (delayDucking, "Delay Ducking", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    addFloat (delayTone, "Delay Tone", 0.0f, 1.0f, 0.001f, 1.0f, 0.5f);
    addFloat (delayWidth, "Delay Width", 0.0f, 1.0f, 0.001f, 1.0f, 0.7f);
    addBool (dualEnabled, "Dual On", true);
    addFloat (dualDetune, "Detune", 0.0f, 50.0f, 0.1f, 1.0f, 8.0f);
    addFloat (dualDrift, "Drift", 0.0f, 1.0f, 0.001f, 1.0f, 0.2f);
    addFloat (dualDelayMs, "Dual Delay", 0.0f, 30.0f, 0.1f, 1.0f, 6.0f);
    addFloat (dualHumanize, "Dual Humanize", 0.0f, 1.0f, 0.001f, 1.0f, 0.2f);
    addFloat (dualWidth, "Dual Width", 0.0f, 1.0f, 0.001f, 1.0f, 0.8f);
    addFloat (dualToneOffset, "Tone Offset", -1.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    addBool (motionEnabled, "Motion On", true);
    addChoice (motionType, "Motion Type", ChoiceTexts::motionType(), 0);
    // With skew 0.5 the normalised midpoint is 0.01 + 9.99 * 0.25, about 2.51, and the default is
    // 1.
    addFloat (motionRate, "Motion Rate", 0.01f, 10.0f, 0.01f, 0.5f, 1.0f);
    addFloat (motionDepth, "Motion Depth", 0.0f, 1.0f, 0.001f, 1.0f, 0.3f);
    addFloat (motionShape, "Motion Shape", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    addChoice (motionTarget, "Motion Target", ChoiceTexts::motionTarget(), 2);
    addBool (motionSync, "Motion Sync", false);
    // The gate threshold range reaches down to -80, lower than the compressor threshold's -60.
    addFloat (dynamicsGateThreshold, "Gate", -80.0f, 0.0f, 0.1f, 1.0f, -60.0f);
    addBool (dynamicsEnabled, "Dynamics On", true);
    addFloat (dynamicsCompThreshold, "Threshold", -60.0f, 0.0f, 0.1f, 1.0f, -24.0f);
    addFloat (dynamicsRatio, "Ratio", 1.0f, 20.0f, 0.1f, 1.0f, 2.5f);
    addFloat (dynamicsAttack, "Attack", 0.1f, 200.0f, 0.1f, 1.0f, 10.0f);
    addFloat (dynamicsRelease, "Release", 10.0f, 1000.0f, 1.0f, 1.0f, 120.0f);
    addFloat (dynamicsMakeup, "Makeup", 0.0f, 24.0f, 0.1f, 1.0f, 0.0f);
    addBool (spaceEnabled, "Space On", true);
    // Skew 0.4 puts the normalised midpoint at 0.1 + 19.9 * 0.5^2.5, about 3.62 s, close to the
    // 3.5 s default.
    addFloat (spaceDecay, "Decay", 0.1f, 20.0f, 0.01f, 0.4f, 3.5f);
    addFloat (spaceSize, "Size", 0.0f, 1.0f, 0.001f, 1.0f, 0.72f);
    addFloat (spaceDiffusion, "Diffusion", 0.0f, 1.0f, 0.001f, 1.0f, 0.5f);
    addFloat (spaceShimmer, "Shimmer", 0.0f, 1.0f, 0.001f, 1.0f, 0.45f);
    addBool (spaceFreeze, "Freeze", false);
    addFloat (spaceModDepth, "Space Mod", 0.0f, 1.0f, 0.001f, 1.0f, 0.3f);
    addBool (masterEnabled, "Master On", true);
    addFloat (masterSaturate, "Saturate", 0.0f, 1.0f, 0.001f, 1.0f, 0.4f);
    addFloat (masterGlue, "Glue", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    // Width runs from 0 to 2 with 1 as the default, which places the default at the centre of the
    // range. Out Width below uses the same range.
    addFloat (masterWidth, "Width", 0.0f, 2.0f, 0.001f, 1.0f, 1.0f);
    addFloat (masterDepth, "Depth", 0.0f, 1.0f, 0.001f, 1.0f, 0.5f);
    addChoice (masterStyle, "Style", ChoiceTexts::masterStyle(), 1);
    // The range is asymmetric, from -24 to +12, and the default of -3.2 sits below 0.
    addFloat (ParamID::outputGain, "Output Gain", -24.0f, 12.0f, 0.1f, 1.0f, -3.2f);
    addBool (outputLimiter, "Limiter", false);
    addFloat (outputWidth, "Out Width", 0.0f, 2.0f, 0.001f, 1.0f, 1.0f);
    // Bypass is registered last, as an ordinary bool parameter.
    addBool (bypass, "Bypass", false);

    return layout;
}
