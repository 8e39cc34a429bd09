#pragma once

#include "core/app/ui_port.h"
#include "core/controllers/sale_controllers/sale_kitchen_message_controller.h"
#include "ui/app/coalesced_call.h"
#include "ui/app/page_controller.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class BackAppBarWidget;
class BoxItemWidget;
class ButtonWidget;
class LabelStatusWidget;
class LoadingOverlayWidget;
class QVBoxLayout;
class TapSurface;

// The kitchen-message page of the open bill: the messages already recorded on it, the predefined
// messages (with a button to add one) and the printers, each a choice box; accept sends the message
// and, once it went out, hands its text to the opener.
class SaleKitchenMessageScreen : public QWidget
{
    Q_OBJECT
public:
    SaleKitchenMessageScreen(UiValueCallback onAccept, const QString &kitchenMessageText, QWidget *parent = nullptr);

    // Builds the page from the route's arguments (sale_kitchen_message_screen).
    static QWidget *fromArgs(const QVariantMap &args);

    SaleKitchenMessageController *controller() const { return m_controller; }
    BackAppBarWidget *appBar() const { return m_bar; }
    LoadingOverlayWidget *overlay() const { return m_overlay; }
    // Null when the bill has no message yet.
    LabelStatusWidget *recordedPill() const { return m_pill; }
    TapSurface *newMessageButton() const { return m_add; }
    const QList<BoxItemWidget *> &messageBoxes() const { return m_messageBoxes; }
    const QList<BoxItemWidget *> &printerBoxes() const { return m_printerBoxes; }
    BoxItemWidget *messageBox(const QString &text) const;
    BoxItemWidget *printerBox(const QString &name) const;
    ButtonWidget *cancelButton() const;
    ButtonWidget *acceptButton() const;

    // Redraws the panels now instead of on the next turn of the event loop.
    void rebuild();

private:
    QCoro::Task<void> onAcceptPressed();

    PageController<SaleKitchenMessageController> m_controller;
    UiValueCallback m_onAccept;
    QString m_kitchenMessageText;
    BackAppBarWidget *m_bar = nullptr;
    LoadingOverlayWidget *m_overlay = nullptr;
    QVBoxLayout *m_holder = nullptr;
    QPointer<QWidget> m_content;
    LabelStatusWidget *m_pill = nullptr;
    TapSurface *m_add = nullptr;
    QList<BoxItemWidget *> m_messageBoxes;
    QList<BoxItemWidget *> m_printerBoxes;
    QWidget *m_footer = nullptr;
    bool m_isAccepting = false;
    CoalescedCall m_rebuildCall { this, [this] { rebuild(); } };
};
