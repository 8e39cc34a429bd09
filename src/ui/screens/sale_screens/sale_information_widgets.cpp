/*
 * Builds four views of a bill, each laid out once in its constructor from the values passed in.
 * They have no setters, so showing changed data means building a new widget. Presses leave through
 * the callbacks in the parameters, and settings, permissions, features and tax names are read from
 * App during construction, so later changes to them are not picked up. Optional parts that were
 * not built leave their pointer null, which the accessors pass on as null or as an empty text.
 */
#include "ui/screens/sale_screens/sale_information_widgets.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/label_status_widget.h"
#include "ui/widgets/network_image.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Makes a text that lets mouse events through, so a press on the words reaches the tap surface
// behind them. Without this, only the gaps around the text would react.
TextWidget *label(const QString &value, double size, const QColor &color, QWidget *parent, int weight = 400,
    bool italic = false, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    TextWidget::Style st;
    st.size = size;
    st.color = color;
    st.weight = weight;
    st.italic = italic;
    st.alignment = align;
    auto *t = new TextWidget(value, st, parent);
    t->setAttribute(Qt::WA_TransparentForMouseEvents);
    return t;
}

// A small link box with a thin red frame.
TapSurface *linkBox(const QString &icon, const QString &text, std::function<void()> onTap, QWidget *parent)
{
    auto *box = new TapSurface(parent);
    TapSurface::Look look;
    look.fill = Qt::white;
    look.borderColor = dangerColor();
    look.borderWidth = 0.5;
    look.radius = 3;
    box->setLook(look);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(6, 3, 6, 3);
    row->setSpacing(3);
    // An empty icon name leaves the glyph out and the text starts at the left margin, as for the
    // guest link.
    if (!icon.isEmpty()) {
        auto *glyph = new IconLabel(icon, 18, palette::black87(), box);
        glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(glyph);
    }
    row->addWidget(label(text, 11, palette::black87(), box));
    box->setOnTap(std::move(onTap));
    return box;
}

} // namespace

// --- the information block

