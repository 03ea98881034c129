#pragma once

#include <array>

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
} // namespace FactoryPresets
