/*
 * Builds two small payment dialogs: one keys in a fee, the other picks a room. The fee entry keeps
 * mode and digits in one state object; keys and mode taps change that state first, then a redraw
 * copies it to the keypad and buttons. The room dialog keeps its search text in the payment
 * controller, whose change signal refills the room buttons. Both take their title and result
 * callback from the argument map and put up with a missing callback.
 */
#include "ui/screens/payment_screens/sale_payment_entry_dialogs.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/controllers/sale_controllers/sale_payment_controller.h"
#include "core/controllers/sale_controllers/sale_payment_routes.h"
#include "core/languages/language.h"
#include "ui/screens/payment_screens/sale_payment_widgets.h"
#include "ui/screens/sale_screens/sale_keypad_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/dismiss_gestures.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The label has no parent yet; the layout it is added to gives it one.
TextWidget *title(const QString &text)
{
    TextWidget::Style st;
    st.size = 17;
    st.weight = 700;
    st.color = textColor();
    auto *t = new TextWidget(text, st);
    t->setObjectName(QStringLiteral("dialogTitle"));
    return t;
}

// All parameters are taken by value because the coroutine outlives the tap that starts it. The
// state is thus a snapshot: keys pressed while the snack bar closes do not change the fee handed
// on.
QCoro::Task<void> acceptFee(QPointer<SalePaymentManualFeeEntryWidget> self, SalePaymentFeeEntry state,
    std::function<void(bool, double)> onAccepted)
{
    co_await App::onCloseSnackBar();
    // The dialog may have been destroyed during the wait; the fee is then dropped and the callback
    // is not run.
    if (!self)
        co_return;
    // An empty result from the state hands nothing on.
    if (const auto fee = state.accept(); fee && onAccepted)
        onAccepted(fee->isPercent, fee->value);
}

} // namespace

SalePaymentManualFeeEntryWidget::SalePaymentManualFeeEntryWidget(
    std::function<void(bool, double)> onAccepted, QWidget *parent)
    : QWidget(parent), m_onAccepted(std::move(onAccepted))
{
    setObjectName(QStringLiteral("salePaymentManualFeeEntry"));
    setFixedWidth(320);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *modes = new QHBoxLayout;
    modes->setSpacing(0);
    // Makes one half of the mode switch. The caption ignores the mouse so that a tap on the text
    // reaches the surface below it. The tap handler holds its mode by value, since it runs long
    // after the constructor's locals are gone.
    const auto mode = [&](const QString &suffix, bool percent, TextWidget **caption) {
        auto *b = new TapSurface(this);
        b->setFixedHeight(40);
        auto *row = new QHBoxLayout(b);
        row->setContentsMargins(4, 0, 4, 0);
        *caption = new TextWidget(translate(QStringLiteral("fee")) + suffix, {}, b);
        (*caption)->setAttribute(Qt::WA_TransparentForMouseEvents);
        (*caption)->setAlignment(Qt::AlignCenter);
        row->addWidget(*caption);
        b->setOnTap([this, percent] {
            m_state.isPercent = percent;
            redraw();
        });
        // Equal stretch shares the fixed width of 320 as 160 for each mode.
        modes->addWidget(b, 1);
        return b;
    };
    m_percent = mode(QStringLiteral(" (%)"), true, &m_percentText);
    m_percent->setObjectName(QStringLiteral("feePercentMode"));
    m_amount = mode(QStringLiteral(" ($)"), false, &m_amountText);
    m_amount->setObjectName(QStringLiteral("feeAmountMode"));
    col->addLayout(modes);
    auto *line = new QFrame(this);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(dangerColor().name()));
    col->addWidget(line);

    SaleKeypadWidget::Params kp;
    kp.value = m_state.feeText;
    // The keypad's own value is not the source of truth: each key goes through the state, and
    // redraw sends the resulting text back.
    kp.onValueChanged = [this](const QString &key) {
        m_state.onValueChanged(key);
        redraw();
    };
    kp.onClearValuePressed = [this] {
        m_state.onClearValuePressed();
        redraw();
    };
    kp.inputMarginBottom = 3;
    kp.spacing = 0;
    m_keypad = new SaleKeypadWidget(kp, this);
    col->addWidget(m_keypad);
    col->addSpacing(6);

    ButtonWidget::Options ao;
    ao.text = translate(QStringLiteral("accept"));
    ao.background = primaryColor();
    ao.color = Qt::white;
    ao.height = 45;
    ao.radius = 3;
    QPointer<SalePaymentManualFeeEntryWidget> self(this);
    ao.onTap = [self] {
        if (self)
            acceptFee(self, self->m_state, self->m_onAccepted);
    };
    m_accept = new ButtonWidget(ao, this);
    m_accept->setObjectName(QStringLiteral("feeAccept"));
    col->addWidget(m_accept);
    // Must come after the keypad and both captions exist, as redraw uses them without a null
    // check.
    redraw();
}

void SalePaymentManualFeeEntryWidget::redraw()
{
    m_keypad->setValue(m_state.feeText);
    const auto paint = [](TapSurface *b, TextWidget *caption, bool chosen) {
        TapSurface::Look look;
        look.fill = chosen ? dangerColor() : QColor(Qt::transparent);
        b->setLook(look);
        TextWidget::Style st;
        st.size = 14;
        st.alignment = Qt::AlignCenter;
        st.color = chosen ? QColor(Qt::white) : palette::black87();
        caption->setStyle(st);
    };
    // The two calls get opposite flags, so exactly one mode is highlighted.
    paint(m_percent, m_percentText, m_state.isPercent);
    paint(m_amount, m_amountText, !m_state.isPercent);
}

