/*
 * Draws a full-page payment view, and a small sheet that lists amounts by currency. The page keeps
 * a lasting frame of title bar, amount field, scrolling middle and pay buttons, while
 * rebuildHeader, rebuildTypes and rebuildPayments refill the layouts set aside in it. Amount
 * edits, type taps and removals go to the payment controller, and the pay buttons go to the sale
 * controller; their observables then request the rebuild of the part concerned. The sheet stands
 * apart from this: it takes ready texts from its arguments and draws them once.
 */
#include "ui/screens/payment_screens/sale_payment_screen.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/sale_controllers/sale_payment_routes.h"
#include "core/languages/language.h"
#include "core/services/app_service/i_app_service.h"
#include "ui/screens/payment_screens/sale_payment_widgets.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/clear_layout.h"
#include "ui/widgets/icon_button_theme_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_input/text_field_search_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Used by the page and by the currency sheet. As the colour is written without its alpha part, it
// comes out opaque.
QFrame *hline(const QColor &color)
{
    auto *line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(color.name()));
    return line;
}

} // namespace

// The frame is built first, then the observables are connected, then the three rebuild methods
// fill the layouts, which must exist by then. If a controller is missing the frame still appears:
// the header and the payments need both controllers, the types just the payment controller.
SalePaymentScreen::SalePaymentScreen(QWidget *parent)
    : QWidget(parent), m_payment(this, false), m_sale(Registry::instance().find<SaleController>())
{
    setObjectName(QStringLiteral("salePaymentScreen"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#salePaymentScreen { background: white; }"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    SalePaymentController *payment = m_payment;
    QPointer<SalePaymentController> guard(payment);

    // --- title bar
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("salePaymentBar"));
    bar->setAttribute(Qt::WA_StyledBackground, true);
    bar->setStyleSheet(QStringLiteral("#salePaymentBar { background: %1; }").arg(primaryColor().name()));
    bar->setFixedHeight(56);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(4, 0, 8, 0);
    m_close = new TapSurface(bar);
    m_close->setObjectName(QStringLiteral("salePaymentClose"));
    m_close->setFixedSize(48, 48);
    auto *closeRow = new QHBoxLayout(m_close);
    auto *glyph = new IconLabel(QStringLiteral("close"), 24, lightColor(), m_close);
    // Without this the icon would take the clicks that land on it, and the tap surface around it
    // would miss them.
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    closeRow->addWidget(glyph, 0, Qt::AlignCenter);
    m_close->setOnTap([guard] {
        if (guard)
            guard->onSmallScreenClose();
    });
    barRow->addWidget(m_close);
    barRow->addWidget(
        paymentLabel(translate(QStringLiteral("payment")), 18, 700, lightColor(), Qt::AlignLeft | Qt::AlignVCenter), 1);
    outer->addWidget(bar);

    // --- the page: centred, 800 wide at most
    m_page = new QWidget;
    auto *pageRow = new QHBoxLayout(m_page);
    pageRow->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget;
    body->setMaximumWidth(800);
    // Added without an alignment, so the body fills the row up to its limit and Qt centres it in a
    // wider one: a page 1000 wide leaves 100 on each side. An alignment flag would shrink it to
    // its size hint instead.
    pageRow->addWidget(body);
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("salePaymentPhoneHeader"));
    header->setAttribute(Qt::WA_StyledBackground, true);
    header->setStyleSheet(QStringLiteral("#salePaymentPhoneHeader { background: %1; }")
                              .arg(palette::withOpacity(palette::red100(), 0.35).name(QColor::HexArgb)));
    // The tinted header widget stays; rebuildHeader replaces just the contents of this layout.
    m_headerCol = new QVBoxLayout(header);
    m_headerCol->setContentsMargins(8, 8, 8, 8);
    col->addWidget(header);

    TextFieldSearchWidget::Options so;
    so.keyboardType = TextInputType::Number;
    so.hintText = translate(QStringLiteral("enter_amount"));
    so.value = payment ? payment->inputAmount() : QString();
    so.background = palette::grey100();
    so.color = palette::black87();
    so.hintColor = palette::black54();
    // Two ways lead to inputAmount: the first callback opens the app's keyboard and stores what it
    // returns, the second stores the text of the field itself. Neither touches the other's
    // display, because the connection on inputAmount brings the field up to date.
    m_amount = new TextFieldSearchWidget(
        QStringLiteral("dialpad"),
        [guard] {
            if (!guard)
                return;
            locator().get<IAppService>().onKeyboardShow(
                translate(QStringLiteral("enter_amount")),
                [guard](const QString &text) {
                    // The keyboard may answer after the controller is gone, so the guard is tested
                    // again here. An empty answer becomes "0", while "12.5" is stored as it is;
                    // the field's own callback below stores an empty text unchanged.
                    if (guard)
                        guard->inputAmount = text.isEmpty() ? QStringLiteral("0") : text;
                },
                QString(), true, true);
        },
        [guard](const QString &text) {
            if (guard)
                guard->inputAmount = text;
        },
        so);
    m_amount->setObjectName(QStringLiteral("salePaymentAmount"));
    m_amount->setFixedHeight(48);
    auto *amountHolder = new QWidget;
    auto *amountRow = new QHBoxLayout(amountHolder);
    amountRow->setContentsMargins(10, 8, 10, 8);
    amountRow->addWidget(m_amount);
    col->addWidget(amountHolder);

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    enableDragScroll(scroll);
    auto *scrolled = new QWidget;
    auto *scol = new QVBoxLayout(scrolled);
    scol->setContentsMargins(0, 0, 0, 0);
    scol->setSpacing(0);
    // The types and the payments each get a layout of their own inside the scrolled column, so a
    // rebuild can clear one of them without losing the lines and the caption between them.
    m_typesCol = new QVBoxLayout;
    scol->addLayout(m_typesCol);
    scol->addSpacing(8);
    scol->addWidget(hline(dangerColor()));
    scol->addWidget(paymentLabel(translate(QStringLiteral("payment_data")), 15, 700, palette::black87()));
    scol->addWidget(hline(dangerColor()));
    m_paymentsCol = new QVBoxLayout;
    m_paymentsCol->setSpacing(0);
    scol->addLayout(m_paymentsCol);
    scol->addStretch(1);
    scroll->setWidget(scrolled);
    col->addWidget(scroll, 1);

    // --- footer
    m_summaryCol = new QVBoxLayout;
    col->addLayout(m_summaryCol);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 4, 8, 8);
    buttons->setSpacing(6);
    QPointer<SaleController> sale = m_sale;
    // This helper captures by reference because it runs only within the constructor. The tap
    // handler inside it outlives the constructor and therefore captures its own copies of the
    // guarded pointer and the option.
    const auto pay = [&](const QString &key, const QString &icon, const QString &option) {
        IconButtonThemeWidget::Params p;
        p.icon = icon;
        p.label = translate(key);
        p.onTap = [sale, option] {
            if (sale)
                sale->onPaymentProcces(option, false, true);
        };
        p.background = palette::red100();
        p.border = ButtonWidget::Border { dangerColor(), 1 };
        p.color = dangerColor();
        p.height = 57;
        auto *b = new IconButtonThemeWidget(p);
        // The translation key doubles as the object name, so changing it affects the label as well
        // as any lookup or style by name.
        b->setObjectName(key);
        b->setDoubleTapSwallowed(false);
        buttons->addWidget(b, 1);
        return b;
    };
    // The arguments are the label key, the icon and the option passed to onPaymentProcces. Here
    // "print" is both icon and option; the second button shows that the two are independent.
    m_withPrint = pay(QStringLiteral("payment_with_print"), QStringLiteral("print"), QStringLiteral("print"));
    m_withoutPrint
        = pay(QStringLiteral("payment_without_print"), QStringLiteral("print_disabled"), QStringLiteral("no_print"));
    col->addLayout(buttons);

    // The page alone goes into the overlay; the title bar with its close button is a separate row
    // above it. Without a sale controller the overlay starts idle.
    m_overlay = new LoadingOverlayWidget(m_page, m_sale ? m_sale->isLoading() : false, this);
    outer->addWidget(m_overlay, 1);

    if (payment) {
        // Typing in the field sets inputAmount, which leads back here. The comparison ends that
        // loop, and it also spares the cursor, which setText would move to the end in the middle
        // of an edit.
        connect(&payment->inputAmount, &ObservableBase::changed, this, [this] {
            if (m_payment && m_amount->text() != m_payment->inputAmount())
                m_amount->lineEdit()->setText(m_payment->inputAmount());
        });
        connect(&payment->paymentTypes, &ObservableBase::changed, this, [this] { m_typesCall.request(); });
        // The header is requested from dueAmount and sale, the payments and the summary from the
        // other amounts, the payment list and the balance. A new payment thus reaches the header
        // through dueAmount or sale, not through the list itself.
        connect(&payment->dueAmount, &ObservableBase::changed, this, [this] { m_headerCall.request(); });
        for (ObservableBase *o : { static_cast<ObservableBase *>(&payment->paidAmount),
                 static_cast<ObservableBase *>(&payment->changeAmount) })
            connect(o, &ObservableBase::changed, this, [this] { m_paymentsCall.request(); });
    }
    if (m_sale) {
        connect(&m_sale->sale, &ObservableBase::changed, this, [this] { m_headerCall.request(); });
        // The observables hold different value types, so the casts are needed to give the loop a
        // single pointer type.
        for (ObservableBase *o : { static_cast<ObservableBase *>(&m_sale->payments),
                 static_cast<ObservableBase *>(&m_sale->paymentBalance) })
            connect(o, &ObservableBase::changed, this, [this] { m_paymentsCall.request(); });
        connect(&m_sale->isLoading, &ObservableBase::changed, this, [this] {
            if (m_sale)
                m_overlay->setBusy(m_sale->isLoading());
        });
    }
    // First fill; the connections above report later changes only.
    rebuildHeader();
    rebuildTypes();
    rebuildPayments();
}

