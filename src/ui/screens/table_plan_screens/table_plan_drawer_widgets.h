#pragma once

#include "core/models/organisation_models/outlet_model.h"
#include "core/models/organisation_models/station_model.h"
#include "core/models/sale_models/sale_type_model.h"
#include "core/models/table_models/table_group_model.h"
#include "ui/widgets/tap_surface.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <vector>

class ButtonWidget;
class TextWidget;

// A room's button under the plan: its name by language, red with white text when selected; the name
// bold when selected, or always when asked (the table picker's tabs).
class TableGroupButtonWidget : public TapSurface
{
    Q_OBJECT
public:
    TableGroupButtonWidget(const TableGroupModel &group, int height, std::function<void(const TableGroupModel &)> onTap,
        QWidget *parent = nullptr, bool alwaysBold = false);
    bool isSelected() const { return m_selected; }
    QString text() const;

private:
    bool m_selected = false;
    TextWidget *m_text = nullptr;
};

// A dining option of the end drawer: its translated name on a pale red card, framed in red when selected.
class DiningOptionDrawerItemWidget : public TapSurface
{
    Q_OBJECT
public:
    DiningOptionDrawerItemWidget(
        const SaleTypeModel &saleType, std::function<void(const SaleTypeModel &)> onTap, QWidget *parent = nullptr);
    bool isSelected() const { return m_selected; }
    QString text() const;

private:
    bool m_selected = false;
    TextWidget *m_text = nullptr;
};

// The drawer's header: the branch, the outlet and the station on red.
class TablePlanDrawerHeaderWidget : public QWidget
{
    Q_OBJECT
public:
    TablePlanDrawerHeaderWidget(const OutletModel &outlet, const StationModel &station, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The end drawer of the plan: header, the "pending_order" card, the dining options and, except on the
// phone, the "change_background" section with "default" and the six offered pictures.
class TablePlanEndDrawerWidget : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        OutletModel outlet;
        StationModel station;
        std::vector<SaleTypeModel> diningOptions;
        std::function<void(const SaleTypeModel &)> onDiningOption;
        std::function<void()> onPendingOrder;
        bool isPendingOrderView = false;
        bool isPhoneScreen = false;
        std::function<void(const QString &)> onPicture;
        std::function<void()> onDefaultPicture;
    };

    explicit TablePlanEndDrawerWidget(const Params &params, QWidget *parent = nullptr);

    QList<DiningOptionDrawerItemWidget *> diningOptionItems() const;
    TapSurface *pendingOrderCard() const { return m_pending; }
    QWidget *backgroundSection() const { return m_backgrounds; }
    ButtonWidget *defaultButton() const { return m_default; }
    QList<TapSurface *> pictureTiles() const { return m_pictures; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TapSurface *m_pending = nullptr;
    QWidget *m_backgrounds = nullptr;
    ButtonWidget *m_default = nullptr;
    QList<TapSurface *> m_pictures;
};

// The app-bar actions of the large plan, each shown under its condition: the pending view's grid or
// list switch, the drag toggle, the drawer menu (not in drag mode) and the table editor (in drag mode).
class TablePlanLargeActionWidget : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        bool isAllowDragTable = false;
        std::function<void()> onDrawer; // none in drag mode
        std::function<void()> onDragToggle; // none when the table layout is off
        std::function<void()> onGridToggle;
        bool isPendingList = true;
        bool isPendingOrderView = false;
        std::function<void()> onTableModify;
    };

    explicit TablePlanLargeActionWidget(const Params &params, QWidget *parent = nullptr);

    // The buttons shown, by glyph name, in order.
    QStringList icons() const { return m_icons; }
    TapSurface *button(const QString &icon) const;

private:
    QStringList m_icons;
};
