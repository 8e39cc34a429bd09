#pragma once

// The family every text is drawn in. It names the Khmer OS Content font, which serves Latin text too.
inline constexpr char kAppFontFamily[] = "KhmerOSContent";
inline constexpr char kKhmerFontFamily[] = "Khmer OS Content";
inline constexpr char kKhmerFontFile[] = "/usr/share/fonts/truetype/khmeros/KhmerOScontent.ttf";

// Makes kAppFontFamily resolve to the Khmer font: loads the font file when it is there and maps the
// family name onto it. Needs the GUI application object. Returns whether the Khmer family is known.
bool registerAppFonts();