SalePaymentScreen::~SalePaymentScreen() = default;

void SalePaymentScreen::rebuildHeader()
{
    // Cleared before the controllers are tested, so a missing one leaves an empty header and not
    // the amounts of the last build.
    clearLayout(m_headerCol);
    m_headerTexts.clear();
    if (!m_payment || !m_sale)
        return;
    const QString title = m_payment->dueTitle().toUpper();
    m_headerCol->addWidget(paymentLabel(title, 14, 700, palette::black87()));
    m_headerTexts << title;
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(52);
    // The scroll area and the strip in it are both transparent, so the header's tint shows behind
    // the boxes.
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    enableDragScroll(scroll);
    auto *strip = new QWidget;
    strip->setStyleSheet(QStringLiteral("background: transparent;"));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    // One stretch goes before the first box and one after each, which spaces them evenly: three
    // boxes share the spare width among four equal gaps. When the boxes need more than the width,
    // the strip scrolls sideways.
    row->addStretch(1);
    // Adds the box to the row and its text to m_headerTexts together, so the list keeps the order
    // on screen: title, main currency, then the others as they stand in App::currencyList.
    const auto box = [&](const QString &text) {
        auto *b = new QWidget;
        b->setObjectName(QStringLiteral("salePaymentAmountBox"));
        b->setAttribute(Qt::WA_StyledBackground, true);
        b->setStyleSheet(QStringLiteral("#salePaymentAmountBox { border: 1px solid #fa9792; border-radius: 4px; }"));
        auto *r = new QHBoxLayout(b);
        r->setContentsMargins(10, 4, 10, 4);
        r->addWidget(paymentLabel(text, 17, 700, dangerColor()));
        row->addWidget(b);
        row->addStretch(1);
        m_headerTexts << text;
    };
    // The amount due in every currency, the main one included.
    const double due = m_payment->shownDueAmount();
    box(App::mainCurrencyFormat(due));
    for (const CurrencyModel &c : App::currencyList) {
        if (c.is_main != true)
            box(App::currencyFormat(c.id.value_or(0), m_payment->dueIn(c)));
    }
    scroll->setWidget(strip);
    m_headerCol->addWidget(scroll);
}

