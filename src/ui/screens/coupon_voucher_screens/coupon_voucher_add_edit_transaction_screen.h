#pragma once

#include "core/controllers/coupon_voucher_controllers/coupon_voucher_add_edit_transaction_controller.h"
#include "ui/app/coalesced_call.h"
#include "ui/app/page_controller.h"

#include <QMap>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class ButtonWidget;
class CouponVoucherTransactionItemWidget;
class LoadingOverlayWidget;
class QVBoxLayout;
class TextFieldWidget;
class TextWidget;

// The voucher form: the coupon card (number and balance) and the transaction card with one row per
// active top-up, newest first.
class CouponVoucherFormAddEditWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CouponVoucherFormAddEditWidget(QWidget *parent = nullptr);
    TextFieldWidget *couponNumberField() const { return m_number; }
    TextFieldWidget *totalBalanceField() const { return m_total; }
    ButtonWidget *newButton() const { return m_new; }
    QList<CouponVoucherTransactionItemWidget *> rows() const;

private:
    void redraw();

    QPointer<CouponVoucherAddEditTransactionController> m_controller;
    TextFieldWidget *m_number = nullptr;
    TextFieldWidget *m_total = nullptr;
    ButtonWidget *m_new = nullptr;
    QVBoxLayout *m_rowsColumn = nullptr;
    // Rows by their transaction's place in the voucher's list.
    QMap<int, CouponVoucherTransactionItemWidget *> m_rows;
    // The list the rows point into; when it moves or changes length the rows are redrawn at once.
    const void *m_listData = nullptr;
    size_t m_listSize = 0;
    CoalescedCall m_call { this, [this] { redraw(); } };
};

// The voucher's add and edit page: title and delete icon, the form and the cancel and save buttons.
class CouponVoucherAddEditTransactionScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CouponVoucherAddEditTransactionScreen(const QVariantMap &args, QWidget *parent = nullptr);
    CouponVoucherAddEditTransactionController *controller() const { return m_controller.get(); }
    CouponVoucherFormAddEditWidget *form() const { return m_form; }
    QWidget *deleteIcon() const { return m_deleteIcon; }
    ButtonWidget *saveButton() const { return m_save; }

private:
    void redrawBar();

    PageController<CouponVoucherAddEditTransactionController> m_controller;
    TextWidget *m_title = nullptr;
    QPointer<QWidget> m_deleteIcon;
    QWidget *m_bar = nullptr;
    LoadingOverlayWidget *m_overlay = nullptr;
    CouponVoucherFormAddEditWidget *m_form = nullptr;
    ButtonWidget *m_save = nullptr;
    CoalescedCall m_barCall { this, [this] { redrawBar(); } };
};
