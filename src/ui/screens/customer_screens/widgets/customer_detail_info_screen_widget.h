#pragma once

#include "core/models/customer_models/customer_card_model.h"
#include "ui/app/coalesced_call.h"
#include "ui/screens/customer_screens/widgets/customer_style.h"

#include <QPointer>
#include <QWidget>

class CustomerDetailController;
class TextWidget;

// One label and value row of the customer detail: the label in grey in a column 120 wide.
class CustomerDetailInfoText : public QWidget
{
    Q_OBJECT
public:
    CustomerDetailInfoText(const QString &label, const QString &value, QWidget *parent = nullptr);
    QString label() const;
    QString value() const;

private:
    TextWidget *m_label = nullptr;
    TextWidget *m_value = nullptr;
};

// The face of one membership card on the customer detail page.
class CustomerMembershipCardWidget : public customer_style::CardFace
{
    Q_OBJECT
public:
    CustomerMembershipCardWidget(
        const CustomerCardModel &card, const QString &customerName, bool isExpired, QWidget *parent = nullptr);

    QString titleText() const;
    QString codeText() const;
    QString discountText() const;
    QString expiryText() const;

private:
    TextWidget *m_title = nullptr;
    TextWidget *m_code = nullptr;
    TextWidget *m_discount = nullptr;
    TextWidget *m_expiry = nullptr;
};

// The read-only information of the shown customer: photo, code, the label and value rows, the active
// membership cards and who created and last changed the record.
class CustomerDetailInfoScreenWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CustomerDetailInfoScreenWidget(QWidget *parent = nullptr);

    QList<CustomerDetailInfoText *> rows() const;
    QList<CustomerMembershipCardWidget *> cards() const;
    // The texts of the by/on lines (empty when not shown).
    QStringList auditLines() const;
    void rebuild();

private:
    QPointer<CustomerDetailController> m_controller;
    QPointer<QWidget> m_content;
    CoalescedCall m_rebuildCall { this, [this] { rebuild(); } };
};
