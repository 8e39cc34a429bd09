#pragma once

#include "core/controllers/table_plan_controllers/table_plan_choose_bill_controller.h"
#include "core/models/sale_models/sale_model.h"
#include "ui/app/coalesced_call.h"
#include "ui/app/page_controller.h"
#include "ui/widgets/tap_surface.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class IconButtonThemeWidget;
class LoadingOverlayWidget;
class TextWidget;
class QVBoxLayout;

// One bill as a tile of the choice dialogs: its number (with the sale type pill when asked), seat,
// table, customer and amount, framed in its status colour; without a bill a "new bill" tile. Built
// not visible it draws nothing and takes no tap.
class ChooseSaleModalBoxWidget : public TapSurface
{
    Q_OBJECT
public:
    ChooseSaleModalBoxWidget(const std::optional<SaleModel> &sale,
        std::function<void(const std::optional<SaleModel> &)> onTap, bool visible = true, bool isShowSaleType = false,
        const std::optional<QString> &tableName = std::nullopt, QWidget *parent = nullptr);

    QColor borderColor() const { return look().borderColor; }
    // The text lines shown, top to bottom.
    QStringList lines() const;

private:
    QList<TextWidget *> m_lines;
};

// The body of the bill dialog of a table: a scrolling wrap of the bill tiles under the busy overlay
// of the shared controller.
class ChooseSaleModalWidget : public QWidget
{
    Q_OBJECT
public:
    ChooseSaleModalWidget(const std::vector<SaleModel> &sales,
        std::function<void(const std::optional<SaleModel> &)> onSalePressed, QWidget *parent = nullptr);

    TablePlanChooseBillController *controller() const { return m_controller; }
    QList<ChooseSaleModalBoxWidget *> tiles() const { return m_tiles; }
    LoadingOverlayWidget *overlay() const { return m_overlay; }

    // 500 high on screens taller than 750, else the screen height less 200.
    static int panelHeight(int screenHeight);
    // The same for the window the dialogs show in.
    static int panelHeight();
    // A scrolling list of the dialog card, drawn white on it.
    static void markDialogList(QWidget *list);

private:
    PageController<TablePlanChooseBillController> m_controller;
    QList<ChooseSaleModalBoxWidget *> m_tiles;
    LoadingOverlayWidget *m_overlay = nullptr;
};

// The action row of the bill dialog: the bill count and total on the left, and "cancel",
// "payment_all", "print_bill", "cancel_print_bill" and "new_bill" on the right, all inert while a
// run is in progress.
class ChooseSaleModalActionWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ChooseSaleModalActionWidget(QWidget *parent = nullptr);

    TablePlanChooseBillController *controller() const { return m_controller; }
    // The button with this label key; null when it is not shown.
    IconButtonThemeWidget *button(const QString &key) const;
    QString countText() const;
    QString totalText() const;

private:
    void redraw();

    PageController<TablePlanChooseBillController> m_controller;
    TextWidget *m_count = nullptr;
    TextWidget *m_total = nullptr;
    QWidget *m_buttons = nullptr;
    QList<QPair<QString, IconButtonThemeWidget *>> m_shown;
    CoalescedCall m_redraw { this, [this] { redraw(); } };
};

// The frame of the table plan's wide dialogs: a card with the bold title on top; the caller adds the
// rest to the returned column.
QWidget *tablePlanDialogCard(const QString &objectName, const QString &title, QVBoxLayout **column);

// The dialog content the table plan opens by name (choose_sale_dialog): title, body and action row.
QWidget *buildChooseSaleDialog(const QVariantMap &args);