SaleInformationWidged::SaleInformationWidged(const Params &params, QWidget *parent) : QWidget(parent), m_params(params)
{
    setObjectName(QStringLiteral("saleInformation"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(4, 4, 4, 4);
    col->setSpacing(4);

    auto *links = new QHBoxLayout;
    links->setSpacing(5);
    // Both settings must be exactly "1". Otherwise the link is not built, the summary link moves
    // to the left edge, and guestCoverLink() returns null.
    if (App::settingValue(105) == QStringLiteral("1") && App::settingValue(99) == QStringLiteral("1")) {
        m_guest = linkBox({}, translate(QStringLiteral("guest_cover")) + QStringLiteral(": ") + params.guestCover,
            params.onGuestCover, this);
        m_guest->setObjectName(QStringLiteral("guestCoverLink"));
        links->addWidget(m_guest);
    }
    m_summary = linkBox(
        QStringLiteral("receipt_long"), translate(QStringLiteral("view_sale_product")), params.onOrderSummary, this);
    m_summary->setObjectName(QStringLiteral("orderSummaryLink"));
    links->addWidget(m_summary);
    links->addStretch(1);
    col->addLayout(links);
    auto *divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(palette::grey300().name()));
    col->addWidget(divider);

    // There are three cases. No customer shows the general text; a customer without an id shows
    // its name and phone but keeps the plain icon, has no menu, and a press searches; a customer
    // with an id gets the photo, the menu, and a press that views it.
    const bool hasCustomer = params.customer.has_value();
    const bool hasId = hasCustomer && params.customer->id.has_value() && !params.customer->id->isEmpty();
    m_card = new TapSurface(this);
    m_card->setObjectName(QStringLiteral("customerCard"));
    TapSurface::Look look;
    look.fill = Qt::white;
    look.radius = 4;
    look.shadow = BoxShadow { QColor(0, 0, 0, 30), 2, 0, 0, 1 };
    look.margin = QMargins(1, 1, 1, 2);
    m_card->setLook(look);
    m_card->setMinimumHeight(38);
    auto *row = new QHBoxLayout(m_card);
    row->setContentsMargins(6, 3, 2, 3);
    row->setSpacing(5);
    if (!hasId) {
        row->addWidget(new IconLabel(QStringLiteral("account_circle"), 22, palette::grey(), m_card));
    } else {
        NetworkImageWidget::Params ip;
        // A missing photo and an empty one are treated alike: both ask for the default image. The
        // same default also serves as the fallback address.
        const QString photo = params.customer->photo.value_or(QString());
        ip.url = photo.isEmpty() ? serverImageUrl(std::nullopt) : serverImageUrl(photo);
        ip.fallbackUrl = serverImageUrl(std::nullopt);
        ip.size = 35;
        auto *picture = new NetworkImageWidget(ip, m_card);
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(picture);
    }
    if (hasCustomer) {
        auto *names = new QVBoxLayout;
        names->setSpacing(0);
        auto *name = label(params.customer->getCustomerName(), 12, palette::black87(), m_card, 700);
        auto *phone = label(params.customer->phone(), 10, palette::black87(), m_card, 400, true);
        // The texts are collected in the order they are shown, because customerTexts() returns
        // them in list order.
        m_customerTexts << name << phone;
        names->addWidget(name);
        names->addWidget(phone);
        const QString code = params.discountCode.value_or(QString());
        // The pill appears for a discount code that contains "MSC", and the prefix "MSC_" is cut
        // from a copy of it: "MSC_0012" ends the pill with " #0012". A code such as "MSC12" has no
        // such prefix and is shown whole, as " #MSC12".
        if (code.contains(QStringLiteral("MSC"))) {
            LabelStatusWidget::Params lp;
            lp.text = translate(QStringLiteral("card")).toUpper() + QStringLiteral(" #")
                + QString(code).remove(QStringLiteral("MSC_"));
            lp.size = 11;
            lp.fill = palette::blue();
            auto *pill = new LabelStatusWidget(lp, m_card);
            pill->setObjectName(QStringLiteral("cardPill"));
            pill->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_customerTexts << pill;
            names->addWidget(pill, 0, Qt::AlignLeft);
        }
        row->addLayout(names, 1);
    } else {
        auto *general = label(translate(QStringLiteral("general_customer")), 13, palette::grey(), m_card, 400, true);
        m_customerTexts << general;
        row->addWidget(general, 1);
    }
    // The menu can remove or change the customer, so it needs a customer with an id and a bill
    // that is not printed yet. In other cases customerMenuButton() is null.
    if (hasId && !params.isPrinted) {
        m_menuButton = new TapSurface(m_card);
        m_menuButton->setObjectName(QStringLiteral("customerMenu"));
        m_menuButton->setFixedSize(32, 32);
        auto *l = new QHBoxLayout(m_menuButton);
        l->setContentsMargins(0, 0, 0, 0);
        auto *dots = new IconLabel(QStringLiteral("more_vert"), 20, palette::black87(), m_menuButton);
        dots->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(dots, 0, Qt::AlignCenter);
        // openCustomerMenu() only builds the menu; showing it happens here, at the lower left
        // corner of the button. popup() returns at once, so the menu must delete itself on
        // closing. Otherwise each press would leave one more menu alive until this widget is
        // destroyed.
        m_menuButton->setOnTap([this] {
            QMenu *menu = openCustomerMenu();
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height())));
        });
        row->addWidget(m_menuButton);
    }
    // A printed bill keeps its customer: the card does nothing.
    if (!params.isPrinted)
        m_card->setOnTap(hasId ? params.onViewCustomer : params.onSearchCustomer);
    col->addWidget(m_card);

    // Without a note the whole strip is left out, so noteText() is empty and removeNoteButton() is
    // null.
    if (!params.saleNote.isEmpty()) {
        auto *noteCard = new QWidget(this);
        noteCard->setObjectName(QStringLiteral("noteCard"));
        noteCard->setStyleSheet(
            QStringLiteral("#noteCard { background: %1; border-radius: 4px; }").arg(palette::grey50().name()));
        auto *nrow = new QHBoxLayout(noteCard);
        nrow->setContentsMargins(8, 2, 2, 2);
        nrow->setSpacing(5);
        TextWidget::Style st;
        st.size = 12;
        st.weight = 700;
        st.italic = true;
        st.underline = true;
        st.color = palette::black87();
        nrow->addWidget(new TextWidget(translate(QStringLiteral("note")), st, noteCard));
        m_note = label(QStringLiteral(" : ") + params.saleNote, 12, palette::black87(), noteCard);
        // A long note stays on one line and is cut off. The Ignored policy makes the layout
        // disregard the width the text asks for; otherwise a long note would widen the whole block
        // and push the remove button outwards.
        m_note->setWordWrap(false);
        m_note->setMinimumWidth(10);
        m_note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        nrow->addWidget(m_note, 1);
        m_removeNote = new TapSurface(noteCard);
        m_removeNote->setObjectName(QStringLiteral("removeNote"));
        m_removeNote->setToolTip(translate(QStringLiteral("remove_note")));
        m_removeNote->setFixedSize(32, 32);
        auto *l = new QHBoxLayout(m_removeNote);
        l->setContentsMargins(0, 0, 0, 0);
        auto *x = new IconLabel(QStringLiteral("close"), 20, palette::withOpacity(dangerColor(), 0.75), m_removeNote);
        x->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(x, 0, Qt::AlignCenter);
        m_removeNote->setOnTap(params.onRemoveNote);
        nrow->addWidget(m_removeNote);
        col->addWidget(noteCard);
    }
}

