/*
 * Keeps one shared last-asked screen, which getDesktop overwrites before it answers; a width of
 * exactly 800 counts as large.
 */
#include "core/extensions/responsive_screen.h"

std::optional<MyResponsiveScreen> &currentScreen()
{
    static std::optional<MyResponsiveScreen> screen;
    return screen;
}

bool MyResponsiveScreen::getDesktop() const
{
    currentScreen() = *this;
    return width >= desktopMinWidth;
}
