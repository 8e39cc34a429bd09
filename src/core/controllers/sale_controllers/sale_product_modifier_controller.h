#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"

#include <QString>

class TextEditingController;

// The search text of the portion and modifier chooser: what its search field shows, typed on a keyboard
// or accepted from the on-screen one. It lives as long as the open chooser, so each opening starts empty.
class SaleProductModifierController : public Controller
{
    Q_OBJECT
public:
    SaleProductModifierController();

    // The search field's text holder; the field edits it.
    TextEditingController *textController = nullptr;
    Observable<QString> searchText;

    // The field's change, after its debounce: the field's own text counts, not the argument.
    void onValueChanged(const QString &text);
    // The on-screen keyboard's accept: the text goes into the field, then into the search text.
    void onValueAccept(const QString &text);
    // Opens the on-screen keyboard over the current text.
    void onKeyboardPressed();
};
