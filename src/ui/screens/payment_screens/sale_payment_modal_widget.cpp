/*
 * Lays out a payment dialog as three columns above a footer, and keeps two of those columns in
 * step with the payment and sale controllers. The constructor builds the lasting frame, connects
 * the observables, then fills the payment types and the totals through rebuildTypes and
 * rebuildTotals. Taps go to the payment controller, and the view follows when a controller reports
 * a change, so no tap handler edits the columns itself. Each rebuild clears its column and the
 * lists that point into it, which means a button or card obtained earlier must not be kept across
 * a change.
 */
#include "ui/screens/payment_screens/sale_payment_modal_widget.h"

#include "core/app/app.h"
#include "core/app/money_precision.h"
#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/extensions/amount_parsing.h"
#include "core/languages/language.h"
#include "ui/screens/payment_screens/sale_payment_widgets.h"
#include "ui/screens/sale_screens/sale_keypad_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/clear_layout.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QFrame *vline(const QColor &color)
{
    auto *line = new QFrame;
    line->setFixedWidth(1);
    // name() gives #rrggbb without the alpha part, so a translucent colour would come out opaque
    // here.
    line->setStyleSheet(QStringLiteral("background: %1;").arg(color.name()));
    return line;
}

// A box with the #fa9792 border that holds one currency's amount.
QWidget *amountBox(const QString &text)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("salePaymentAmountBox"));
    box->setAttribute(Qt::WA_StyledBackground, true);
    // The rule is tied to the object name to keep the border on the box; a rule without a selector
    // would reach the label inside it too.
    box->setStyleSheet(QStringLiteral("#salePaymentAmountBox { border: 1px solid #fa9792; border-radius: 4px; }"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(10, 4, 10, 4);
    row->addWidget(paymentLabel(text, 18, 700, dangerColor()));
    return box;
}

// Copies the currencies whose is_main is not true, in the order of App::currencyList. The result
// is empty when there are none, and the header then shows the main amount alone.
std::vector<CurrencyModel> otherCurrencies()
{
    std::vector<CurrencyModel> out;
    for (const CurrencyModel &c : App::currencyList) {
        if (c.is_main != true)
            out.push_back(c);
    }
    return out;
}

} // namespace

// Returns the lowest bound first, then the highest. Above 750 both are 500, which fixes the
// height; otherwise they follow the window. A height of 700 gives 410 and 510. A height of 300
// gives 110 for both, because the fallback of 250 is cut down to the highest bound, and from 200
// down both are 100.
QPair<int, int> SalePaymentModalWidget::bodyHeightBounds(int windowHeight)
{
    if (windowHeight > 750)
        return { 500, 500 };
    const int highest = windowHeight > 200 ? windowHeight - 190 : 100;
    const int lowest = windowHeight > 360 ? windowHeight - 290 : 250;
    // In a very low window the highest bound wins, so the dialog still fits.
    return { std::min(lowest, highest), highest };
}

