/*
 * Shows a coupon's number, total balance and transactions for editing, in a page with a back bar,
 * cancel and save. The screen creates the controller from the route's arguments before it creates
 * the form, which looks the controller up in the Registry. User input goes to the controller, and
 * its change signals come back to redraw() in the form and redrawBar() in the screen. Each row
 * works on a pointer into the voucher's transaction list, so a moved or resized list is redrawn at
 * once, while other changes only request a redraw.
 */
#include "ui/screens/coupon_voucher_screens/coupon_voucher_add_edit_transaction_screen.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_routes.h"
#include "core/languages/language.h"
#include "ui/screens/coupon_voucher_screens/widgets/coupon_voucher_card_widget.h"
#include "ui/screens/coupon_voucher_screens/widgets/coupon_voucher_transaction_item_widget.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/ui_page_center_widget.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #e0e0e0; border: none;"));
    return line;
}

TextWidget *cardTitle(const QString &key, QWidget *parent)
{
    TextWidget::Style st;
    st.color = textColor();
    st.size = 16;
    st.weight = 700;
    return new TextWidget(translate(key), st, parent);
}
} // namespace

CouponVoucherFormAddEditWidget::CouponVoucherFormAddEditWidget(QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().find<CouponVoucherAddEditTransactionController>())
{
    setObjectName(QStringLiteral("couponVoucherForm"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto *coupon = new CardContentWidget(Qt::white, this);
    coupon->column()->addWidget(cardTitle(QStringLiteral("coupon"), coupon));
    coupon->column()->addWidget(divider(coupon));
    QPointer<CouponVoucherAddEditTransactionController> c = m_controller;
    TextFieldWidget::Options o;
    o.hintText = translate(QStringLiteral("coupon_number"));
    o.label = translate(QStringLiteral("coupon_number"));
    o.isUseLabelText = true;
    o.autofocus = true;
    o.icon = IconGlyph { QStringLiteral("keyboard") };
    o.onValueChanged = [c](const QString &text) {
        // A read-only number is not written back, so the formatted code that redraw() may put in
        // the field cannot replace the controller's raw number.
        if (c && !c->couponNumberReadOnly())
            c->onCouponNumberChanged(text);
    };
    o.onIconPressed = [c](const QString &) {
        if (c && !c->couponNumberReadOnly())
            c->onCouponNumberKeyboardPressed();
    };
    m_number = new TextFieldWidget(QString(), o, coupon);
    m_number->setObjectName(QStringLiteral("couponNumber"));
    coupon->column()->addWidget(m_number);
    TextFieldWidget::Options to;
    to.readyOnly = true;
    to.label = translate(QStringLiteral("total_balance"));
    to.isUseLabelText = true;
    m_total = new TextFieldWidget(QString(), to, coupon);
    m_total->setObjectName(QStringLiteral("totalBalance"));
    coupon->column()->addWidget(m_total);
    col->addWidget(coupon);

    auto *transactions = new CardContentWidget(Qt::white, this);
    auto *head = new QHBoxLayout;
    head->addWidget(cardTitle(QStringLiteral("transaction"), transactions));
    head->addStretch(1);
    ButtonWidget::Options bo;
    bo.text = translate(QStringLiteral("new"));
    bo.icon = QStringLiteral("add");
    bo.background = successColor();
    bo.color = Qt::white;
    bo.radius = 5;
    bo.height = 36;
    bo.onTap = [c] {
        if (c)
            c->onAddNewTransactionPressed();
    };
    m_new = new ButtonWidget(bo, transactions);
    m_new->setObjectName(QStringLiteral("newTransaction"));
    head->addWidget(m_new);
    transactions->column()->addLayout(head);
    transactions->column()->addWidget(divider(transactions));
    auto *scroll = new QScrollArea(transactions);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Created without a parent because setWidget() below makes the scroll area its owner.
    auto *rowsHost = new QWidget;
    m_rowsColumn = new QVBoxLayout(rowsHost);
    m_rowsColumn->setContentsMargins(0, 0, 0, 0);
    m_rowsColumn->setSpacing(8);
    // The stretch stays last and keeps the rows at the top; redraw() inserts each row in front of
    // it.
    m_rowsColumn->addStretch(1);
    scroll->setWidget(rowsHost);
    transactions->column()->addWidget(scroll, 1);
    col->addWidget(transactions, 1);

    // Without a registered controller nothing is connected and redraw() returns at once, which
    // leaves the form empty.
    if (m_controller) {
        for (ObservableBase *o :
            std::initializer_list<ObservableBase *> { &m_controller->couponNumber, &m_controller->isLoading })
            connect(o, &ObservableBase::changed, this, [this] { m_call.request(); });
        // The rows edit their transactions in place: once the list moved, no row may wait for the redraw.
        connect(&m_controller->couponVoucher, &ObservableBase::changed, this, [this] {
            const auto &all = m_controller->couponVoucher().get_coupon_vouchers();
            // Address and size are both compared, because either can change alone: removing one of
            // three transactions may leave the data where it was, but the size goes from 3 to 2.
            // The old address is only compared, not read through.
            if (static_cast<const void *>(all.data()) != m_listData || all.size() != m_listSize)
                redraw();
            else
                m_call.request();
        });
    }
    redraw();
}

QList<CouponVoucherTransactionItemWidget *> CouponVoucherFormAddEditWidget::rows() const
{
    QList<CouponVoucherTransactionItemWidget *> out;
    for (int i = 0; i < m_rowsColumn->count(); ++i) {
        // The stretch is a layout item without a widget, so the cast yields null and it is
        // skipped. The rows come out in the order they are shown.
        if (auto *row = qobject_cast<CouponVoucherTransactionItemWidget *>(m_rowsColumn->itemAt(i)->widget()))
            out << row;
    }
    return out;
}

void CouponVoucherFormAddEditWidget::redraw()
{
    if (!m_controller)
        return;
    CouponVoucherAddEditTransactionController *c = m_controller;
    const bool readOnly = c->couponNumberReadOnly();
    // The formatted code is shown only when the number is read-only and the voucher's id is
    // neither empty nor all zeros. In the other cases the raw number is shown, as that is what the
    // user edits.
    const QString shown = readOnly && !c->couponVoucher().id.value_or(QString()).isEmpty()
            && c->couponVoucher().id != QStringLiteral("00000000-0000-0000-0000-000000000000")
        ? App::getValueCouponCodeFormat(c->couponNumber())
        : c->couponNumber();
    // Written only when it differs, so a redraw caused by typing does not rewrite the field being
    // typed in.
    if (m_number->text() != shown)
        m_number->setControllerInput(shown);
    if (m_number->lineEdit())
        m_number->lineEdit()->setReadOnly(readOnly);
    // The keyboard icon is another way to enter a number, so it is locked together with the field.
    if (m_number->iconButton())
        m_number->iconButton()->setEnabled(!readOnly);
    m_total->setVisible(c->showBalance());
    m_total->setControllerInput(App::mainCurrencyFormat(c->couponVoucher().total_balance));
    m_new->setVisible(c->canAddNewTransaction());

    // Rows are kept by their place in the voucher's list, so a row being typed in keeps its field.
    QMap<int, CouponVoucherTransactionItemWidget *> kept;
    std::vector<std::pair<int, CouponVoucherTransactionModel *>> wanted;
    auto &all = c->couponVoucher.raw().get_coupon_vouchers();
    // Kept for the couponVoucher observer, which compares them with the list to see whether the
    // row pointers still hold.
    m_listData = all.data();
    m_listSize = all.size();
    // During a load nothing is wanted, so the code below removes every row and none keeps a
    // pointer into a list that may be replaced.
    if (!c->isLoading()) {
        // The key is the place in the full list, not among the transactions returned here: if
        // those at places 0 and 2 are returned, the keys are 0 and 2. The subtraction is valid
        // only because each pointer points into that same list.
        for (CouponVoucherTransactionModel *t : c->couponVoucherTransactions())
            wanted.emplace_back(int(t - all.data()), t);
    }
    const int count = int(wanted.size());
    QPointer<CouponVoucherAddEditTransactionController> pc = m_controller;
    for (const auto &[index, t] : wanted) {
        // Taking a row out of m_rows marks it as still in use; whatever is left there after the
        // loop has no transaction any more.
        CouponVoucherTransactionItemWidget *row = m_rows.take(index);
        if (row) {
            // A reused row is given its pointer again, because the list may have moved even though
            // the place is the same.
            row->setTransaction(t, count);
        } else {
            row = new CouponVoucherTransactionItemWidget(
                t, count, c->getPaymentTypes(),
                [pc](CouponVoucherTransactionModel &tr) {
                    if (pc)
                        pc->onDeleteTransactionPressed(tr);
                },
                [pc](CouponVoucherTransactionModel &tr) {
                    if (pc)
                        pc->onValueTransactionChanged(tr);
                });
        }
        kept.insert(index, row);
    }
    // Rows are hidden now but deleted later, since this can run inside a callback of the very row
    // that is going, such as its delete button.
    for (CouponVoucherTransactionItemWidget *gone : std::as_const(m_rows)) {
        m_rowsColumn->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
    }
    m_rows = kept;
    // Puts the rows in list order, without gaps: keys 0 and 2 go to layout positions 0 and 1.
    // Taking a widget out of the layout does not destroy it or change its parent, so a reused row
    // keeps its contents.
    int at = 0;
    for (const auto &[index, t] : wanted) {
        CouponVoucherTransactionItemWidget *row = m_rows.value(index);
        m_rowsColumn->removeWidget(row);
        m_rowsColumn->insertWidget(at++, row);
        // A new child of a parent that is already visible stays hidden until it is shown.
        row->show();
    }
}

// An argument missing from the map reaches the controller as an empty string.
CouponVoucherAddEditTransactionScreen::CouponVoucherAddEditTransactionScreen(const QVariantMap &args, QWidget *parent)
    : QWidget(parent), m_controller(this, false, args.value(coupon_voucher_routes::argCouponNumber).toString(),
                           args.value(coupon_voucher_routes::argCouponVoucherId).toString())
{
    setObjectName(QStringLiteral("couponVoucherAddEditScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xf5, 0xf5, 0xf5));
    setPalette(pal);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *bar = new BackAppBarWidget(
        QString(),
        [] {
            // The back action does nothing when no port is installed; the cancel button follows
            // the same rule.
            if (ui_port::isInstalled())
                ui_port::get().back();
        },
        this);
    bar->setObjectName(QStringLiteral("couponVoucherAddEditBar"));
    m_bar = bar;
    // The title label belongs to the bar and is found by its object name, which has to match the
    // one the bar gives it. redrawBar() writes to it.
    m_title = bar->findChild<TextWidget *>(QStringLiteral("backAppBarTitle"));
    col->addWidget(bar);

    m_form = new CouponVoucherFormAddEditWidget;
    QPointer<CouponVoucherAddEditTransactionController> c = m_controller.get();
    auto *cancel = new ButtonErrorWidget(
        translate(QStringLiteral("cancel")),
        [] {
            if (ui_port::isInstalled())
                ui_port::get().back();
        },
        5);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    m_save = new ButtonSuccessWidget(
        translate(QStringLiteral("save")),
        [c] {
            if (c)
                c->onSavePressed();
        },
        5);
    m_save->setObjectName(QStringLiteral("saveButton"));
    UIPageCenterWidget::Params page;
    page.width = 800;
    page.body = m_form;
    page.margin = QMargins(10, 10, 10, 10);
    page.isPlain = true;
    page.footerItems = { cancel, m_save };
    auto *frame = new UIPageCenterWidget(page);
    // The overlay starts from the current state, because a load may already be running before the
    // signal below is connected.
    m_overlay = new LoadingOverlayWidget(frame, m_controller->isLoading(), this);
    col->addWidget(m_overlay, 1);
    connect(&m_controller->isLoading, &ObservableBase::changed, this, [this] {
        if (m_controller)
            m_overlay->setBusy(m_controller->isLoading());
        // The save and delete state is read again only in redrawBar(), so the end of a load has to
        // request it too.
        m_barCall.request();
    });
    for (ObservableBase *o :
        std::initializer_list<ObservableBase *> { &m_controller->title, &m_controller->couponVoucher })
        connect(o, &ObservableBase::changed, this, [this] { m_barCall.request(); });
    redrawBar();
}

void CouponVoucherAddEditTransactionScreen::redrawBar()
{
    if (!m_controller)
        return;
    m_title->setText(translate(m_controller->title()));
    // After a failed load nothing may be saved over the voucher.
    if (!m_controller->canSave() && m_save->isTapEnabled())
        m_save->setOnTap({});
    // m_deleteIcon also records whether the icon is there, so repeated calls neither add a second
    // one nor remove it twice.
    const bool canDelete = m_controller->canDeleteCoupon();
    if (canDelete && !m_deleteIcon) {
        QPointer<CouponVoucherAddEditTransactionController> c = m_controller.get();
        auto *icon = appBarIconButton(
            QStringLiteral("delete"),
            [c] {
                if (c)
                    c->onDeleteCouponPressed();
            },
            m_bar);
        icon->setObjectName(QStringLiteral("deleteCoupon"));
        icon->setToolTip(translate(QStringLiteral("delete")));
        // The cast relies on the constructor, which sets m_bar to a BackAppBarWidget.
        static_cast<BackAppBarWidget *>(m_bar)->addActionWidget(icon);
        m_deleteIcon = icon;
    } else if (!canDelete && m_deleteIcon) {
        m_deleteIcon->hide();
        m_deleteIcon->deleteLater();
        // Cleared at once, as deleteLater() frees the icon only later; if deleting becomes
        // possible again before that, a new icon is made.
        m_deleteIcon = nullptr;
    }
}
