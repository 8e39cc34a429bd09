#pragma once

#include "core/app/ui_port.h"
#include "core/controllers/table_plan_controllers/table_modify_controller.h"
#include "core/models/table_models/table_group_model.h"
#include "ui/app/coalesced_call.h"
#include "ui/app/page_controller.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class ButtonWidget;
class DropdownBase;
class LoadingOverlayWidget;
class TableGroupButtonWidget;
class TextFormFieldWidget;
class TextWidget;
class QVBoxLayout;

// The column stretches of the table editor's header and rows: name, width, height, shape.
inline constexpr int kTableModifyColumns[] = { 4, 2, 2, 2 };

// The header row of the table editor.
class THeadWidget : public QWidget
{
    Q_OBJECT
public:
    explicit THeadWidget(const QStringList &titleKeys, QWidget *parent = nullptr);
    QStringList texts() const;

private:
    QList<TextWidget *> m_titles;
};

// The shape cell of a table row: "Rectangle" or "Circle", the hint while the table has none.
class DropdownFormFieldTableCellWidget : public QWidget
{
    Q_OBJECT
public:
    DropdownFormFieldTableCellWidget(const QStringList &items, const std::optional<QString> &value, const QString &hint,
        std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);
    DropdownBase *dropdown() const { return m_dropdown; }

private:
    DropdownBase *m_dropdown = nullptr;
};

// One table of the editor: its name and room, width and height fields with a keypad, and its shape.
class TableModifyRowWidget : public QWidget
{
    Q_OBJECT
public:
    TableModifyRowWidget(TableModifyController *controller, int index, QWidget *parent = nullptr);
    TextFormFieldWidget *widthField() const { return m_width; }
    TextFormFieldWidget *heightField() const { return m_height; }
    DropdownFormFieldTableCellWidget *shapeCell() const { return m_shape; }
    QString name() const;

private:
    TextWidget *m_name = nullptr;
    TextFormFieldWidget *m_width = nullptr;
    TextFormFieldWidget *m_height = nullptr;
    DropdownFormFieldTableCellWidget *m_shape = nullptr;
};

// The all-tables editor: room buttons ("All" first), the apply-all line, the header and one row per
// table of the chosen room, on a copy of the plan's rooms.
class TableModifyListWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TableModifyListWidget(const std::vector<TableGroupModel> &groups, QWidget *parent = nullptr);

    TableModifyController *controller() const { return m_controller; }
    QList<TableGroupButtonWidget *> groupButtons() const { return m_groupButtons; }
    QList<TableModifyRowWidget *> rows() const { return m_rows; }
    TextFormFieldWidget *applyAllWidth() const { return m_applyWidth; }
    TextFormFieldWidget *applyAllHeight() const { return m_applyHeight; }
    DropdownBase *applyAllShape() const { return m_applyShape; }

private:
    void redrawGroups();
    void redrawRows();

    PageController<TableModifyController> m_controller;
    QWidget *m_groups = nullptr;
    QList<TableGroupButtonWidget *> m_groupButtons;
    TextFormFieldWidget *m_applyWidth = nullptr;
    TextFormFieldWidget *m_applyHeight = nullptr;
    DropdownBase *m_applyShape = nullptr;
    LoadingOverlayWidget *m_overlay = nullptr;
    QVBoxLayout *m_rowList = nullptr;
    QList<TableModifyRowWidget *> m_rows;
    QWidget *m_empty = nullptr;
    CoalescedCall m_redraw { this, [this] {
                                redrawGroups();
                                redrawRows();
                            } };
};

// The actions under the all-tables editor: "apply_all" on the left, "cancel" and "apply" on the right;
// "apply" hands the edited rooms (without "All") to the callback and closes the dialog.
class TableModifyListModelActionWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TableModifyListModelActionWidget(
        std::function<void(const std::vector<TableGroupModel> &)> onApply, QWidget *parent = nullptr);
    ButtonWidget *button(const QString &key) const;

private:
    QList<QPair<QString, ButtonWidget *>> m_buttons;
};

// The dialog content of the all-tables editor (table_modify_dialog::listName).
QWidget *buildTableModifyListDialog(const QVariantMap &args);
