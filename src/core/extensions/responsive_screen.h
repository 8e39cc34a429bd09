#pragma once

#include <QObject>
#include <QPointer>
#include <optional>

// What a view tells about the space it was given when it chooses between its large and phone layouts.
struct MyResponsiveScreen
{
    static constexpr double desktopMinWidth = 800; // logical pixels

    double width = 0; // logical width of the asking view
    QPointer<QObject> view; // the asking view, so that it can be asked again later

    // Remembers this screen as the last one asked and tells whether the large layout applies.
    bool getDesktop() const;
};

// The last screen that asked for its layout (the slot that the page frames fill too).
std::optional<MyResponsiveScreen> &currentScreen();
