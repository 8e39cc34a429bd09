#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/models/customer_models/customer_card_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <optional>

class IMembershipCardSale;
class TextEditingController;

// The membership-card entry of the sale screen: looks a card up by a scanned, typed or picked code,
// tests its expiry and puts its discount and holder on the open bill.
class SaleMembershipCardController : public Controller
{
    Q_OBJECT
public:
    SaleMembershipCardController();
    ~SaleMembershipCardController() override;

    // The sale side, found at construction (nullptr while no bill is open).
    IMembershipCardSale *saleController = nullptr;
    // Scanned codes are looked up only while this is on.
    Observable<bool> isScanEnabled { true };
    // The card on the face: none, a placeholder holding only the code, or the server's card.
    Observable<std::optional<CustomerCardModel>> customerCard;
    Observable<QString> keyboardText;
    TextEditingController *codeTextController = nullptr;
    // The face shows the code as text (scan mode) or a code field (input mode).
    Observable<bool> isScanMode { true };

    void onInit() override;
    void onClose() override;

    // True when an unexpired card was found and is now on the face.
    QCoro::Task<bool> onMembershipCardSubmited(QString code);
    QCoro::Task<void> onAcceptPressed();
    void onTextInput();
    // A row of the card list was tapped.
    void onMembershipCardPressed(const CustomerCardModel &card);
    // The card list's close icon.
    void onClosePressed();
    // The face's mode toggle: the other mode, and scanning follows it.
    void onScanModeToggled();
    // What the dialog's barcode listener read: looked up unless it is empty, scanning is off or the
    // site has no membership cards.
    void onBarcodeScanned(const QString &code);

    // Whether the accept button shows: the card has a real id.
    bool canAccept() const;
    // A card expires at its expiry moment; one without an expiry date never does.
    static bool isExpired(const CustomerCardModel &card);

private:
    quint64 m_lookupSeq = 0;
};