// The list mixes plain texts with the card pill, so the type of each widget is tested before its
// text is read. The pill's text is trimmed, the others are returned as they are.
QStringList SaleInformationWidged::customerTexts() const
{
    QStringList out;
    for (QWidget *w : m_customerTexts) {
        if (auto *t = qobject_cast<TextWidget *>(w))
            out.append(t->text());
        else if (auto *pill = qobject_cast<LabelStatusWidget *>(w))
            out.append(pill->text().trimmed());
    }
    return out;
}

// The text includes the separator put before the note: a note "no ice" is returned as " : no ice".
// It is empty when the bill has no note.
QString SaleInformationWidged::noteText() const
{
    return m_note ? m_note->text() : QString();
}

// Builds the menu and returns it without showing it, so the caller has to pop it up and decide
// when it is deleted. It is a child of this widget and goes with it at the latest.
QMenu *SaleInformationWidged::openCustomerMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("customerPopup"));
    QFont f = menu->font();
    f.setPixelSize(13);
    menu->setFont(f);
    menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: 40px; padding: 0 16px; }"));
    // The entry exists only when there is an action for it, since calling an empty std::function
    // throws.
    if (m_params.onRemoveCustomer)
        connect(
            menu->addAction(translate(QStringLiteral("remove"))), &QAction::triggered, this, m_params.onRemoveCustomer);
    // This entry is there in every case, so the check for a missing action is made at the press
    // instead. The callback is the same one the card uses to search for a customer.
    const auto search = m_params.onSearchCustomer;
    QAction *change = menu->addAction(translate(QStringLiteral("change_customer")));
    connect(change, &QAction::triggered, this, [search] {
        if (search)
            search();
    });
    return menu;
}

// --- duration

