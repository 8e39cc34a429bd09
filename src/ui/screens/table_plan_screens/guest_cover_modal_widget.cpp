/*
 * Builds a numeric keypad for entering a guest count, and the titled dialog card around it. Key
 * presses go out through callbacks, and the displayed text comes back in through setText, so a
 * press alone changes nothing in the field. The dialog builder unpacks title, text and callbacks
 * from a variant map and links the owner's change signal to the field, which closes that loop.
 * Digit and action keys start from the same base parameters and differ in text colour and in the
 * callback they carry.
 */
#include "ui/screens/table_plan_screens/guest_cover_modal_widget.h"

#include "core/app/observable.h"
#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/controllers/table_plan_controllers/table_plan_routes.h"
#include "core/languages/language.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <QVariantMap>

namespace {
// The common size, margin and corner values live here so that digit and action keys line up in the
// grid; callers add colour and callback to the returned copy.
KeypadButtonWidget::Params keyParams(const QString &label)
{
    KeypadButtonWidget::Params p;
    p.text = label;
    p.minHeight = 55;
    p.textSize = 16;
    p.margin = QMargins(3, 3, 3, 3);
    p.radius = 3;
    return p;
}
} // namespace

GuestCoverKeypadButtonWidget::GuestCoverKeypadButtonWidget(
    const QString &label, std::function<void(const QString &)> onKey, QWidget *parent)
    : KeypadButtonWidget(
        [&] {
            // The base class takes finished parameters, so they are put together in a lambda that
            // runs at once inside the initialiser. Capturing by reference is fine there, because
            // the lambda is not kept.
            KeypadButtonWidget::Params p = keyParams(label);
            p.textColor = palette::grey800();
            // The press handler is set just when there is a callback, and stays empty otherwise.
            // It holds its own copies of callback and label, since it runs after the constructor
            // has returned.
            if (onKey)
                p.onPressed = [onKey, label] { onKey(label); };
            return p;
        }(),
        parent)
{
    setObjectName(QStringLiteral("guestCoverKey_") + label);
}

GuestCoverKeypadAcctionButtonWidget::GuestCoverKeypadAcctionButtonWidget(
    std::function<void()> onPressed, const QString &label, std::optional<QColor> color, QWidget *parent)
    : KeypadButtonWidget(
        [&] {
            KeypadButtonWidget::Params p = keyParams(label);
            p.textColor = color.value_or(primaryColor());
            // The callback is a by-value parameter not used again in this constructor, so it can
            // be moved into the parameters.
            p.onPressed = std::move(onPressed);
            return p;
        }(),
        parent)
{
}

GuestCoverModalWidget::GuestCoverModalWidget(const QString &text, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("guestCoverModal"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);

    TextFieldWidget::Options o;
    o.readyOnly = true;
    o.fontSize = 16;
    o.hintText = translate(QStringLiteral("enter_number"));
    o.icon = IconGlyph { QStringLiteral("backspace"), dangerColor(), 24 };
    // Only the clear callback is copied for the icon handler. The handler ignores the field text
    // passed to it, because clearing is left to the owner.
    auto clear = callbacks.onClear;
    o.onIconPressed = [clear](const QString &) {
        if (clear)
            clear();
    };
    m_field = new TextFieldWidget(text, o, this);
    m_field->setObjectName(QStringLiteral("guestCoverField"));
    col->addWidget(m_field);

    auto *grid = new QGridLayout;
    grid->setSpacing(0);
    // The index gives both label and cell: i = 5 makes key "6" in row 5 / 3 = 1, column 5 % 3 = 2.
    for (int i = 0; i < 9; ++i) {
        auto *k = new GuestCoverKeypadButtonWidget(QString::number(i + 1), callbacks.onKey, this);
        grid->addWidget(k, i / 3, i % 3);
        m_keys.append(k);
    }
    auto *cancel = new GuestCoverKeypadAcctionButtonWidget(
        callbacks.onCancel, translate(QStringLiteral("cancel")), dangerColor(), this);
    cancel->setObjectName(QStringLiteral("guestCoverCancel"));
    auto *zero = new GuestCoverKeypadButtonWidget(QStringLiteral("0"), callbacks.onKey, this);
    auto *accept = new GuestCoverKeypadAcctionButtonWidget(
        callbacks.onAccept, translate(QStringLiteral("accept")), primaryColor(), this);
    accept->setObjectName(QStringLiteral("guestCoverAccept"));
    grid->addWidget(cancel, 3, 0);
    grid->addWidget(zero, 3, 1);
    grid->addWidget(accept, 3, 2);
    // The bottom row is appended after the digits 1 to 9, so the list keeps the order in which the
    // keys are read on screen, left to right and top to bottom.
    m_keys << cancel << zero << accept;
    // Equal stretch keeps the three columns the same width even when a translated action label is
    // longer than a digit.
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    col->addLayout(grid);
}

