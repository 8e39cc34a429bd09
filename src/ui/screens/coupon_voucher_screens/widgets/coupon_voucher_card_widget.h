#pragma once

#include "core/models/coupon_voucher_models/coupon_voucher_model.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;
class TextWidget;
class QrCodeWidget;
class QAbstractButton;

// A framed box in a background colour around a column of content (the voucher form's cards).
class CardContentWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CardContentWidget(const QColor &background, QWidget *parent = nullptr);
    QVBoxLayout *column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_background;
    QVBoxLayout *m_column = nullptr;
};

// One voucher transaction of a list: its code as a QR symbol, document, working day, shift, expiry,
// sync state and payment type, and the top-up amount. A deleted card is tinted red and cannot be
// tapped or printed.
class CouponVoucherCardWidget : public QWidget
{
    Q_OBJECT
public:
    using Handler = std::function<void(const CouponVoucherTransactionModel &)>;
    CouponVoucherCardWidget(const CouponVoucherTransactionModel &transaction, Handler onTap, Handler onPrint,
        bool isDeleted, QWidget *parent = nullptr);

    const CouponVoucherTransactionModel &transaction() const { return m_transaction; }
    bool isDeleted() const { return m_deleted; }
    QrCodeWidget *qrCode() const { return m_qr; }
    QAbstractButton *printButton() const { return m_print; }
    // Every text the card shows, top to bottom (tests read them).
    QStringList texts() const;
    void tap();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    CouponVoucherTransactionModel m_transaction;
    Handler m_onTap;
    Handler m_onPrint;
    bool m_deleted;
    QrCodeWidget *m_qr = nullptr;
    QAbstractButton *m_print = nullptr;
};

// A voucher's number, or "new" for one not saved yet.
QString numberOrNew(const std::optional<QString> &value);