void SalePaymentScreen::rebuildTypes()
{
    clearLayout(m_typesCol);
    m_typeButtons.clear();
    if (!m_payment)
        return;
    // One or two types share the width; more go three to a row. The columns share the width equally, so the
    // buttons follow the screen's width.
    const std::vector<PaymentTypeModel> &types = m_payment->paymentTypes();
    // Two types give two columns. Four give three columns, with the last type, index 3, in row 1,
    // column 0. An empty list also gives 3, and the loop below then adds nothing.
    const int perRow = types.size() == 1 || types.size() == 2 ? int(types.size()) : 3;
    auto *grid = new QGridLayout;
    grid->setContentsMargins(10, 4, 10, 4);
    grid->setSpacing(0);
    for (int c = 0; c < perRow; ++c)
        grid->setColumnStretch(c, 1);
    QPointer<SalePaymentController> guard(m_payment.get());
    int i = 0;
    for (const PaymentTypeModel &type : types) {
        const QString name = App::textTranslate(type.payment_type_name_en, type.payment_type_name_kh);
        ButtonWidget::Options o;
        o.text = name;
        o.fontSize = 14;
        o.background = Qt::white;
        o.color = palette::black87();
        o.border = ButtonWidget::Border { palette::grey400(), 0.5 };
        o.height = 65;
        o.padding = QMargins(4, 2, 4, 2);
        // Holds a copy of the type, so the button does not depend on the list that is being read
        // here.
        o.onTap = [guard, type] {
            if (guard)
                guard->onPaymentTypePressed(type);
        };
        auto *b = new ButtonWidget(o);
        b->setToolTip(name);
        b->setObjectName(QStringLiteral("salePaymentType"));
        // The width hint is ignored so that a long name cannot widen its column at the others'
        // expense; the tooltip carries the whole name.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        grid->addWidget(b, i / perRow, i % perRow);
        m_typeButtons.append(b);
        ++i;
    }
    m_typesCol->addLayout(grid);
}

