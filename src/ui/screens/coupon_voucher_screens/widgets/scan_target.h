#pragma once

class QWidget;

// Whether a code from the keyboard-wedge listener is meant for this tab: the tab is on screen (no page
// lies over it) and no text field has the focus, whose typing the listener hears as well.
bool isScanForTab(const QWidget *tab);
