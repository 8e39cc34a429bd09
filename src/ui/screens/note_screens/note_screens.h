#pragma once

class WidgetUi;

// The note picker page (note_screen::route) and its new-note dialog (new_note_dialog::name).
void registerNoteScreens(WidgetUi &ui);