// The column layouts have to exist before the two rebuild calls at the end, which clear and fill
// them. Without a payment controller the frame is still built, but the keypad starts empty and no
// payment types appear; the totals need both controllers.
SalePaymentModalWidget::SalePaymentModalWidget(const QVariantMap &args, QWidget *parent)
    : QWidget(parent), m_payment(this, false), m_sale(Registry::instance().find<SaleController>())
{
    using namespace sale_payment_dialog;
    setObjectName(QStringLiteral("salePaymentModal"));
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the white, rounded box would not be drawn.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#salePaymentModal { background: white; border-radius: 6px; }"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *title = paymentLabel(args.value(argTitle).toString(), 18, 700, textColor(), Qt::AlignLeft | Qt::AlignVCenter);
    title->setObjectName(QStringLiteral("salePaymentTitle"));
    title->setContentsMargins(16, 12, 16, 8);
    col->addWidget(title);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("salePaymentBody"));
    // The totals column gets what the others leave: 900 less 280 for the keypad, 240 for the types
    // and three lines of 1 is 377. Widening one of the fixed columns narrows the totals.
    m_body->setFixedWidth(900);
    auto *row = new QHBoxLayout(m_body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // --- keypad and predefined amounts
    auto *keypadCol = new QWidget(m_body);
    keypadCol->setFixedWidth(280);
    auto *kcol = new QVBoxLayout(keypadCol);
    kcol->setContentsMargins(0, 0, 0, 0);
    kcol->setSpacing(0);
    SalePaymentController *payment = m_payment;
    // The callbacks below hold this guarded pointer by value instead of the raw one, so a tap that
    // comes after the controller is gone does nothing.
    QPointer<SalePaymentController> guard(payment);
    SaleKeypadWidget::Params kp;
    kp.value = payment ? payment->inputAmount() : QString();
    // A key goes to the controller and not straight into the display; the display is set from
    // inputAmount by the connection further down.
    kp.onValueChanged = [guard](const QString &key) {
        if (guard)
            guard->onKeypadPressed(key);
    };
    kp.onClearValuePressed = [guard] {
        if (guard)
            guard->onKeypadClearPressed();
    };
    kp.inputMarginBottom = 3;
    kp.spacing = 0;
    m_keypad = new SaleKeypadWidget(kp, keypadCol);
    kcol->addWidget(m_keypad);
    auto *amounts = new QScrollArea(keypadCol);
    amounts->setWidgetResizable(true);
    amounts->setFrameShape(QFrame::NoFrame);
    enableDragScroll(amounts);
    auto *amountsHolder = new QWidget;
    auto *grid = new QGridLayout(amountsHolder);
    grid->setContentsMargins(0, 4, 0, 4);
    grid->setSpacing(0);
    int i = 0;
    // These buttons are built once, here. Unlike the payment types they have no connection behind
    // them, so a later change to App::predefinedPaymentAmountList does not show in a dialog that
    // is already open.
    for (const PredefinePaymentAmountModel &amount : App::predefinedPaymentAmountList) {
        const QString text = App::currencyFormat(amount.currency_id.value_or(0), amount.predefine_value.value_or(0.0));
        ButtonWidget::Options o;
        o.text = text;
        o.fontSize = 13;
        o.background = QColor(0xE3, 0xF2, 0xFD);
        o.color = palette::black87();
        o.border = ButtonWidget::Border { palette::grey300(), 0.5 };
        // A third of the 280 column is about 93, and seven tenths of that is about 65. The height
        // is a constant, so it has to be worked out again if the column width changes.
        o.height = 65; // 10 wide for 7 high in a third of the column
        o.padding = QMargins(2, 2, 2, 2);
        const int typeId = amount.payment_type_id.value_or(0);
        // The amount travels as its own text, apart from the currency text on the button, so the
        // display format is not what the controller receives.
        const QString value = amount_parsing::decimalText(amount.predefine_value.value_or(0.0));
        o.onTap = [guard, typeId, value] {
            if (guard)
                guard->onPaymentPredefinedAmountPressed(typeId, value);
        };
        auto *b = new ButtonWidget(o);
        b->setToolTip(text);
        b->setObjectName(QStringLiteral("salePaymentPredefined"));
        // Fills row by row: the fifth amount, index 4, lands in row 1, column 1.
        grid->addWidget(b, i / 3, i % 3);
        m_predefinedButtons.append(b);
        ++i;
    }
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    // The row after the last one takes the spare height, which keeps a few buttons at the top
    // instead of spreading them down the column.
    grid->setRowStretch(grid->rowCount(), 1);
    amounts->setWidget(amountsHolder);
    kcol->addWidget(amounts, 1);
    row->addWidget(keypadCol);
    row->addWidget(vline(palette::grey300()));

    // --- payment types
    auto *types = new QScrollArea(m_body);
    types->setObjectName(QStringLiteral("salePaymentTypes"));
    types->setFixedWidth(240);
    types->setWidgetResizable(true);
    types->setFrameShape(QFrame::NoFrame);
    types->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    enableDragScroll(types);
    m_typeHolder = new QWidget;
    m_typeGrid = new QVBoxLayout(m_typeHolder);
    m_typeGrid->setContentsMargins(0, 0, 0, 0);
    m_typeGrid->setSpacing(0);
    types->setWidget(m_typeHolder);
    row->addWidget(types);
    row->addWidget(vline(palette::grey300()));

    // --- totals and payments
    auto *totals = new QWidget(m_body);
    totals->setObjectName(QStringLiteral("salePaymentTotals"));
    m_totalsCol = new QVBoxLayout(totals);
    m_totalsCol->setContentsMargins(0, 0, 0, 0);
    m_totalsCol->setSpacing(0);
    row->addWidget(totals, 1);
    row->addWidget(vline(QColor(0xee, 0xee, 0xee)));
    col->addWidget(m_body, 1);

    auto *line = new QFrame(this);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #e0e0e0;"));
    col->addWidget(line);
    // A missing argument yields an empty callback, and calling an empty one would fail; hence the
    // test before each call in the footer's handlers.
    const auto withPrint = args.value(argOnPaymentWithPrint).value<UiCallback>();
    const auto withoutPrint = args.value(argOnPaymentWithoutPrint).value<UiCallback>();
    m_actions = new SalePaymentModalActionWidget(
        [withPrint] {
            if (withPrint)
                withPrint();
        },
        [withoutPrint] {
            if (withoutPrint)
                withoutPrint();
        },
        this);
    col->addWidget(m_actions);

    if (payment) {
        connect(&payment->inputAmount, &ObservableBase::changed, this, [this] {
            if (m_payment)
                m_keypad->setValue(m_payment->inputAmount());
        });
        // Types and totals have separate calls, so a new amount due does not rebuild the type
        // buttons.
        connect(&payment->paymentTypes, &ObservableBase::changed, this, [this] { m_typesCall.request(); });
        for (ObservableBase *o :
            { static_cast<ObservableBase *>(&payment->dueAmount), static_cast<ObservableBase *>(&payment->paidAmount),
                static_cast<ObservableBase *>(&payment->changeAmount) })
            connect(o, &ObservableBase::changed, this, [this] { m_totalsCall.request(); });
    }
    if (m_sale) {
        // The casts give the list one element type; the observables hold different value types,
        // and the loop could not be deduced from their own pointers.
        for (ObservableBase *o :
            { static_cast<ObservableBase *>(&m_sale->sale), static_cast<ObservableBase *>(&m_sale->payments),
                static_cast<ObservableBase *>(&m_sale->paymentBalance) })
            connect(o, &ObservableBase::changed, this, [this] { m_totalsCall.request(); });
    }
    // The connections report later changes only, so the first fill is done by hand.
    rebuildTypes();
    rebuildTotals();
}

