#pragma once

#include "ThemePalette.h"

#include <cstdint>
#include <functional>

/** Which theme the process shows. One object per process, in memory only:
    every process starts dark, and the choice carries over to every editor
    opened later in the same process.

    Message thread only. */
struct ThemeState
{
    /** Called after every switch; installed by the open editor and cleared
        when an editor closes. */
    std::function<void()> onThemeChanged;

    /** 0 = dark, any other value = light. */
    int32_t isLight = 0;

    /** The colours of the selected theme. */
    ThemePalette palette = makeDarkPalette();

    void applySelectedPalette();

    /** Selects a theme and tells the editor, even when the flag is unchanged. */
    void setLightTheme (int32_t shouldBeLight);
};

/** The one theme object of the process, created at first use. */
ThemeState& currentTheme();
