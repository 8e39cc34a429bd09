/*
 * Makes the note picker page and the new-note dialog available by name, handing the WidgetUi a
 * factory function for each.
 */
#include "ui/screens/note_screens/note_screens.h"

#include "core/controllers/note_controllers/note_routes.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/note_screens/new_note_dialog_widget.h"
#include "ui/screens/note_screens/note_screen.h"

void registerNoteScreens(WidgetUi &ui)
{
    ui.registerRoute(note_screen::route, NoteScreen::fromArgs);
    ui.registerDialog(new_note_dialog::name, NewNoteDialogWidget::fromArgs);
}
