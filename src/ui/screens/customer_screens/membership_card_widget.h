#pragma once

#include "core/controllers/sale_controllers/sale_membership_card_controller.h"
#include "core/models/customer_models/customer_card_model.h"
#include "ui/app/coalesced_call.h"
#include "ui/app/page_controller.h"
#include "ui/screens/customer_screens/widgets/customer_style.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class BarcodeListener;
class QLineEdit;
class TapSurface;
class TextWidget;

// The face of the membership card in the sale screen's card dialog: the card name, a strip with the
// mode toggle and the code (scan mode) or a code field (input mode), the discount or the hint, the
// expiry date, the holder and the accept button once a card was found.
class MembershipCardFaceWidget : public customer_style::CardFace
{
    Q_OBJECT
public:
    MembershipCardFaceWidget(
        const CustomerCardModel &card, const std::optional<QString> &customerName, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QString titleText() const;
    QString codeText() const; // scan mode
    QString discountText() const;
    QString expiryText() const;
    QString holderText() const;
    QLineEdit *codeField() const { return m_field; } // input mode
    TapSurface *toggleButton() const { return m_toggle; }
    TapSurface *searchButton() const { return m_search; } // scan mode
    TapSurface *keyboardButton() const { return m_keyboard; } // input mode
    TapSurface *acceptButton() const { return m_accept; }

private:
    QPointer<SaleMembershipCardController> m_controller;
    TextWidget *m_title = nullptr;
    TextWidget *m_code = nullptr;
    TextWidget *m_discount = nullptr;
    TextWidget *m_expiry = nullptr;
    TextWidget *m_holder = nullptr;
    QLineEdit *m_field = nullptr;
    TapSurface *m_toggle = nullptr;
    TapSurface *m_search = nullptr;
    TapSurface *m_keyboard = nullptr;
    TapSurface *m_accept = nullptr;
};

// The content of the membership-card dialog: the card face inside a barcode listener. Scanned codes go
// to the card entry unless they are empty, scanning is off or the site has no membership cards.
class MembershipCardWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MembershipCardWidget(QWidget *parent = nullptr);

    SaleMembershipCardController *controller() const { return m_controller.get(); }
    MembershipCardFaceWidget *face() const { return m_face; }
    BarcodeListener *listener() const { return m_listener; }
    void rebuild();

private:
    PageController<SaleMembershipCardController> m_controller { this, false };
    QPointer<MembershipCardFaceWidget> m_face;
    BarcodeListener *m_listener = nullptr;
    CoalescedCall m_rebuildCall { this, [this] { rebuild(); } };
};
