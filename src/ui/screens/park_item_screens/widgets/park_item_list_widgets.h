#pragma once

#include "core/models/customer_models/customer_model.h"
#include "core/models/sale_models/sale_product_model.h"
#include "ui/app/coalesced_call.h"
#include "ui/screens/customer_screens/widgets/customer_app_bar_action_button_widget.h"
#include "ui/widgets/kpi_widget.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class ClearAllWidget;
class FilterChipWidget;
class PagedListWidget;
class ParkListController;
class TextWidget;

// An app-bar button of the parked-items page (and of the sale screen's redeem popup): a white icon, the
// label as its tooltip; the badge is never drawn here. Takes no space when not visible.
class ParkItemAppBarActionButtonWidget : public CustomerAppBarActionButtonWidget
{
    Q_OBJECT
public:
    ParkItemAppBarActionButtonWidget(const QString &label, const QString &icon, const QColor &color,
        std::function<void()> onTap, bool visible = true, bool showBadge = false, int badgeCount = 0,
        QWidget *parent = nullptr);
};

// One total tile of a tab.
class ParkItemKPIWidget : public KPIWidget
{
    Q_OBJECT
public:
    ParkItemKPIWidget(const QString &title, const QString &value, const QColor &color, double titleSize = 14,
        double valueSize = 20, std::optional<int> height = std::nullopt, QWidget *parent = nullptr);
};

// One row of a tab: the product with the sale's numbers, the customer and phone when the sale has one, the
// working day (park tab); at the right the expiry, the quantity and (park tab) the amount. A tap hands the
// row's sale id ("" when missing) on.
class ParkItemListTileWidget : public QWidget
{
    Q_OBJECT
public:
    using Handler = std::function<void(const QString &saleId)>;
    ParkItemListTileWidget(const SaleProductModel &line, Handler onTap, QWidget *parent = nullptr);

    const SaleProductModel &line() const { return m_line; }
    // Every text of the row, top to bottom, left part then right part.
    QStringList texts() const;
    void tap();

protected:
    ParkItemListTileWidget(const SaleProductModel &line, Handler onTap, bool isRedeem, QWidget *parent);
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    SaleProductModel m_line;
    Handler m_onTap;
};

// The rows of a tab sorted by creation, oldest first; "empty_record" when there are none.
class ParkItemCardWidget : public QWidget
{
    Q_OBJECT
public:
    ParkItemCardWidget(
        const std::vector<SaleProductModel> &rows, ParkItemListTileWidget::Handler onTap, QWidget *parent = nullptr);
    QList<ParkItemListTileWidget *> rows() const;

protected:
    using TileFactory = std::function<ParkItemListTileWidget *(
        const SaleProductModel &, const ParkItemListTileWidget::Handler &, QWidget *)>;
    ParkItemCardWidget(const std::vector<SaleProductModel> &rows, ParkItemListTileWidget::Handler onTap,
        const TileFactory &tile, QWidget *parent);
};

// The customer of a filter panel: "general_customer" without one; else the photo, name and phone and a
// menu with "remove" and "change_customer". A tap anywhere runs the tap action.
class ParkItemSelectCustomerWidget : public QWidget
{
    Q_OBJECT
public:
    ParkItemSelectCustomerWidget(const std::optional<CustomerModel> &customer, std::function<void()> onTap,
        std::function<void()> onRemove, std::function<void()> onChange, QWidget *parent = nullptr);
    QString nameText() const;
    bool hasMenu() const { return m_hasMenu; }
    // The menu's entries as its button opens them: "0" remove, "1" change.
    void choose(const QString &value);

protected:
    ParkItemSelectCustomerWidget(const std::optional<CustomerModel> &customer, std::function<void()> onTap,
        std::function<void()> onRemove, std::function<void()> onChange, bool showProgress, QWidget *parent);
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onTap;
    std::function<void()> m_onRemove;
    std::function<void()> m_onChange;
    TextWidget *m_name = nullptr;
    bool m_hasMenu = false;
};

// A tab's body: the totals (wide from a device width of 1200), the customer chip with "clear_all" while
// a customer filter is in force, and the pull-to-refresh list of rows.
class ParkListBodyWidget : public QWidget
{
    Q_OBJECT
public:
    QList<ParkItemKPIWidget *> tiles() const;
    FilterChipWidget *customerChip() const;
    ClearAllWidget *clearAll() const;
    PagedListWidget *list() const { return m_list; }
    QList<ParkItemListTileWidget *> rows() const;
    ParkListController *controller() const { return m_controller; }
    // Redraws now instead of on the next turn of the event loop (tests).
    void rebuild();

protected:
    using CardFactory
        = std::function<QWidget *(const std::vector<SaleProductModel> &, ParkItemListTileWidget::Handler)>;
    ParkListBodyWidget(ParkListController *controller, bool isRedeem, CardFactory card, QWidget *parent);
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildTiles();
    void rebuildChips();
    void rebuildRows();

    QPointer<ParkListController> m_controller;
    bool m_isRedeem;
    CardFactory m_card;
    QWidget *m_tiles = nullptr;
    QWidget *m_chips = nullptr;
    PagedListWidget *m_list = nullptr;
    bool m_wideTiles = false;
    CoalescedCall m_tilesCall { this, [this] { rebuildTiles(); } };
    CoalescedCall m_chipsCall { this, [this] { rebuildChips(); } };
    CoalescedCall m_rowsCall { this, [this] { rebuildRows(); } };
};

// The parked-items tab's body.
class ParkItemScreenWidget : public ParkListBodyWidget
{
    Q_OBJECT
public:
    explicit ParkItemScreenWidget(QWidget *parent = nullptr);
};

// The device width the tiles follow: the window's on desktop systems, the shorter screen side elsewhere.
int parkDeviceWidth(const QWidget *w);