SalePaymentModalWidget::~SalePaymentModalWidget() = default;

void SalePaymentModalWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    const QWidget *window = this->window();
    // The height is taken here because the widget may not yet sit in its final window during
    // construction. It is set at each show and is not followed while the window is resized. The
    // fallback of 800 leads to the fixed height of 500.
    const auto [lowest, highest] = bodyHeightBounds(window ? window->height() : 800);
    m_body->setMinimumHeight(lowest);
    m_body->setMaximumHeight(highest);
}

// Looks a button up by the text it shows, so the name must be in the language used at the last
// rebuild. With duplicate names the first one wins; an unknown name gives nullptr.
ButtonWidget *SalePaymentModalWidget::typeButton(const QString &name) const
{
    for (ButtonWidget *b : m_typeButtons) {
        if (b->text() == name)
            return b;
    }
    return nullptr;
}

void SalePaymentModalWidget::rebuildTypes()
{
    clearLayout(m_typeGrid);
    m_typeButtons.clear();
    if (!m_payment)
        return;
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    QPointer<SalePaymentController> guard(m_payment.get());
    int i = 0;
    for (const PaymentTypeModel &type : m_payment->paymentTypes()) {
        const QString name
            = App::textTranslate(type.payment_type_name_en, type.payment_type_name_kh.value_or(QString()));
        ButtonWidget::Options o;
        o.text = name;
        o.fontSize = 13;
        o.background = Qt::white;
        o.color = palette::black87();
        o.border = ButtonWidget::Border { palette::grey400(), 0.5 };
        o.height = 78; // 20 wide for 13 high in half the column
        o.padding = QMargins(4, 2, 4, 2);
        // The type is captured as a copy, since the list it comes from may be replaced while the
        // button still exists.
        o.onTap = [guard, type] {
            if (guard)
                guard->onPaymentTypePressed(type);
        };
        auto *b = new ButtonWidget(o);
        b->setToolTip(name);
        b->setObjectName(QStringLiteral("salePaymentType"));
        grid->addWidget(b, i / 2, i % 2);
        m_typeButtons.append(b);
        ++i;
    }
    // Both columns get the same stretch even when the second is empty, so a single type takes half
    // the width and not all of it.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    m_typeGrid->addLayout(grid);
    m_typeGrid->addStretch(1);
}