QWidget *buildSalePaymentFeeDialog(const QVariantMap &args)
{
    using namespace sale_payment_fee_dialog;
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("salePaymentFeeDialog"));
    // Its own sheet, so that the dialog frame's white background does not reach the keys and buttons.
    card->setStyleSheet(QStringLiteral("#salePaymentFeeDialog { background: white; border-radius: 8px; }"));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(16, 12, 16, 16);
    col->setSpacing(10);
    col->addWidget(title(args.value(argTitle).toString()));
    const auto onAccepted = args.value(argOnAccepted).value<UiValueCallback>();
    // The callback takes a single value, so mode and number travel as a list: 5 percent arrives as
    // [true, 5.0], an amount of 5 as [false, 5.0].
    col->addWidget(new SalePaymentManualFeeEntryWidget([onAccepted](bool isPercent, double value) {
        if (onAccepted)
            onAccepted(QVariantList { isPercent, value });
    }));
    new TapOutsideCloses(card);
    return card;
}

// Works without a payment controller too: the search then starts empty and filters nothing, and
// all the rooms passed in are shown.
SalePaymentRoomModalWidget::SalePaymentRoomModalWidget(const QVariantMap &args, QWidget *parent)
    : QWidget(parent), m_payment(Registry::instance().find<SalePaymentController>())
{
    using namespace sale_payment_room_dialog;
    setObjectName(QStringLiteral("salePaymentRoomDialog"));
    // A QWidget subclass paints its style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#salePaymentRoomDialog { background: white; border-radius: 8px; }"));
    // 400 for the content plus the side margins of 16 each.
    setFixedWidth(400 + 32);
    m_rooms = args.value(argRooms).toStringList();
    const auto onRoom = args.value(argOnRoomPressed).value<UiValueCallback>();
    // Wrapped so that the room buttons can call it without testing for a missing callback.
    m_onRoom = [onRoom](const QString &room) {
        if (onRoom)
            onRoom(room);
    };
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(16, 12, 16, 16);
    col->setSpacing(8);
    col->addWidget(title(args.value(argTitle).toString()));

    TextFieldWidget::Options fo;
    fo.hintText = translate(QStringLiteral("search"));
    fo.icon = IconGlyph { QStringLiteral("keyboard") };
    QPointer<SalePaymentController> guard = m_payment;
    // Typing only writes the controller's search text; the buttons are refilled by the change
    // signal connected below.
    fo.onValueChanged = [guard](const QString &text) {
        if (guard)
            guard->roomSearch = text;
    };
    fo.onIconPressed = [guard](const QString &text) {
        if (guard)
            guard->onKeyboardIconPressed(text);
    };
    m_search = new TextFieldWidget(m_payment ? m_payment->roomSearch() : QString(), fo, this);
    m_search->setObjectName(QStringLiteral("salePaymentRoomSearch"));
    col->addWidget(m_search);

    auto *scroll = new QScrollArea(this);
    // The fixed height keeps the dialog from shrinking as the search leaves fewer rooms.
    scroll->setFixedHeight(400);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    enableDragScroll(scroll);
    auto *holder = new QWidget;
    m_roomCol = new QVBoxLayout(holder);
    m_roomCol->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(holder);
    col->addWidget(scroll);
    if (m_payment) {
        connect(&m_payment->roomSearch, &ObservableBase::changed, this, [this] {
            // A search text set outside the field is copied into it; when the change came from
            // typing here the texts already match and the field is left alone.
            if (m_payment && m_search->text() != m_payment->roomSearch())
                m_search->setControllerInput(m_payment->roomSearch());
            rebuildRooms();
        });
    }
    // The first fill already applies a search text still held by the controller.
    rebuildRooms();
    new TapOutsideCloses(this);
}

void SalePaymentRoomModalWidget::rebuildRooms()
{
    // Deleting a layout item does not delete its widget, so the widget goes first and takes the
    // old buttons inside it along.
    while (QLayoutItem *item = m_roomCol->takeAt(0)) {
        if (QWidget *w = item->widget())
            delete w;
        else if (QLayout *l = item->layout())
            delete l;
        delete item;
    }
    // These pointers refer to buttons just deleted, so the list is emptied before it is filled
    // again.
    m_buttons.clear();
    auto *flowHolder = new QWidget;
    auto *flow = new FlowLayout(flowHolder, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    const QStringList shown = m_payment ? m_payment->visibleRooms(m_rooms) : m_rooms;
    for (const QString &room : shown) {
        ButtonWidget::Options o;
        o.text = room;
        o.background = infoColor();
        o.color = Qt::white;
        // Three buttons fit a row: 3 × 123 plus two gaps of 6 is 381 of the 400 available.
        o.width = 123;
        o.height = 50;
        o.radius = 3;
        // A local copy lets the tap handler work without reaching back into the dialog.
        const auto onRoom = m_onRoom;
        o.onTap = [onRoom, room] { onRoom(room); };
        auto *b = new ButtonWidget(o);
        b->setObjectName(QStringLiteral("salePaymentRoom"));
        flow->addWidget(b);
        m_buttons.append(b);
    }
    m_roomCol->addWidget(flowHolder);
    // Takes up the spare height so that a few rooms stay at the top.
    m_roomCol->addStretch(1);
}
