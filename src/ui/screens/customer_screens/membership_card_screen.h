#pragma once

#include "core/controllers/sale_controllers/sale_membership_card_filter_controller.h"
#include "core/models/customer_models/customer_card_model.h"
#include "ui/app/coalesced_call.h"
#include "ui/app/page_controller.h"
#include "ui/widgets/tap_surface.h"

#include <QPointer>
#include <QWidget>

class LoadingOverlayWidget;
class PagedListWidget;
class TextFieldSearchWidget;
class TextWidget;

// One card of the card list: code and name, holder and phone on the left, discount and expiry on the
// right; greyed when expired. A tap picks the card.
class MembershipCardItemWidget : public TapSurface
{
    Q_OBJECT
public:
    MembershipCardItemWidget(bool isExpired, const CustomerCardModel &card, QWidget *parent = nullptr);

    bool isExpired() const { return m_expired; }
    const CustomerCardModel &card() const { return m_card; }

protected:
    void paintBox(QPainter &p, const QRectF &box) override;

private:
    bool m_expired;
    CustomerCardModel m_card;
};

// The searchable list of valid membership cards, opened from the card face as a full-size dialog.
class MembershipCardScreen : public QWidget
{
    Q_OBJECT
public:
    explicit MembershipCardScreen(QWidget *parent = nullptr);

    SaleMembershipCardFilterController *controller() const { return m_controller.get(); }
    PagedListWidget *list() const { return m_list; }
    QList<MembershipCardItemWidget *> rows() const;
    TextFieldSearchWidget *searchField() const { return m_search; }
    TapSurface *closeButton() const { return m_close; }
    QString footerText() const;
    void rebuild();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fillParent();

    PageController<SaleMembershipCardFilterController> m_controller { this, false };
    PagedListWidget *m_list = nullptr;
    TextFieldSearchWidget *m_search = nullptr;
    TapSurface *m_close = nullptr;
    TextWidget *m_footer = nullptr;
    LoadingOverlayWidget *m_overlay = nullptr;
    CoalescedCall m_rebuildCall { this, [this] { rebuild(); } };
};