SaleDurationWidget::SaleDurationWidget(const Params &params, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("saleDuration"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(8, 4, 4, 4);
    col->setSpacing(3);
    auto *row = new QHBoxLayout;
    m_duration = label(translate(QStringLiteral("duration")) + QStringLiteral(" ៖ ") + params.duration, 16, Qt::black,
        this, 500, false, Qt::AlignCenter);
    row->addWidget(m_duration, 1);
    // The button needs both the permission and a bill that is not checked out yet. Without it
    // pauseButton() is null and pauseIcon() is empty.
    if (App::checkUserPermission(QStringLiteral("check_out"), std::nullopt, true) && !params.isCheckedOut) {
        // A check-out date on a bill that is not checked out means the time is stopped, so the
        // button offers to resume; without a date it offers to pause. The same onPause action
        // serves both, so the caller must tell them apart.
        m_pauseIcon = params.hasCheckOutDate ? QStringLiteral("play_arrow") : QStringLiteral("pause");
        m_pause = new TapSurface(this);
        m_pause->setObjectName(QStringLiteral("durationPause"));
        m_pause->setFixedSize(36, 36);
        auto *l = new QHBoxLayout(m_pause);
        l->setContentsMargins(0, 0, 0, 0);
        auto *glyph = new IconLabel(m_pauseIcon, 24, palette::black87(), m_pause);
        glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(glyph, 0, Qt::AlignCenter);
        m_pause->setOnTap(params.onPause);
        row->addWidget(m_pause);
    }
    col->addLayout(row);
    // The line depends on the date alone, so a checked-out bill that has one still shows it,
    // although its button is gone.
    if (params.hasCheckOutDate) {
        m_span = label(App::dateFormat(params.checkIn) + QStringLiteral(" ") + App::timeFormat(params.checkIn)
                + QStringLiteral(" - ") + App::dateFormat(params.checkOut) + QStringLiteral(" ")
                + App::timeFormat(params.checkOut),
            11, dangerColor(), this, 700, false, Qt::AlignCenter);
        m_span->setStyleSheet(QStringLiteral("background: white; border: 0.5px solid %1;").arg(dangerColor().name()));
        col->addWidget(m_span);
    }
}

QString SaleDurationWidget::durationText() const
{
    return m_duration->text();
}

QString SaleDurationWidget::spanText() const
{
    return m_span ? m_span->text() : QString();
}

// Fills a rounded panel two pixels in from each edge, so a widget of 200 by 50 gets a panel of 196
// by 46. Child widgets are painted after their parent, so the texts and the button stay on top.
void SaleDurationWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 6, 6);
    p.fillPath(path, QColor(0xCA, 0xBF, 0xC1));
}

// --- totals

SaleSummaryItemWidget::SaleSummaryItemWidget(
    const QString &labelText, const QString &value, bool visible, double fontSize, int fontWeight, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 5, 8, 0);
    TextWidget::Style st;
    st.size = fontSize;
    st.weight = fontWeight;
    st.lineHeight = 1.5;
    st.color = palette::black87();
    m_label = new TextWidget(labelText, st, this);
    // The style is reused for the value with only the alignment changed. The label takes the
    // stretch, which pushes the value to the right edge.
    st.alignment = Qt::AlignRight | Qt::AlignVCenter;
    m_value = new TextWidget(value, st, this);
    row->addWidget(m_label, 1);
    row->addWidget(m_value, 0);
    // A hidden row is still fully built, so label() and value() work on it. The explicit hide also
    // keeps it hidden when its parent is shown later.
    setVisible(visible);
    if (!visible)
        setFixedHeight(0);
}

QString SaleSummaryItemWidget::label() const
{
    return m_label->text();
}

QString SaleSummaryItemWidget::value() const
{
    return m_value->text();
}

