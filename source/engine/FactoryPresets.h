#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <memory>

/** The factory presets that the processor offers as its programs. Plain constant
    data, so the table is usable before any static constructor has run. */
namespace FactoryPresets
{
inline constexpr int count = 17;

inline constexpr std::array<const char*, count> names {
    "001 Vellit Fifths",
    "002 Dual Orbit Lead",
    "003 Angelic Thirds",
    "004 Reverse Vell Delay",
    "005 Infinite Freeze",
    "006 Desert Night Solo",
    "007 Dark Matter Rhythm",
    "008 Shimmer Cathedral",
    "009 Lunar Blues",
    "010 Cosmic Slide",
    "011 Velvet Doubler",
    "012 Neon Phrygian",
    "013 Aurora Lead",
    "014 Sunrise Lead",
    "015 Twilight Solo",
    "016 Eclipse Rhythm",
    "017 Stardust Shimmer",
};

/** The embedded resource holding each program's preset text, in program order. */
inline constexpr std::array<const char*, count> resourceIdentifiers {
    "_001_Vellit_Fifths_xml",
    "_002_Dual_Orbit_Lead_xml",
    "_003_Angelic_Thirds_xml",
    "_004_Reverse_Vell_Delay_xml",
    "_005_Infinite_Freeze_Choir_xml",
    "_006_Desert_Night_Solo_xml",
    "_007_Dark_Matter_Rhythm_xml",
    "_008_Shimmer_Cathedral_xml",
    "_009_Lunar_Blues_xml",
    "_010_Cosmic_Slide_xml",
    "_011_Velvet_Doubler_xml",
    "_012_Neon_Phrygian_xml",
    "_013_Aurora_Lead_xml",
    "_014_Sunrise_Lead_xml",
    "_015_Twilight_Solo_xml",
    "_016_Eclipse_Rhythm_xml",
    "_017_Stardust_Shimmer_xml",
};

/** The parsed preset text of a program, or nullptr for an index outside 0 to count - 1. */
std::unique_ptr<juce::XmlElement> loadFactoryPresetXml (int programIndex);
} // namespace FactoryPresets
