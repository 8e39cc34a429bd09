#pragma once

// The family every text is drawn in. It names the Khmer OS Content font, which serves Latin text too.
inline constexpr char kAppFontFamily[] = "KhmerOSContent";
inline constexpr char kKhmerFontFamily[] = "Khmer OS Content";
// The Khmer font travels in the program's resources.
inline constexpr char kKhmerFontResource[] = ":/fonts/KhmerOScontent.ttf";

// Makes kAppFontFamily resolve to the Khmer font: loads it from the resources and maps the family name
// onto it. Needs the GUI application object. Returns whether the Khmer family is known.
bool registerAppFonts();
