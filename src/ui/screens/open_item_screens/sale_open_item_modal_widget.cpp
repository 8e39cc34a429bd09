/*
 * Builds the open-item dialog's body and keeps the name field, saved names and keypad in step with
 * one controller. Names come from typing, from the on-screen keyboard or from a pressed note, and
 * all three ways end in handName. Keypad input goes through the controller first, and the price it
 * then holds is what the opener gets. The controller's start call comes last, when the widgets and
 * the price connection it may affect exist.
 */
#include "ui/screens/open_item_screens/sale_open_item_modal_widget.h"

#include "core/app/locator.h"
#include "core/controllers/widget_controllers/text_editing_controller.h"
#include "core/languages/language.h"
#include "core/services/app_service/i_app_service.h"
#include "ui/screens/open_item_screens/open_item_notes_widget.h"
#include "ui/screens/sale_screens/sale_keypad_widget.h"
#include "ui/widgets/text_input/text_field_search_widget.h"
#include "ui/widgets/widget_style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

SaleOpenItemModalWidget::SaleOpenItemModalWidget(
    PriceHandler onPriceChanged, NameHandler onNameChanged, int productId, QWidget *parent)
    : QWidget(parent), m_controller(this, false), m_onPriceChanged(std::move(onPriceChanged)),
      m_onNameChanged(std::move(onNameChanged)), m_productId(productId)
{
    setObjectName(QStringLiteral("saleOpenItemModal"));
    // A plain QWidget subclass paints no style sheet background without this attribute. The id
    // selector below keeps the white from cascading to the child widgets.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#saleOpenItemModal { background: white; }"));
    QPointer<SaleOpenItemController> c(m_controller.get());
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // --- the name and the saved names
    auto *left = new QVBoxLayout;
    left->setContentsMargins(5, 5, 5, 5);
    left->setSpacing(5);
    TextFieldSearchWidget::Options o;
    o.isDebounce = true;
    o.controller = c ? c->nameTextController : nullptr;
    o.hintText = translate(QStringLiteral("enter_product_name"));
    o.background = palette::grey100();
    o.color = palette::black87();
    o.hintColor = palette::black54();
    m_name = new TextFieldSearchWidget(
        QStringLiteral("keyboard"),
        [this, c] {
            if (!c || !locator().isRegistered<IAppService>())
                return;
            // The keyboard may answer after the dialog has closed, so its callback holds guarded
            // pointers and not a bare this; with either one gone the text is dropped.
            QPointer<SaleOpenItemModalWidget> self(this);
            locator().get<IAppService>().onKeyboardShow(
                translate(QStringLiteral("enter_product_name")),
                [self, c](const QString &text) {
                    if (!self || !c)
                        return;
                    c->nameTextController->setText(text);
                    self->handName(c->onInputValueChange(text), text);
                },
                m_name->text());
        },
        [this, c](const QString &text) {
            if (c)
                handName(c->onInputValueChange(text), text);
        },
        o, this);
    m_name->setObjectName(QStringLiteral("openItemName"));
    m_name->setFixedHeight(48);
    left->addWidget(m_name);
    m_notes = new OpenItemNotesWidget(
        c,
        [this, c](const NoteModel &note) {
            // The field keeps what was typed; the pressed name is what is handed over.
            if (c)
                handName(c->onNotePressed(note), c->name());
        },
        this);
    left->addWidget(m_notes, 1);
    row->addLayout(left, 1);

    // --- the price
    auto *line = new QFrame(this);
    line->setFixedWidth(1);
    line->setStyleSheet(QStringLiteral("background: #e0e0e0;"));
    row->addWidget(line);
    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    SaleKeypadWidget::Params kp;
    kp.value = c ? c->price() : QString();
    kp.onValueChanged = [this, c](const QString &key) {
        if (!c)
            return;
        // The controller decides what the key does to the price, so the opener is sent the
        // resulting price and not the raw key value.
        c->onInputPriceValueChange(key);
        if (m_onPriceChanged)
            m_onPriceChanged(c->price());
    };
    kp.onClearValuePressed = [this, c] {
        // The back key empties the whole price.
        if (c)
            c->price = QString();
        if (m_onPriceChanged)
            m_onPriceChanged(QString());
    };
    kp.inputMarginBottom = 3;
    m_keypad = new SaleKeypadWidget(kp, this);
    m_keypad->setFixedWidth(280);
    m_keypad->setMaximumHeight(600);
    right->addWidget(m_keypad);
    right->addStretch(1);
    row->addLayout(right);
    if (c) {
        // The keypad follows the controller's price and not its own input, so a change made
        // elsewhere, such as the clearing above, shows there as well.
        connect(&c->price, &ObservableBase::changed, this, [this, c] {
            if (c)
                m_keypad->setValue(c->price());
        });
        // Must stay after the connection above, or a price set during this call would not reach
        // the keypad.
        c->onInitState(productId);
    }
}

// The opener's handler runs before the signal, so whoever listens to nameHandedOver acts after the
// opener has the name. The signal goes out even when no handler was given.
void SaleOpenItemModalWidget::handName(bool isNameExist, const QString &name)
{
    if (m_onNameChanged)
        m_onNameChanged(isNameExist, name);
    Q_EMIT nameHandedOver(isNameExist);
}
