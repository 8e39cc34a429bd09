#pragma once

class WidgetUi;

// The report screens: for now the stand-in report detail, kept only while no real one is registered.
void registerReportScreens(WidgetUi &ui);
