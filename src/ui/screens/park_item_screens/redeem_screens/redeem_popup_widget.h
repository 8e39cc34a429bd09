#pragma once

#include "core/controllers/sale_redeem_controllers/sale_redeem_controller.h"
#include "core/models/sale_models/sale_model.h"
#include "ui/app/coalesced_call.h"
#include "ui/app/page_controller.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class EmptyContentWidget;
class LazyListWidget;
class LoadingOverlayWidget;
class ParkItemAppBarActionButtonWidget;
class RedeemListTileWidget;
class TextFieldSearchWidget;
class TextWidget;

// The sale screen's redeem page: the redeemable parked lines of SaleRedeemController under a count, with
// a search (a field on the desktop, a toggle on the phone). A tapped line goes to the opener's callback,
// which closes the page; the back arrow closes it too.
class RedeemPopupWidget : public QWidget
{
    Q_OBJECT
public:
    using Handler = std::function<void(const SaleProductModel &)>;

    RedeemPopupWidget(Handler onSaleProductPressed, const SaleModel &sale, QWidget *parent = nullptr);

    SaleRedeemController *controller() const { return m_controller.get(); }
    bool isDesktop() const { return m_desktop; }
    QWidget *titleWidget() const;
    QWidget *backButton() const;
    TextFieldSearchWidget *searchField() const;
    ParkItemAppBarActionButtonWidget *searchAction() const;
    LoadingOverlayWidget *overlay() const { return m_overlay; }
    QString headerText() const;
    QString countText() const;
    LazyListWidget *list() const { return m_list; }
    // The rows built so far, in list order.
    QList<RedeemListTileWidget *> rows() const;
    bool isShowingEmpty() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildBar();
    void rebuildList();
    bool desktopNow();

    PageController<SaleRedeemController> m_controller { this, false };
    Handler m_onSaleProductPressed;
    bool m_desktop = true;
    QWidget *m_barHost = nullptr;
    QPointer<QWidget> m_bar;
    LoadingOverlayWidget *m_overlay = nullptr;
    TextWidget *m_count = nullptr;
    TextWidget *m_header = nullptr;
    LazyListWidget *m_list = nullptr;
    EmptyContentWidget *m_empty = nullptr;
    CoalescedCall m_barCall { this, [this] { rebuildBar(); } };
    CoalescedCall m_listCall { this, [this] { rebuildList(); } };
};

// The page as the redeem route opens it: "sale" (JSON text of the open bill) and "onSaleProductPressed" (a
// UiValueCallback given the JSON text of the tapped line).
QWidget *buildRedeemPopup(const QVariantMap &args);
