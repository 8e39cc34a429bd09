/*
 * Builds the sale's card dialog: a face that draws one card as it stands at that moment, and a
 * host widget that replaces the whole face when the controller's card or scan mode changes. Taps
 * on the face, typed codes and scanned barcodes all go to a SaleMembershipCardController, and its
 * change signals lead back to rebuild() through m_rebuildCall. The face's labels and buttons are
 * fixed once built. What must outlive a face, such as a half-typed code, is therefore kept in the
 * controller.
 */
#include "ui/screens/customer_screens/membership_card_widget.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/sale_controllers/membership_card_routes.h"
#include "core/controllers/widget_controllers/text_editing_controller.h"
#include "core/languages/language.h"
#include "ui/widgets/barcode_listener.h"
#include "ui/widgets/dismiss_gestures.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
TextWidget *faceText(const QString &value, double size, int weight, QWidget *parent, const QColor &color = Qt::white,
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    TextWidget::Style st;
    st.size = size;
    st.weight = weight;
    st.color = color;
    st.alignment = align;
    return new TextWidget(value, st, parent);
}

// Makes a round button: 40 by 40 with a corner radius of 20, half the side. The callback is moved
// into the button, so whatever it captures must stay valid, or be checked, for as long as the
// button exists.
TapSurface *glyphButton(const QString &glyph, const QColor &color, const QString &tooltip, const QString &name,
    std::function<void()> onTap, QWidget *parent)
{
    auto *b = new TapSurface(parent);
    b->setObjectName(name);
    b->setFixedSize(40, 40);
    TapSurface::Look look;
    look.radius = 20;
    b->setLook(look);
    auto *l = new QHBoxLayout(b);
    l->setContentsMargins(0, 0, 0, 0);
    auto *icon = new IconLabel(glyph, 24, color, b);
    // The icon lets mouse events through; otherwise it would take the presses in the middle of the
    // button and the TapSurface below would not get them.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->addWidget(icon, 0, Qt::AlignCenter);
    b->setToolTip(tooltip);
    b->setOnTap(std::move(onTap));
    return b;
}
} // namespace

// Scan mode, card values and canAccept() are read here once. A later change of any of them shows
// only in a new face, which is why the host rebuilds instead of updating this one.
MembershipCardFaceWidget::MembershipCardFaceWidget(
    const CustomerCardModel &card, const std::optional<QString> &customerName, QWidget *parent)
    : customer_style::CardFace(false, parent), m_controller(Registry::instance().put<SaleMembershipCardController>())
{
    setObjectName(QStringLiteral("membershipCardFace"));
    // Card-sized; narrower in a phone's dialog.
    setFixedHeight(240);
    setMinimumWidth(300);
    setMaximumWidth(380);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(20, 16, 20, 18);
    col->setSpacing(8);
    // The button and field callbacks hold this guarded pointer, so a tap that comes after the
    // controller was destroyed does nothing.
    QPointer<SaleMembershipCardController> c = m_controller;
    const bool scan = m_controller->isScanMode();

    // The translated default stands in only for a missing name; a name that is present but empty
    // stays empty.
    m_title = faceText(card.card_name.value_or(translate(QStringLiteral("membership_card"))).toUpper(), 16, 700, this,
        Qt::white, Qt::AlignCenter);
    m_title->setObjectName(QStringLiteral("cardTitle"));
    col->addWidget(m_title);

    auto *strip = new customer_style::ColorBox(Qt::white, this);
    strip->setObjectName(QStringLiteral("cardStrip"));
    strip->setFixedHeight(44);
    auto *sl = new QHBoxLayout(strip);
    sl->setContentsMargins(2, 2, 2, 2);
    sl->setSpacing(4);
    // The toggle shows the mode it leads to, not the current one: the keyboard glyph in scan mode,
    // the scan frame in input mode.
    m_toggle = glyphButton(
        scan ? QStringLiteral("keyboard") : QStringLiteral("crop_free"), textColor(),
        translate(scan ? QStringLiteral("switch_to_input") : QStringLiteral("switch_to_scan")),
        QStringLiteral("modeToggle"),
        [c] {
            if (c)
                c->onScanModeToggled();
        },
        strip);
    sl->addWidget(m_toggle);
    // Each mode builds only its own widgets. In scan mode m_field and m_keyboard stay null, in
    // input mode m_code and m_search do, so callers of the accessors must expect null.
    if (scan) {
        m_code = faceText(card.card_code.value_or(QString()), 18, 700, strip, textColor(), Qt::AlignCenter);
        m_code->setObjectName(QStringLiteral("cardCode"));
        sl->addWidget(m_code, 1);
        m_search = glyphButton(
            QStringLiteral("search"), textColor(), translate(QStringLiteral("search")), QStringLiteral("searchButton"),
            [] {
                if (ui_port::isInstalled())
                    ui_port::get().showDialog(membership_card_routes::cardList, {});
            },
            strip);
        sl->addWidget(m_search);
    } else {
        m_field = new QLineEdit(strip);
        m_field->setObjectName(QStringLiteral("codeField"));
        m_field->setAlignment(Qt::AlignCenter);
        m_field->setFrame(false);
        m_field->setFont(appFont(18, 700));
        m_field->setStyleSheet(QStringLiteral("QLineEdit { border: none; background: transparent; color: #364254; }"));
        // The field is new with each face, so its text is taken from the controller; without this
        // a rebuild would lose what was typed.
        m_field->setText(m_controller->codeTextController->text());
        TextEditingController *holder = m_controller->codeTextController;
        // textEdited fires for the user's edits only, not for setText(), so text put in by the
        // handler below is not sent back to the holder.
        connect(m_field, &QLineEdit::textEdited, holder, &TextEditingController::setText);
        // The comparison keeps the cursor in place, because setText() moves it to the end. Typing
        // 7 between the digits of 12 gives 172 in the field and then in the holder; the echo finds
        // equal text and leaves the cursor after the 7. With m_field as context the connection
        // ends with the field, though the holder lives on.
        connect(holder, &TextEditingController::textChanged, m_field, [this](const QString &t) {
            if (m_field->text() != t)
                m_field->setText(t);
        });
        connect(m_field, &QLineEdit::returnPressed, this, [this, c] {
            if (c)
                c->onMembershipCardSubmited(m_field->text());
        });
        sl->addWidget(m_field, 1);
        m_field->setFocus(Qt::OtherFocusReason);
        m_keyboard = glyphButton(
            QStringLiteral("keyboard"), textColor(), translate(QStringLiteral("search")),
            QStringLiteral("keyboardButton"),
            [c] {
                if (c)
                    c->onTextInput();
            },
            strip);
        sl->addWidget(m_keyboard);
    }
    col->addWidget(strip);
    col->addSpacing(4);

    // A card without a discount value gets the hint in the same label, so m_discount is set either
    // way and discountText() returns whichever text is shown.
    if (!card.discount_value) {
        m_discount = faceText(
            translate(QStringLiteral("input_code_or_scan_code_card")), 15, 500, this, Qt::white, Qt::AlignCenter);
    } else {
        m_discount = faceText(customer_style::cardDiscountText(card), 36, 800, this, Qt::white, Qt::AlignCenter);
    }
    m_discount->setObjectName(QStringLiteral("cardDiscount"));
    m_discount->setWordWrap(true);
    col->addWidget(m_discount, 1);
    m_expiry = faceText(
        card.expiry_date ? App::dateFormat(card.expiry_date) : QString(), 12, 500, this, Qt::white, Qt::AlignCenter);
    m_expiry->setObjectName(QStringLiteral("cardExpiry"));
    m_expiry->setVisible(card.expiry_date.has_value());
    col->addWidget(m_expiry);

    auto *bottom = new QHBoxLayout;
    const QString holder = customerName.value_or(QString());
    m_holder = faceText(holder.toUpper(), 13, 700, this);
    m_holder->setObjectName(QStringLiteral("cardHolder"));
    m_holder->setVisible(!holder.isEmpty());
    bottom->addWidget(m_holder, 1, Qt::AlignBottom);
    // The button exists only if the controller could accept when the face was built; otherwise
    // m_accept stays null.
    if (m_controller->canAccept()) {
        m_accept = glyphButton(
            QStringLiteral("chevron_right"), Qt::white, translate(QStringLiteral("accept")),
            QStringLiteral("acceptButton"),
            [c] {
                if (c)
                    c->onAcceptPressed();
            },
            this);
        // This replaces the whole look set by glyphButton(), so the radius has to be given again
        // beside the translucent white fill.
        TapSurface::Look look;
        look.radius = 20;
        look.fill = QColor(255, 255, 255, 50);
        m_accept->setLook(look);
        bottom->addWidget(m_accept, 0, Qt::AlignRight);
    }
    col->addLayout(bottom);
}