// Clears two layouts because the cards scroll with the page while the summary sits in the footer.
// With no payments entered the card list stays empty and the summary is still built.
void SalePaymentScreen::rebuildPayments()
{
    clearLayout(m_paymentsCol);
    clearLayout(m_summaryCol);
    m_cards.clear();
    m_summary = nullptr;
    if (!m_payment || !m_sale)
        return;
    QPointer<SalePaymentController> guard(m_payment.get());
    const std::vector<SalePaymentModel> &entered = m_sale->payments();
    for (int index = 0; index < int(entered.size()); ++index) {
        // The card knows its payment by position alone. Removing one shifts those after it, so the
        // cards have to be rebuilt whenever the list changes, which the connection on payments
        // requests.
        auto *card = new SalePaymentCardWidget(entered[index], [guard, index] {
            if (guard)
                guard->onRemovePayment(index);
        });
        m_paymentsCol->addWidget(card);
        m_cards.append(card);
    }
    SalePaymentSummaryWidget::Options so;
    so.phone = true;
    m_summary = new SalePaymentSummaryWidget(m_payment, m_sale, so);
    m_summaryCol->addWidget(m_summary);
}

// Expects a title and a list of maps, each with a name and an amount already formatted as text. A
// missing list reads as empty and leaves the title and the line; a missing entry in a row reads as
// an empty text.
SalePaymentCurrencyListWidget::SalePaymentCurrencyListWidget(const QVariantMap &args, QWidget *parent) : QWidget(parent)
{
    using namespace sale_payment_currency_sheet;
    setObjectName(QStringLiteral("salePaymentCurrencySheet"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#salePaymentCurrencySheet { background: white; }"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(16, 12, 16, 16);
    col->setSpacing(6);
    col->addWidget(paymentLabel(args.value(argTitle).toString(), 16, 700, palette::black87()));
    col->addWidget(hline(palette::grey300()));
    for (const QVariant &v : args.value(argRows).toList()) {
        const QVariantMap row = v.toMap();
        auto *r = new QHBoxLayout;
        const QString name = row.value(argName).toString();
        const QString amount = row.value(argAmount).toString();
        // The stretch gives the spare width to the name, which pushes the amounts to the right
        // edge, where they line up.
        r->addWidget(paymentLabel(name, 14, 400, palette::black87(), Qt::AlignLeft | Qt::AlignVCenter, true), 1);
        r->addWidget(paymentLabel(amount, 14, 400, palette::black87(), Qt::AlignRight | Qt::AlignVCenter, true));
        col->addLayout(r);
        // Keeps each row as one text with a bar between the parts: the name Dollar with the amount
        // 5.00 becomes Dollar|5.00.
        m_rows.append(name + QLatin1Char('|') + amount);
    }
}