void SalePaymentModalWidget::rebuildTotals()
{
    clearLayout(m_totalsCol);
    // The lists and pointers are reset before the early return, so that the accessors do not hand
    // out widgets of the previous build. With a controller missing, isShowingEmpty() is therefore
    // false, although no payments are shown.
    m_cards.clear();
    m_summary = nullptr;
    m_empty = nullptr;
    m_headerTexts.clear();
    SalePaymentController *payment = m_payment;
    if (!payment || !m_sale)
        return;

    // --- header
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("salePaymentHeader"));
    header->setAttribute(Qt::WA_StyledBackground, true);
    // HexArgb keeps the 0.35 opacity in the colour text; plain name() would drop it and paint a
    // solid red tint.
    header->setStyleSheet(QStringLiteral("#salePaymentHeader { background: %1; }")
                              .arg(palette::withOpacity(palette::red100(), 0.35).name(QColor::HexArgb)));
    auto *hcol = new QVBoxLayout(header);
    hcol->setContentsMargins(8, 8, 8, 8);
    hcol->setSpacing(4);
    const std::vector<CurrencyModel> others = otherCurrencies();
    const QString totalLabel = translate(QStringLiteral("total_amount"));
    // The size counts the main currency too. With three entries the header shows the amount due,
    // and the two others as boxes in a strip that scrolls sideways; with one or two it shows the
    // bill's total side by side in each currency.
    if (App::currencyList.size() > 2) {
        const double due = payment->shownDueAmount();
        const QString main = App::mainCurrencyFormat(due);
        const QString dueLabel = payment->dueTitle();
        hcol->addWidget(paymentLabel(main, 24, 700, dangerColor()));
        hcol->addWidget(paymentLabel(dueLabel, 13, 400, palette::black54()));
        m_headerTexts << main << dueLabel;
        auto *boxes = new QScrollArea;
        boxes->setFrameShape(QFrame::NoFrame);
        boxes->setWidgetResizable(true);
        boxes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        boxes->setFixedHeight(48);
        enableDragScroll(boxes);
        auto *strip = new QWidget;
        auto *srow = new QHBoxLayout(strip);
        srow->setContentsMargins(0, 0, 0, 0);
        for (const CurrencyModel &c : others) {
            const QString text = App::currencyFormat(c.id.value_or(0), payment->dueIn(c));
            srow->addWidget(amountBox(text));
            m_headerTexts << text;
        }
        srow->addStretch(1);
        boxes->setWidget(strip);
        hcol->addWidget(boxes);
    } else {
        // The conversions below start from this value and not from the raw total, so they agree
        // with the main figure beside them. If it is 12.5, a currency with a rate of 4000 shows
        // 50000, and one without a rate shows 12.5.
        const double total = money_precision::shownInMain(m_sale->sale().get_total_amount());
        auto *srow = new QHBoxLayout;
        const QString main = App::mainCurrencyFormat(total);
        srow->addWidget(paymentLabel(main, 22, 700, dangerColor()), 1);
        m_headerTexts << main;
        for (const CurrencyModel &c : others) {
            const QString text = App::currencyFormat(c.id.value_or(0), total * c.exchange_rate.value_or(1.0));
            srow->addWidget(paymentLabel(text, 22, 700, dangerColor()), 1);
            m_headerTexts << text;
        }
        hcol->addLayout(srow);
        hcol->addWidget(paymentLabel(totalLabel, 13, 400, palette::black54()));
        m_headerTexts << totalLabel;
    }
    m_totalsCol->addWidget(header);

    // --- payments
    auto *area = new QScrollArea;
    area->setObjectName(QStringLiteral("salePaymentList"));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setStyleSheet(QStringLiteral("QScrollArea, #salePaymentListBody { background: #f9f9f9; }"));
    enableDragScroll(area);
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("salePaymentListBody"));
    auto *lcol = new QVBoxLayout(list);
    lcol->setContentsMargins(0, 0, 0, 0);
    lcol->setSpacing(0);
    const std::vector<SalePaymentModel> &entered = m_sale->payments();
    if (entered.empty()) {
        m_empty = new QWidget;
        auto *ecol = new QVBoxLayout(m_empty);
        ecol->addStretch(1);
        ecol->addWidget(new IconLabel(QStringLiteral("attach_money"), 48, palette::grey400()), 0, Qt::AlignCenter);
        ecol->addWidget(paymentLabel(translate(QStringLiteral("empty_record")), 16, 700, palette::grey400()));
        ecol->addStretch(1);
        lcol->addWidget(m_empty, 1);
    } else {
        QPointer<SalePaymentController> guard(payment);
        for (int index = 0; index < int(entered.size()); ++index) {
            // The index is the payment's place in the list at the time of this build. Once the
            // first of three is removed, the old second card would point at the third payment, so
            // a change to the list has to be reported for the cards to be built again.
            auto *card = new SalePaymentCardWidget(entered[index], [guard, index] {
                if (guard)
                    guard->onRemovePayment(index);
            });
            lcol->addWidget(card);
            m_cards.append(card);
        }
        lcol->addStretch(1);
    }
    area->setWidget(list);
    m_totalsCol->addWidget(area, 1);

    // --- summary
    m_summary = new SalePaymentSummaryWidget(payment, m_sale, {});
    m_totalsCol->addWidget(m_summary);
}