SaleSummaryDataWidget::SaleSummaryDataWidget(const Params &params, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("saleSummaryData"));
    auto *col = new QVBoxLayout(this);
    col->setSpacing(0);
    const SaleModel *sale = params.sale;
    // A null bill, a missing list of lines and an empty list end the same way: the widget
    // collapses to zero height, m_empty stays true so that nothing is painted, rows() is empty and
    // both coupon buttons are null. The bill's stored total discount is not touched on this path.
    if (!sale || !sale->sale_products || sale->sale_products->empty()) {
        col->setContentsMargins(0, 0, 0, 0);
        setFixedHeight(0);
        return;
    }
    m_empty = false;
    col->setContentsMargins(0, 0, 0, 5);
    const auto money = [](double v) { return App::mainCurrencyFormat(v); };
    const double subTotal = sale->get_sub_total();
    const double quantity = sale->get_total_quantity();
    const double total = sale->get_total_amount();
    const double itemDiscount = sale->get_sale_product_discount_amount();
    const double billDiscount = sale->get_sale_discount_amount();
    // The count goes into brackets and is left out when the quantity is zero or less.
    const QString quantityPart
        = quantity > 0 ? QStringLiteral("(") + App::numberFormat(quantity) + QStringLiteral(")") : QString();
    // When nothing separates the two totals, the sub-total row would only repeat the grand total.
    // With 10 and 10 the sub-total is hidden and the quantity moves to the grand total label; with
    // 10 and 9 both rows can show and the quantity stays with the sub-total.
    const bool sameTotal = subTotal == total;

    // Adds one row at the bottom, so the order of the calls is the order on screen. Hidden rows go
    // into the layout too but not into the two lists, which is why rows() reports visible ones
    // only.
    const auto add = [&](const QString &l, const QString &v, bool visible, double size, int weight) {
        auto *row = new SaleSummaryItemWidget(l, v, visible, size, weight, this);
        if (visible) {
            m_rows.append(row);
            m_rowTexts.append(l + QStringLiteral("|") + v);
        }
        col->addWidget(row);
    };
    add(translate(QStringLiteral("sub_total")) + quantityPart + QStringLiteral(" "), money(subTotal), !sameTotal, 13,
        600);
    add(translate(QStringLiteral("items_discount")), money(itemDiscount), itemDiscount != 0, 12, 500);
    // The rate is added only for a percentage discount above zero; any other type keeps the plain
    // label.
    QString billLabel = translate(QStringLiteral("bill_discount")) + QStringLiteral(" ");
    if (sale->sale_discount_type == QStringLiteral("Percent") && sale->sale_discount_value > 0)
        billLabel += QStringLiteral("(") + App::percentFormat(sale->sale_discount_value) + QStringLiteral(")");
    add(billLabel, money(billDiscount), billDiscount != 0, 12, 500);
    // The bill held by the caller carries the current total discount, shown or not.
    sale->total_discount_amount = billDiscount + itemDiscount;
    // The sum is shown only when both parts are present: 2 on items and 3 on the bill give a row
    // with 5, while 2 and 0 give none, as the items row already says it.
    add(translate(QStringLiteral("total_discount")), money(billDiscount + itemDiscount),
        billDiscount != 0 && itemDiscount != 0, 12, 500);
    // The three arrays are read with one index, so names, amounts and rates must keep the same
    // order.
    const std::optional<QString> names[]
        = { App::taxRule.tax_1_name, App::taxRule.tax_2_name, App::taxRule.tax_3_name };
    const double amounts[] = { sale->get_tax_1_amount(), sale->get_tax_2_amount(), sale->get_tax_3_amount() };
    const double rates[] = { sale->get_tax_1_rate(), sale->get_tax_2_rate(), sale->get_tax_3_rate() };
    for (int i = 0; i < 3; ++i) {
        // The rates are fractions and are scaled for the label, so 0.1 is formatted as 10 percent.
        // Visibility follows the amount, not the rate, so a tax with a rate but a zero amount is
        // hidden. A tax without a name gets a blank in its place.
        add(names[i].value_or(QStringLiteral(" ")) + QStringLiteral(" (") + App::percentFormat(rates[i] * 100)
                + QStringLiteral(")"),
            money(amounts[i]), amounts[i] != 0, 12, 500);
    }

    // A caller that cannot apply a coupon shows the coupon row only for a bill that holds one.
    const bool hasCoupon
        = !sale->coupon_number.value_or(QString()).isEmpty() || sale->coupon_voucher_amount.value_or(0.0) > 0;
    // The row needs the feature, a positive temporary total, and either the right to apply a
    // coupon or a coupon already on the bill.
    if (App::systemHasFeature(QStringLiteral("CPV")) && sale->temp_total_amount() > 0
        && (params.canApplyCoupon || hasCoupon)) {
        m_coupon = new QWidget(this);
        m_coupon->setObjectName(QStringLiteral("couponRow"));
        auto *row = new QHBoxLayout(m_coupon);
        // The lower margin is dropped when the grand total follows, because that row brings its
        // own space above.
        row->setContentsMargins(8, 5, 8, params.showGrandTotal ? 0 : 5);
        auto *pill = new TapSurface(m_coupon);
        pill->setObjectName(QStringLiteral("couponPill"));
        TapSurface::Look look;
        look.radius = 20;
        look.fill = params.canApplyCoupon ? QColor(0x00, 0x96, 0x88) : QColor(0xE5, 0x39, 0x35);
        pill->setLook(look);
        pill->setFixedHeight(40);
        auto *prow = new QHBoxLayout(pill);
        prow->setContentsMargins(14, 0, 6, 0);
        prow->setSpacing(2);
        TextWidget::Style st;
        st.italic = true;
        st.color = Qt::white;
        // When a coupon can be applied, the whole pill is the button, and its label lets presses
        // through. Otherwise the pill only displays the code, and just the bin inside it can
        // react. So at most one of m_apply and m_remove is set.
        if (params.canApplyCoupon) {
            st.size = 14;
            m_couponLabel = new TextWidget(translate(QStringLiteral("apply_coupon_voucher")), st, pill);
            m_couponLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
            prow->addWidget(m_couponLabel);
            pill->setOnTap(params.onApplyCoupon);
            m_apply = pill;
        } else {
            st.size = 13;
            m_couponLabel = new TextWidget(
                QStringLiteral("COUPON: # ") + App::getValueCouponCodeFormat(sale->coupon_number), st, pill);
            prow->addWidget(m_couponLabel);
            // Without a remove action there is no bin, and removeCouponButton() returns null.
            if (params.onRemoveCoupon) {
                m_remove = new TapSurface(pill);
                m_remove->setObjectName(QStringLiteral("removeCoupon"));
                m_remove->setFixedSize(30, 30);
                auto *l = new QHBoxLayout(m_remove);
                l->setContentsMargins(0, 0, 0, 0);
                auto *bin = new IconLabel(QStringLiteral("delete_outline"), 16, Qt::white, m_remove);
                bin->setAttribute(Qt::WA_TransparentForMouseEvents);
                l->addWidget(bin, 0, Qt::AlignCenter);
                m_remove->setOnTap(params.onRemoveCoupon);
                prow->addWidget(m_remove);
            }
        }
        row->addWidget(pill, 0);
        row->addStretch(1);
        // The minus is put before a positive amount only, so a coupon of zero is shown without a
        // sign.
        const double coupon = sale->couponAmount();
        TextWidget::Style vs;
        vs.size = 13;
        vs.weight = 700;
        vs.color = palette::black87();
        m_couponValue = new TextWidget((coupon > 0 ? QStringLiteral("-") : QString()) + money(coupon), vs, m_coupon);
        row->addWidget(m_couponValue);
        col->addWidget(m_coupon);
        // This row is not made by add(), so its text is recorded by hand. It has to happen before
        // the grand total is added, or rows() would no longer match the order on screen.
        m_rowTexts.append(m_couponLabel->text() + QStringLiteral("|") + m_couponValue->text());
    }
    // The label carries the quantity only when the sub-total row, which otherwise shows it, is
    // hidden.
    add(translate(QStringLiteral("grand_total")) + (sameTotal ? quantityPart + QStringLiteral(" ") : QString()),
        money(total), params.showGrandTotal, 14, 700);
}

QStringList SaleSummaryDataWidget::rows() const
{
    return m_rowTexts;
}

// The background is skipped for a bill without lines, as set up in the constructor.
void SaleSummaryDataWidget::paintEvent(QPaintEvent *)
{
    if (m_empty)
        return;
    QPainter p(this);
    p.fillRect(rect(), QColor(0xFF, 0xEB, 0xEE));
}
