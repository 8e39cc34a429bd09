#pragma once

class WidgetUi;

// The report screens: the report lists, and the stand-in report detail while no real one is registered.
void registerReportScreens(WidgetUi &ui);
