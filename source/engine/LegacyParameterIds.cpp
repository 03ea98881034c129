/*
 * Maps each parameter id of an older state format, with its stored document value, onto a current
 * parameter. Each record gives the old id, the new id, a kind and, for ranges, the bounds. A
 * caller finds a record by old id, and then convertLegacyValue turns the document value into a
 * plain value by its kind and hands it to setParameterValue. That step snaps it to a legal value
 * and sets it as one host gesture. Two old ids, "space.diffusion" and "space.shimmer_pan", lead to
 * the same new id, so whichever is converted later sets it.
 */
#include "LegacyParameterIds.h"

namespace
{
// Bounds are read only for the range kind; for every other kind the 0 and 1 in a record go unused.
constexpr std::array<LegacyParameterId, numLegacyParameterIds> table { {
    { "input.gain", "input.gain", LegacyValueKind::range, -24.0f, 24.0f },
    { "output.gain", "output.gain", LegacyValueKind::range, -24.0f, 24.0f },
    { "output.limiter_on", "output.limiter", LegacyValueKind::toggle, 0.0f, 1.0f },
    { "harmony.enabled", "harmony.enabled", LegacyValueKind::toggle, 0.0f, 1.0f },
    { "dual.enabled", "dual.enabled", LegacyValueKind::toggle, 0.0f, 1.0f },
    { "delay.enabled", "delay.enabled", LegacyValueKind::toggle, 0.0f, 1.0f },
    { "space.enabled", "space.enabled", LegacyValueKind::toggle, 0.0f, 1.0f },
    { "eq.enabled", "eq.enabled", LegacyValueKind::toggle, 0.0f, 1.0f },
    { "dynamics.enabled", "dynamics.enabled", LegacyValueKind::toggle, 0.0f, 1.0f },
    { "motion.enabled", "motion.enabled", LegacyValueKind::toggle, 0.0f, 1.0f },
    { "master.enabled", "master.enabled", LegacyValueKind::toggle, 0.0f, 1.0f },
    { "space.size", "space.size", LegacyValueKind::raw, 0.0f, 1.0f },
    { "space.diffusion", "space.diffusion", LegacyValueKind::raw, 0.0f, 1.0f },
    { "space.modDepth", "space.modDepth", LegacyValueKind::raw, 0.0f, 1.0f },
    { "delay.width", "delay.width", LegacyValueKind::raw, 0.0f, 1.0f },
    { "delay.reverse", "delay.reverse", LegacyValueKind::toggle, 0.0f, 1.0f },
    { "delay.sync", "delay.sync", LegacyValueKind::toggle, 0.0f, 1.0f },
    { "delay.division", "delay.division", LegacyValueKind::choice, 0.0f, 1.0f },
    { "motion.sync", "motion.sync", LegacyValueKind::toggle, 0.0f, 1.0f },
    { "motion.target", "motion.target", LegacyValueKind::choice, 0.0f, 1.0f },
    { "motion.shape", "motion.shape", LegacyValueKind::raw, 0.0f, 1.0f },
    { "harmony.formant", "harmony.formant", LegacyValueKind::raw, 0.0f, 1.0f },
    { "dual.humanize", "dual.humanize", LegacyValueKind::raw, 0.0f, 1.0f },
    { "filter.type", "filter.type", LegacyValueKind::choice, 0.0f, 1.0f },
    { "filter.cutoff", "filter.cutoff", LegacyValueKind::cutoff, 0.0f, 1.0f },
    { "filter.resonance", "filter.resonance", LegacyValueKind::range, 0.1f, 18.0f },
    { "filter.drive", "filter.drive", LegacyValueKind::raw, 0.0f, 1.0f },
    { "filter.env", "filter.envAmount", LegacyValueKind::range, -1.0f, 1.0f },
    { "filter.series", "filter.series", LegacyValueKind::toggle, 0.0f, 1.0f },
    { "harmony.key", "harmony.key", LegacyValueKind::choice, 0.0f, 1.0f },
    { "harmony.scale", "harmony.scale", LegacyValueKind::choice, 0.0f, 1.0f },
    { "harmony.voiceA.interval", "harmony.voiceA.interval", LegacyValueKind::choice, 0.0f, 1.0f },
    { "harmony.voiceB.interval", "harmony.voiceB.interval", LegacyValueKind::choice, 0.0f, 1.0f },
    { "harmony.voiceA.level", "harmony.voiceA.level", LegacyValueKind::raw, 0.0f, 1.0f },
    { "harmony.voiceB.level", "harmony.voiceB.level", LegacyValueKind::raw, 0.0f, 1.0f },
    { "harmony.spread", "harmony.spread", LegacyValueKind::raw, 0.0f, 1.0f },
    { "harmony.humanize", "harmony.humanize", LegacyValueKind::raw, 0.0f, 1.0f },
    { "dual.detune", "dual.detune", LegacyValueKind::range, 0.0f, 50.0f },
    { "dual.width", "dual.width", LegacyValueKind::raw, 0.0f, 1.0f },
    { "dual.drift", "dual.drift", LegacyValueKind::raw, 0.0f, 1.0f },
    { "dual.delay", "dual.delayMs", LegacyValueKind::range, 0.0f, 30.0f },
    { "delay.mode", "delay.mode", LegacyValueKind::choice, 0.0f, 1.0f },
    { "delay.time", "delay.time", LegacyValueKind::range, 20.0f, 2000.0f },
    { "delay.feedback", "delay.feedback", LegacyValueKind::range, 0.0f, 0.95f },
    { "delay.tone", "delay.tone", LegacyValueKind::raw, 0.0f, 1.0f },
    { "delay.duck", "delay.ducking", LegacyValueKind::raw, 0.0f, 1.0f },
    { "delay.ping_pong", "delay.pingPong", LegacyValueKind::toggle, 0.0f, 1.0f },
    { "space.decay_time", "space.decay", LegacyValueKind::range, 0.5f, 12.0f },
    { "space.freeze", "space.freeze", LegacyValueKind::toggle, 0.0f, 1.0f },
    { "space.shimmer_height", "space.shimmer", LegacyValueKind::raw, 0.0f, 1.0f },
    { "space.shimmer_pan", "space.diffusion", LegacyValueKind::raw, 0.0f, 1.0f },
    { "mix.wet", "mix.wet", LegacyValueKind::raw, 0.0f, 1.0f },
    { "mix.dry", "mix.dry", LegacyValueKind::raw, 0.0f, 1.0f },
    { "mix.harmony", "mix.harmony", LegacyValueKind::raw, 0.0f, 1.0f },
    { "mix.space", "mix.space", LegacyValueKind::raw, 0.0f, 1.0f },
    { "mix.kill_dry", "mix.killDry", LegacyValueKind::toggle, 0.0f, 1.0f },
    { "eq.low", "eq.lowGain", LegacyValueKind::range, -12.0f, 12.0f },
    { "eq.mid", "eq.midGain", LegacyValueKind::range, -12.0f, 12.0f },
    { "eq.high", "eq.highGain", LegacyValueKind::range, -12.0f, 12.0f },
    { "eq.presence", "eq.presenceGain", LegacyValueKind::range, -12.0f, 12.0f },
    { "dynamics.threshold", "dynamics.compThreshold", LegacyValueKind::range, -60.0f, 0.0f },
    { "dynamics.ratio", "dynamics.ratio", LegacyValueKind::range, 1.0f, 20.0f },
    { "dynamics.attack", "dynamics.attack", LegacyValueKind::range, 0.1f, 200.0f },
    { "dynamics.release", "dynamics.release", LegacyValueKind::range, 10.0f, 1000.0f },
    { "dynamics.makeup", "dynamics.makeup", LegacyValueKind::range, 0.0f, 24.0f },
    { "master.style", "master.style", LegacyValueKind::choice, 0.0f, 1.0f },
    { "master.saturate", "master.saturate", LegacyValueKind::raw, 0.0f, 1.0f },
    { "master.width", "master.width", LegacyValueKind::raw, 0.0f, 1.0f },
    { "motion.type", "motion.type", LegacyValueKind::choice, 0.0f, 1.0f },
    { "motion.rate", "motion.rate", LegacyValueKind::range, 0.01f, 10.0f },
    { "motion.depth", "motion.depth", LegacyValueKind::raw, 0.0f, 1.0f },
    { "vellspace.dry.x", "vellspace.dry.x", LegacyValueKind::raw, 0.0f, 1.0f },
    { "vellspace.dry.y", "vellspace.dry.y", LegacyValueKind::raw, 0.0f, 1.0f },
    { "vellspace.dry.z", "vellspace.dry.z", LegacyValueKind::raw, 0.0f, 1.0f },
    { "vellspace.voiceA.x", "vellspace.voiceA.x", LegacyValueKind::raw, 0.0f, 1.0f },
    { "vellspace.voiceA.y", "vellspace.voiceA.y", LegacyValueKind::raw, 0.0f, 1.0f },
    { "vellspace.voiceA.z", "vellspace.voiceA.z", LegacyValueKind::raw, 0.0f, 1.0f },
    { "vellspace.voiceB.x", "vellspace.voiceB.x", LegacyValueKind::raw, 0.0f, 1.0f },
    { "vellspace.voiceB.y", "vellspace.voiceB.y", LegacyValueKind::raw, 0.0f, 1.0f },
    { "vellspace.voiceB.z", "vellspace.voiceB.z", LegacyValueKind::raw, 0.0f, 1.0f },
    { "vellspace.dual.x", "vellspace.dual.x", LegacyValueKind::raw, 0.0f, 1.0f },
    { "vellspace.dual.y", "vellspace.dual.y", LegacyValueKind::raw, 0.0f, 1.0f },
    { "vellspace.dual.z", "vellspace.dual.z", LegacyValueKind::raw, 0.0f, 1.0f },
    { "vellspace.delay.x", "vellspace.delay.x", LegacyValueKind::raw, 0.0f, 1.0f },
    { "vellspace.delay.y", "vellspace.delay.y", LegacyValueKind::raw, 0.0f, 1.0f },
    { "vellspace.delay.z", "vellspace.delay.z", LegacyValueKind::raw, 0.0f, 1.0f },
    { "vellspace.shimmer.x", "vellspace.shimmer.x", LegacyValueKind::raw, 0.0f, 1.0f },
    { "vellspace.shimmer.y", "vellspace.shimmer.y", LegacyValueKind::raw, 0.0f, 1.0f },
    { "vellspace.shimmer.z", "vellspace.shimmer.z", LegacyValueKind::raw, 0.0f, 1.0f },
    { "vellspace.core.x", "vellspace.core.x", LegacyValueKind::raw, 0.0f, 1.0f },
    { "vellspace.core.y", "vellspace.core.y", LegacyValueKind::raw, 0.0f, 1.0f },
    { "vellspace.core.z", "vellspace.core.z", LegacyValueKind::raw, 0.0f, 1.0f },
} };
} // namespace