// Prefers the largest width and the fixed height set in the constructor, so a layout can only make
// the face narrower, down to 300.
QSize MembershipCardFaceWidget::sizeHint() const
{
    return QSize(380, 240);
}

QString MembershipCardFaceWidget::titleText() const
{
    return m_title->text();
}

QString MembershipCardFaceWidget::codeText() const
{
    return m_code ? m_code->text() : QString();
}

QString MembershipCardFaceWidget::discountText() const
{
    return m_discount->text();
}

// isVisibleTo() asks whether the label itself was hidden. isVisible() would also be false while
// the dialog is not yet on screen, and the date would be reported as empty.
QString MembershipCardFaceWidget::expiryText() const
{
    return m_expiry->isVisibleTo(this) ? m_expiry->text() : QString();
}

QString MembershipCardFaceWidget::holderText() const
{
    return m_holder->isVisibleTo(this) ? m_holder->text() : QString();
}

MembershipCardWidget::MembershipCardWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("membershipCardWidget"));
    // A plain dialog with round corners around the face; it has no buttons of its own and closes with a tap
    // beside it.
    setAttribute(Qt::WA_StyledBackground);
    // The id selector limits the white background and round corners to this widget, so the face
    // and its children do not inherit them.
    setStyleSheet(QStringLiteral("#membershipCardWidget { background: white; border-radius: 10px; }"));
    new TapOutsideCloses(this);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    QPointer<SaleMembershipCardController> c = m_controller.get();
    m_listener = new BarcodeListener(
        [c](const QString &code) {
            if (c)
                c->onBarcodeScanned(code);
        },
        this);
    SaleMembershipCardController *controller = m_controller.get();
    // The change may start in the handler of a button on the face, and rebuild() deletes that
    // face, so it is requested through m_rebuildCall and not called directly.
    connect(&controller->customerCard, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    connect(&controller->isScanMode, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    rebuild();
}

// Replaces the face with one made from the controller's present state. Without a card an empty
// model is passed, and the holder is given only when the card has a customer. If the controller is
// gone the old face stays as it is.
void MembershipCardWidget::rebuild()
{
    SaleMembershipCardController *c = m_controller.get();
    if (!c)
        return;
    const CustomerCardModel card = c->customerCard().value_or(CustomerCardModel {});
    std::optional<QString> holder;
    if (c->customerCard() && c->customerCard()->customer)
        holder = c->customerCard()->customer->getCustomerName();
    // Deleting the old face also takes it out of the layout, so the new one gets its place. On the
    // first call the pointer is null and the delete does nothing.
    delete m_face.data();
    m_face = new MembershipCardFaceWidget(card, holder, this);
    layout()->addWidget(m_face);
}
