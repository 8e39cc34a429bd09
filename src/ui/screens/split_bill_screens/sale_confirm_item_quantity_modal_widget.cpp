/*
 * Lets the user key in part of a quantity and hands it back as text. The amount is kept as a
 * string, so a half-typed number survives between keys, and becomes a double just for the range
 * check. Keypad callbacks edit the string in onKey() or onBack(); refresh() then redraws the field
 * and gives or takes the handlers of the two accept buttons. Their taps end in accept(), which
 * closes the dialog and reports the amount.
 */
#include "ui/screens/split_bill_screens/sale_confirm_item_quantity_modal_widget.h"

#include "core/constants/app_colors.h"
#include "core/extensions/amount_parsing.h"
#include "core/languages/language.h"
#include "ui/screens/sale_screens/sale_keypad_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

ButtonWidget *keyButton(const QString &text, const QColor &fill)
{
    ButtonWidget::Options o;
    o.text = text;
    o.fontSize = 13;
    o.background = fill;
    o.color = lightColor();
    o.radius = 3;
    o.height = 55;
    o.padding = QMargins(4, 2, 4, 2);
    return new ButtonWidget(o);
}

} // namespace

// Commas are group separators and the point marks decimals: "1,250.5" is parsed as 1250.5. Text
// that parseDecimal() rejects counts as 0, which refresh() does not accept.
double SaleConfirmItemQuantityModalWidget::readAmount(const QString &text)
{
    QString plain = text;
    plain.remove(u',');
    return amount_parsing::parseDecimal(plain).value_or(0.0);
}

SaleConfirmItemQuantityModalWidget::SaleConfirmItemQuantityModalWidget(
    AcceptHandler onAccept, const QString &maximum, std::function<void()> onClose, QWidget *parent)
    : QWidget(parent), m_onAccept(std::move(onAccept)), m_onClose(std::move(onClose)), m_maximum(maximum),
      m_amount(maximum)
{
    setObjectName(QStringLiteral("saleConfirmItemQuantity"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Scrolls when the window is too low for the keypad.
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setScrollAreaSeeThrough(scroll);
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    SaleKeypadWidget::Params p;
    p.value = m_amount;
    // The keypad reports a single key here, not the whole value; onKey() appends it and refresh()
    // pushes the full text back.
    p.onValueChanged = [this](const QString &key) { onKey(key); };
    p.onClearValuePressed = [this] { onBack(); };
    p.buttonHeight = 55;
    p.inputHeight = 45;
    p.fontSize = 14;
    p.inputMarginBottom = 4;
    p.spacing = 4;
    m_keypad = new SaleKeypadWidget(p, content);
    col->addWidget(m_keypad);
    col->addSpacing(5);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_cancel = keyButton(translate(QStringLiteral("cancel")), dangerColor());
    m_cancel->setObjectName(QStringLiteral("quantityCancel"));
    m_cancel->setOnTap([this] {
        if (m_onClose)
            m_onClose();
    });
    m_acceptAll
        = keyButton(translate(QStringLiteral("accept")) + QStringLiteral(" \n ") + translate(QStringLiteral("all")),
            primaryColor());
    m_acceptAll->setObjectName(QStringLiteral("quantityAcceptAll"));
    m_accept = keyButton(translate(QStringLiteral("accept")), infoColor());
    m_accept->setObjectName(QStringLiteral("quantityAccept"));
    for (ButtonWidget *b : { m_cancel, m_acceptAll, m_accept })
        row->addWidget(b, 1);
    col->addLayout(row);
    col->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    // Must come last: refresh() uses the keypad and both accept buttons, which have no tap handler
    // until it has run.
    refresh();
}

void SaleConfirmItemQuantityModalWidget::onKey(const QString &key)
{
    if (m_amount.size() > maxLength)
        return;
    // Emptying comes before the point check, so with a preset of "2.5" a first "." is still taken.
    if (m_isFirstKey) {
        m_isFirstKey = false;
        m_amount.clear();
    }
    if (key == u"." && m_amount.contains(u'.'))
        return;
    m_amount += key;
    refresh();
}

void SaleConfirmItemQuantityModalWidget::onBack()
{
    m_isFirstKey = false;
    m_amount.clear();
    refresh();
}

void SaleConfirmItemQuantityModalWidget::refresh()
{
    m_keypad->setValue(m_amount);
    const double amount = readAmount(m_amount);
    const bool canAccept = amount > 0 && amount <= readAmount(m_maximum);
    // An empty handler switches a button off. The typed amount gates both: with a maximum of 5,
    // typing 7 disables both, while typing 2 lets accept pass on 2 and accept all pass on 5.
    m_accept->setOnTap(canAccept ? std::function<void()>([this] { accept(m_amount); }) : std::function<void()>());
    m_acceptAll->setOnTap(canAccept ? std::function<void()>([this] { accept(m_maximum); }) : std::function<void()>());
}

void SaleConfirmItemQuantityModalWidget::accept(const QString &text)
{
    // Copied before closing, because text refers to a member and closing may destroy this widget.
    QString plain = text;
    plain.remove(u',');
    // The dialog goes first; the handler may open the next one.
    const AcceptHandler onAccept = m_onAccept;
    if (m_onClose)
        m_onClose();
    if (onAccept)
        onAccept(plain);
}