// The whole table, in its fixed order, for callers that walk every record.
const std::array<LegacyParameterId, numLegacyParameterIds>& legacyParameterIds() noexcept
{
    return table;
}

// Linear search with exact, case-sensitive comparison; the first matching record wins, and the
// pointer refers into static data, so it stays valid for the program's life.
const LegacyParameterId* findLegacyParameterId (const juce::String& oldId) noexcept
{
    for (const auto& record : table)
        if (oldId == record.oldId)
            return &record;

    return nullptr;
}

// Turns a stored document value into the current parameter's plain value according to the record's
// kind.
float legacyPlainValue (const LegacyParameterId& record, float documentValue) noexcept
{
    switch (record.kind)
    {
        // Linear map onto the record's bounds: input.gain at 0.5 gives -24 + 0.5 × 48 = 0 dB, and
        // dynamics.ratio at 0 gives 1.
        case LegacyValueKind::range:
            return record.minimum + documentValue * (record.maximum - record.minimum);
        // Fixed linear cutoff scale from 80 Hz at 0 to 18000 Hz at 1, so 0.5 gives 9040 Hz.
        case LegacyValueKind::cutoff:
            return 80.0f + 17920.0f * documentValue;
        // Only values strictly above 0.5 switch on; exactly 0.5 reads as off.
        case LegacyValueKind::toggle:
            return documentValue > 0.5f ? 1.0f : 0.0f;
        // Raw and choice values already are plain values and pass through unchanged.
        case LegacyValueKind::raw:
        case LegacyValueKind::choice:
            break;
    }

    // Also reached by any kind value outside the listed cases.
    return documentValue;
}

