#pragma once

#include "core/languages/language.h"
#include "core/models/working_period_models/cash_drawer_amount_model.h"
#include "ui/widgets/text_input/text_field_widget.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <vector>

class QFrame;
class QVBoxLayout;

// The thin grey line between the groups of fields.
QFrame *periodDivider(QWidget *parent);

// A note of up to three lines with the on-screen keyboard at its end, labelled "note".
TextFieldWidget::Options periodNoteOptions(std::function<void()> onKeyboard, TextHandler onChanged);

// The same for a controller: the keyboard opens its note entry, the typed text goes to the handler.
template <class Controller, class Result>
TextFieldWidget::Options periodNoteOptions(Controller *controller, Result (Controller::*onChanged)(const QString &))
{
    QPointer<Controller> c = controller;
    return periodNoteOptions(
        [c] {
            if (c)
                c->onKeyboardIconPressed(translate(QStringLiteral("note")));
        },
        [c, onChanged](const QString &text) {
            if (c)
                (c.data()->*onChanged)(text);
        });
}

// One numeric field a currency, labelled with the currency and named prefix + currency id, added to the
// column; the keypad icon shows unless the amounts are read-only. The handlers get the row's index.
QList<TextFieldWidget *> addAmountFields(QVBoxLayout *column, const std::vector<CashDrawerAmountModel> &rows,
    const QString &namePrefix, bool readOnly, std::function<void(int)> onKeypad,
    std::function<void(int, const QString &)> onChanged);

// The same for a controller that takes the keypad and the typed amounts of its rows.
template <class Controller>
QList<TextFieldWidget *> addAmountFields(QVBoxLayout *column, const std::vector<CashDrawerAmountModel> &rows,
    const QString &namePrefix, bool readOnly, Controller *controller)
{
    QPointer<Controller> c = controller;
    return addAmountFields(
        column, rows, namePrefix, readOnly,
        [c](int row) {
            if (c)
                c->onKeypadIconPress(row);
        },
        [c](int row, const QString &text) {
            if (c)
                c->onCurrencyValueChanged(row, text);
        });
}

// Puts the text into the field only when it differs, so typing keeps its place.
void showText(TextFieldWidget *field, const QString &text);

// Brings the amount fields up to their rows without building them again.
void showAmounts(const QList<TextFieldWidget *> &fields, const std::vector<CashDrawerAmountModel> &rows);
