/*
 * Holds the process's theme flag and its colours together, rebuilding the colours and notifying
 * the editor on each switch.
 */
#include "ThemeState.h"

void ThemeState::applySelectedPalette()
{
    palette = isLight != 0 ? makeLightPalette() : makeDarkPalette();
}

void ThemeState::setLightTheme (int32_t shouldBeLight)
{
    isLight = shouldBeLight;
    applySelectedPalette();

    if (onThemeChanged)
        onThemeChanged();
}

ThemeState& currentTheme()
{
    static ThemeState state;
    return state;
}