void GuestCoverModalWidget::setText(const QString &text)
{
    m_field->setControllerInput(text);
}

QString GuestCoverModalWidget::text() const
{
    return m_field->text();
}

KeypadButtonWidget *GuestCoverModalWidget::key(const QString &label) const
{
    // Compares the text shown on the keys, so action keys are found by their translated label and
    // not by the translation key. The first match wins, and an unknown label gives nullptr.
    for (KeypadButtonWidget *k : m_keys) {
        if (k->text() == label)
            return k;
    }
    return nullptr;
}

QSize GuestCoverModalWidget::sizeHint() const
{
    QSize s = QWidget::sizeHint();
    // 320 is a lower bound: a layout that needs 400 keeps 400, one that needs 250 is raised to
    // 320.
    s.setWidth(std::max(320, s.width()));
    return s;
}

QWidget *buildGuestCoverDialog(const QVariantMap &args)
{
    using namespace guest_cover_dialog;
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("guestCoverDialog"));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(20, 16, 20, 16);
    col->setSpacing(12);
    TextWidget::Style st;
    st.size = 18;
    st.weight = 700;
    st.color = textColor();
    auto *title = new TextWidget(args.value(argTitle).toString(), st, card);
    title->setObjectName(QStringLiteral("guestCoverTitle"));
    col->addWidget(title);

    GuestCoverModalWidget::Callbacks cb;
    // An argument that is absent from the map yields a default-constructed callback, so the dialog
    // can be opened with just some of them supplied.
    cb.onClear = args.value(argOnClear).value<UiCallback>();
    cb.onAccept = args.value(argOnAccept).value<UiCallback>();
    cb.onCancel = args.value(argOnCancel).value<UiCallback>();
    const auto onKey = args.value(argOnKey).value<UiValueCallback>();
    // The owner's callback takes a QVariant while the keypad sends a QString, so the digit is
    // wrapped on the way. Without an owner callback cb.onKey stays empty instead of becoming a
    // wrapper around nothing, and the digit keys can tell.
    if (onKey)
        cb.onKey = [onKey](const QString &digit) { onKey(QVariant(digit)); };
    auto *keypad = new GuestCoverModalWidget(args.value(argText).toString(), cb, card);
    col->addWidget(keypad);

    const auto source = args.value(argTextSource).value<std::function<QString()>>();
    // The link needs both the signalling object and the function that supplies the text. If either
    // is absent the keypad keeps its initial text. The cast gives null for an absent object or one
    // of another type.
    if (auto *changed = qobject_cast<ObservableBase *>(args.value(argChanged).value<QObject *>()); changed && source) {
        // The keypad is the context object of the connection, so Qt drops the link when the keypad
        // is destroyed and the captured pointer is not used after that.
        QObject::connect(changed, &ObservableBase::changed, keypad, [keypad, source] { keypad->setText(source()); });
    }
    return card;
}