void convertLegacyValue (juce::AudioProcessorValueTreeState& state, const LegacyParameterId& record, float documentValue)
{
    // A new id with no parameter in this state is skipped before any value is worked out.
    if (state.getParameter (record.newId) == nullptr)
        return;

    setParameterValue (state, record, legacyPlainValue (record, documentValue));
}

// Sets a parameter from a plain value; callers that already hold a plain value can use it without
// a conversion by kind.
void setParameterValue (juce::AudioProcessorValueTreeState& state, const LegacyParameterId& record, float plainValue)
{
    auto* parameter = state.getParameter (record.newId);

    // NaN and infinite values are dropped, so the parameter keeps what it has.
    if (parameter == nullptr || ! std::isfinite (plainValue))
        return;

    // On the parameter's nearest legal value: a switch must never hold a value between its steps.
    const auto inRange = juce::jlimit (0.0f, 1.0f, parameter->getNormalisableRange().convertTo0to1 (plainValue));
    // The clamp first pulls an out-of-range value to 0 or 1. The parameter's convertFrom0to1 then
    // snaps it to a legal value, and converting back gives the exact normalised step.
    const auto normalised = parameter->convertTo0to1 (parameter->convertFrom0to1 (inRange));
    // The set is bracketed as one begin/end gesture, so the host sees a complete edit rather than
    // a lone value change.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalised);
    parameter->endChangeGesture();
}
