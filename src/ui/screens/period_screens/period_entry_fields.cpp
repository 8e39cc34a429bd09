/*
 * Builds and refreshes the inputs for cash drawer amounts and a note. addAmountFields returns its
 * fields in row order, and showAmounts relies on that order to write later amounts into the same
 * fields. The handlers receive a row index, so the rows must keep their order for as long as the
 * fields are in use.
 */
#include "ui/screens/period_screens/period_entry_fields.h"

#include "core/languages/language.h"

#include <QFrame>
#include <QVBoxLayout>

QFrame *periodDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #e0e0e0;"));
    return line;
}

TextFieldWidget::Options periodNoteOptions(std::function<void()> onKeyboard, TextHandler onChanged)
{
    TextFieldWidget::Options o;
    o.hintText = translate(QStringLiteral("note"));
    o.isUseLabelText = true;
    o.maxLines = 3;
    o.textInputType = TextInputType::Multiline;
    o.icon = IconGlyph { QStringLiteral("keyboard") };
    // The icon passes the field's text, which is not needed here. onKeyboard is called unchecked,
    // so it must not be empty.
    o.onIconPressed = [onKeyboard = std::move(onKeyboard)](const QString &) { onKeyboard(); };
    o.onValueChanged = std::move(onChanged);
    o.margin = QMargins(0, 8, 0, 8);
    return o;
}

QList<TextFieldWidget *> addAmountFields(QVBoxLayout *column, const std::vector<CashDrawerAmountModel> &rows,
    const QString &namePrefix, bool readOnly, std::function<void(int)> onKeypad,
    std::function<void(int, const QString &)> onChanged)
{
    QList<TextFieldWidget *> fields;
    for (int i = 0; i < int(rows.size()); ++i) {
        const CashDrawerAmountModel &row = rows[size_t(i)];
        TextFieldWidget::Options o;
        o.hintText = row.currency_name.value_or(QString());
        o.isUseLabelText = true;
        o.isAllowOnlyNumeric = true;
        o.textInputType = TextInputType::Number;
        o.readyOnly = readOnly;
        if (!readOnly) {
            o.icon = IconGlyph { QStringLiteral("dialpad") };
            o.onIconPressed = [onKeypad, i](const QString &) { onKeypad(i); };
        }
        // The index is captured by value, so each field keeps reporting its own row after the loop
        // has moved on.
        o.onValueChanged = [onChanged, i](const QString &t) { onChanged(i, t); };
        o.margin = QMargins(0, 4, 0, 4);
        auto *field = new TextFieldWidget(row.amount_text, o, column->parentWidget());
        // With the prefix "amount", currency id 2 gives "amount2"; a row without an id gives
        // "amount0".
        field->setObjectName(namePrefix + QString::number(row.currency_id.value_or(0)));
        fields.append(field);
        column->addWidget(field);
    }
    return fields;
}

void showText(TextFieldWidget *field, const QString &text)
{
    if (field->text() != text)
        field->setControllerInput(text);
}

void showAmounts(const QList<TextFieldWidget *> &fields, const std::vector<CashDrawerAmountModel> &rows)
{
    // Stops at the shorter list: with three fields and two rows, the third field keeps its text.
    for (int i = 0; i < fields.size() && i < int(rows.size()); ++i)
        showText(fields[i], rows[size_t(i)].amount_text);
}
