#pragma once

#include "core/controllers/table_plan_controllers/table_modify_controller.h"
#include "core/models/table_models/table_model.h"
#include "ui/app/coalesced_call.h"
#include "ui/app/page_controller.h"

#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <optional>

class ButtonWidget;
class DropdownBase;
class TextFieldWidget;
class TextFormFieldWidget;

// The one-table editor: the table's name, width and height with a keypad, and its shape. "confirm"
// writes width, height and shape into the table and hands it to the callback; "cancel" changes nothing.
class TableModifySingleWidget : public QWidget
{
    Q_OBJECT
public:
    TableModifySingleWidget(
        std::function<void(const TableModel &)> onConfirmed, const TableModel &table, QWidget *parent = nullptr);

    TableModifyController *controller() const { return m_controller; }
    TextFieldWidget *nameField() const { return m_name; }
    TextFormFieldWidget *widthField() const { return m_width; }
    TextFormFieldWidget *heightField() const { return m_height; }
    DropdownBase *shapeField() const { return m_shape; }
    ButtonWidget *confirmButton() const { return m_confirm; }
    ButtonWidget *cancelButton() const { return m_cancel; }

private:
    void redraw();

    PageController<TableModifyController> m_controller;
    TextFieldWidget *m_name = nullptr;
    TextFormFieldWidget *m_width = nullptr;
    TextFormFieldWidget *m_height = nullptr;
    DropdownBase *m_shape = nullptr;
    ButtonWidget *m_confirm = nullptr;
    ButtonWidget *m_cancel = nullptr;
    CoalescedCall m_redraw { this, [this] { redraw(); } };
};

// The dialog content of the one-table editor (table_modify_dialog::singleName).
QWidget *buildTableModifySingleDialog(const QVariantMap &args);

// A table's width or height as the editor's fields show it; empty when it has none.
QString tableSizeText(const std::optional<double> &v);
