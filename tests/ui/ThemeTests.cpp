/*
 * Checks the process-wide theme state returned by currentTheme(). It must start dark, and
 * setLightTheme must swap the palette to exactly the light or dark table and call onThemeChanged
 * on every call. spacePalette must stay on the dark table whichever theme is chosen. Every test
 * shares one state, so the fixture's TearDown puts dark back and clears the callback after each
 * test.
 */
#include "ui/ThemeState.h"

#include <gtest/gtest.h>

namespace
{
struct ThemeStateTest : testing::Test
{
    // The callback is cleared before the palette is reapplied, because the lambdas that tests
    // install capture test-body locals by reference, and those locals no longer exist here.
    void TearDown() override
    {
        auto& theme = currentTheme();
        theme.onThemeChanged = nullptr;
        // Writes the flag directly and reapplies the palette, so the next test starts on the dark
        // table with no callback involved.
        theme.isLight = 0;
        theme.applySelectedPalette();
    }
};
} // namespace

TEST_F (ThemeStateTest, ProcessStartsDark)
{
    EXPECT_EQ (currentTheme().isLight, 0);
    EXPECT_EQ (currentTheme().palette, makeDarkPalette());
    EXPECT_EQ (currentTheme().palette.background, juce::Colour (0xff070a10));
}

TEST_F (ThemeStateTest, SwitchingSelectsTheLightTableAndBackExactly)
{
    auto& theme = currentTheme();
    theme.setLightTheme (1);
    EXPECT_EQ (theme.palette, makeLightPalette());
    EXPECT_EQ (theme.palette.accent, juce::Colour (0xff6e4bff));

    // Toggles the way a theme button would: the flag is 1 here, so this passes 0 and the palette
    // must be the dark table again, member for member.
    theme.setLightTheme (theme.isLight == 0 ? 1 : 0);
    EXPECT_EQ (theme.isLight, 0);
    EXPECT_EQ (theme.palette, makeDarkPalette());
}

TEST_F (ThemeStateTest, AnyNonZeroFlagMeansLight)
{
    // 7 is not a valid on/off value, but the test expects any non-zero flag to select the light
    // table just as 1 does.
    currentTheme().setLightTheme (7);
    EXPECT_EQ (currentTheme().palette, makeLightPalette());
}

TEST_F (ThemeStateTest, CallbackRunsOnEverySwitchEvenWithoutChange)
{
    auto& theme = currentTheme();
    int calls = 0;
    theme.onThemeChanged = [&]
    { ++calls; };

    // Passing 0 while the theme is already dark still counts as a switch: calls becomes 1 and the
    // palette stays dark.
    theme.setLightTheme (0);
    EXPECT_EQ (calls, 1);
    EXPECT_EQ (theme.palette, makeDarkPalette());

    theme.setLightTheme (1);
    EXPECT_EQ (calls, 2);
}

TEST_F (ThemeStateTest, ClearedCallbackIsNotCalled)
{
    auto& theme = currentTheme();
    int calls = 0;
    theme.onThemeChanged = [&]
    { ++calls; };
    theme.onThemeChanged = nullptr;

    theme.setLightTheme (1);
    EXPECT_EQ (calls, 0);
    EXPECT_EQ (theme.isLight, 1);
}

TEST_F (ThemeStateTest, SpacePaletteStaysDarkInBothThemes)
{
    const auto& space = spacePalette();
    EXPECT_EQ (space, makeDarkPalette());

    currentTheme().setLightTheme (1);
    EXPECT_EQ (spacePalette(), makeDarkPalette());
    // The address taken before the switch matches the one after it, so spacePalette hands back one
    // object rather than a fresh table per call.
    EXPECT_EQ (&spacePalette(), &space);
}

TEST (ThemePaletteTest, GlowEqualsAccentInBothPalettes)
{
    EXPECT_EQ (makeDarkPalette().accentGlow, makeDarkPalette().accent);
    EXPECT_EQ (makeLightPalette().accentGlow, makeLightPalette().accent);
}

TEST (ThemePaletteTest, TablesHoldTheThemeColours)
{
    struct Case
    {
        // A pointer to member, so one loop can read the same field from both tables.
        juce::Colour ThemePalette::*entry;
        juce::uint32 dark, light;
    };

    const Case cases[] = {
        { &ThemePalette::background, 0xff070a10, 0xffe4e7ec },
        { &ThemePalette::panel, 0xff101521, 0xffedeff3 },
        { &ThemePalette::panelAlt, 0xff151b29, 0xfff6f7fa },
        { &ThemePalette::control, 0xff0c1019, 0xffdde1e7 },
        { &ThemePalette::controlRaised, 0xff242a38, 0xfff8fafd },
        { &ThemePalette::text, 0xfff5f7ff, 0xff2a2f3a },
        { &ThemePalette::textDim, 0xff9ba3b7, 0xff6b7280 },
        { &ThemePalette::outline, 0xff263044, 0xffcbd0d8 },
        { &ThemePalette::accent, 0xffd82cff, 0xff6e4bff },
        { &ThemePalette::accentBlue, 0xff2d7dff, 0xff3c8cff },
        { &ThemePalette::accentCyan, 0xff00e7ff, 0xff1fb6e0 },
        { &ThemePalette::hot, 0xffea37ff, 0xffe85a9c },
        { &ThemePalette::peak, 0xffff4bea, 0xffd92872 },
    };

    const auto dark = makeDarkPalette();
    const auto light = makeLightPalette();

    for (const auto& c : cases)
    {
        // getARGB compares packed 32-bit values, so a mismatch prints as two numbers instead of
        // two colour objects.
        EXPECT_EQ ((dark.*c.entry).getARGB(), c.dark);
        EXPECT_EQ ((light.*c.entry).getARGB(), c.light);
    }
}
