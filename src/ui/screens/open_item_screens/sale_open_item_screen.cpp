/*
 * Builds the full-screen open-item page and ties its fields to one controller in both directions.
 * Typed and keyboard input goes into the controller, and its change signals write name and price
 * back into the fields, show the delete button and drive the loading overlay. Names reach the
 * opener as they change, while the price stays in the controller until accept, which sends it as a
 * normalised number and then calls the accept handler. The constructor makes the widgets first,
 * connects them second and starts the controller last.
 */
#include "ui/screens/open_item_screens/sale_open_item_screen.h"

#include "core/app/locator.h"
#include "core/app/ui_port.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/extensions/amount_parsing.h"
#include "core/languages/language.h"
#include "core/services/app_service/i_app_service.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/screens/open_item_screens/open_item_notes_widget.h"
#include "ui/widgets/action_footer_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/ui_page_center_widget.h"
#include "ui/widgets/widget_style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// A label over three parts of the row and its field over seven.
QHBoxLayout *labelledRow(const QString &key, QWidget *field)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    TextWidget::Style st;
    st.size = 14;
    st.color = palette::black87();
    row->addWidget(new TextWidget(translate(key), st), 3);
    row->addWidget(field, 7);
    return row;
}

} // namespace

QWidget *SaleOpenItemScreen::fromArgs(const QVariantMap &args)
{
    using namespace sale_open_item_screen;
    ProductModel product;
    try {
        // If parsing throws, the assignment never happens and product keeps its default state, so
        // the code below can go on with it.
        product = ProductModel::fromJson(json::parse(args.value(argProduct).toString()));
    } catch (const JsonError &) {
        // Without a readable product the page still opens; its names are read for product 0.
    }
    // Absent arguments turn into empty functions. They are wrapped in lambdas below that test them
    // at call time, so the handlers the page receives are never empty themselves.
    const UiValueCallback onName = args.value(argOnNameChanged).value<UiValueCallback>();
    const UiValueCallback onPrice = args.value(argOnPriceChanged).value<UiValueCallback>();
    const UiCallback onAccept = args.value(argOnAccept).value<UiCallback>();
    return new SaleOpenItemScreen(
        [onAccept] {
            if (onAccept)
                onAccept();
        },
        [onPrice](const QString &price) {
            if (onPrice)
                onPrice(price);
        },
        [onName](bool isNameExist, const QString &name) {
            if (onName)
                onName(QVariantList { isNameExist, name });
        },
        args.value(argTitle).toString(), std::move(product));
}

SaleOpenItemScreen::SaleOpenItemScreen(std::function<void()> onAccept, PriceHandler onPriceChanged,
    NameHandler onNameChanged, const QString &title, ProductModel product, QWidget *parent)
    : QWidget(parent), m_controller(this, false), m_onAccept(std::move(onAccept)),
      m_onPriceChanged(std::move(onPriceChanged)), m_onNameChanged(std::move(onNameChanged)),
      m_product(std::move(product))
{
    setObjectName(QStringLiteral("saleOpenItemScreen"));
    // Needed for a QWidget subclass to paint its style sheet background; the id selector limits
    // the grey to the page itself.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#saleOpenItemScreen { background: #f5f5f5; }"));
    QPointer<SaleOpenItemController> c(m_controller.get());
    // A product without an id is treated as product 0, both when the names are read and when a
    // note is deleted.
    const int productId = m_product.id.value_or(0);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    m_bar = new BackAppBarWidget(
        title,
        [c] {
            if (c)
                c->onCancelPressed();
        },
        this);
    TextWidget::Style titleStyle = m_bar->caption()->style();
    titleStyle.size = 14;
    m_bar->caption()->setStyle(titleStyle);
    // The product id is copied into the handler, so a tap deletes for the product the page was
    // opened with. Which note goes is left to the controller.
    m_delete = appBarIconButton(
        QStringLiteral("delete"),
        [c, productId] {
            if (c)
                c->onDeleteNotePressed(productId);
        },
        m_bar);
    m_delete->setObjectName(QStringLiteral("openItemDeleteNote"));
    m_delete->setToolTip(translate(QStringLiteral("delete")) + QStringLiteral(" ") + translate(QStringLiteral("note")));
    m_bar->addActionWidget(m_delete);
    col->addWidget(m_bar);

    UIPageCenterWidget::Params pp;
    pp.width = 800;
    // buildBody also sets m_name, m_price and m_notes, so it has to run before the connections
    // below, which use the two fields.
    pp.body = buildBody();
    pp.padding = QMargins(10, 10, 10, 10);
    m_overlay = new LoadingOverlayWidget(new UIPageCenterWidget(pp), c && c->isLoading(), this);
    col->addWidget(m_overlay, 1);

    auto *footer = new FullDialogFooterWidget(
        std::nullopt, [this] { onAcceptPressed(); },
        [c] {
            if (c)
                c->onCancelPressed();
        });
    m_footer = footer;
    col->addWidget(footer);

    if (c) {
        // The overlay got its first state when it was built; from here on it follows the flag.
        connect(&c->isLoading, &ObservableBase::changed, this, [this, c] {
            if (c)
                m_overlay->setBusy(c->isLoading());
        });
        // The button is refreshed only when the note list signals a change, so a change of the
        // mark has to be announced through filteredNotes to show or hide it.
        connect(&c->filteredNotes, &ObservableBase::changed, this, [this, c] {
            if (c)
                m_delete->setVisible(c->hasMarkedNote());
        });
        // A pressed saved name or the keyboard's text shows in the name field.
        connect(&c->name, &ObservableBase::changed, this, [this, c] {
            // The comparison leaves the field untouched when the change came from typing in it.
            // Without it each keystroke would be written back into the field it came from.
            if (c && m_name->text() != c->name())
                m_name->setControllerInput(c->name());
        });
        // Same guard for the price: "12" typed into the field sets the controller's price to "12",
        // the signal comes back here, the texts match and nothing is written.
        connect(&c->price, &ObservableBase::changed, this, [this, c] {
            if (c && m_price->text() != c->price())
                m_price->setControllerInput(c->price());
        });
        // Started after the connections, so that what it changes reaches the widgets.
        c->onInitState(productId);
    }
    // Sets the button's first state, in case the start call gave no list signal. Without a
    // controller the button stays hidden.
    m_delete->setVisible(c && c->hasMarkedNote());
}

// Makes the fields, the divider and the saved names, and returns them in a widget for the caller
// to place. The widgets are filled from the controller's current values; later changes arrive
// through the constructor's connections.
QWidget *SaleOpenItemScreen::buildBody()
{
    QPointer<SaleOpenItemController> c(m_controller.get());
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);

    TextFieldWidget::Options no;
    no.hintText = translate(QStringLiteral("item_name"));
    no.icon = IconGlyph { QStringLiteral("keyboard") };
    // The controller takes the text and answers whether it is a saved name; both go to the opener.
    // This happens only with a name handler set, which fromArgs always provides.
    no.onValueChanged = [this, c](const QString &text) {
        if (c && m_onNameChanged)
            m_onNameChanged(c->onInputValueChange(text), text);
    };
    no.onIconPressed = [this, c](const QString &) {
        if (!c || !locator().isRegistered<IAppService>())
            return;
        // The page can be gone by the time the keyboard answers, so the callback checks a guarded
        // pointer before it uses the handler.
        QPointer<SaleOpenItemScreen> self(this);
        locator().get<IAppService>().onKeyboardShow(
            translate(QStringLiteral("item_name")),
            [self, c](const QString &text) {
                if (!self || !c)
                    return;
                // The field is not written here: it follows the controller's name through the
                // connection made in the constructor.
                const bool exists = c->onInputValueChange(text);
                if (self->m_onNameChanged)
                    self->m_onNameChanged(exists, text);
            },
            c->name());
    };
    m_name = new TextFieldWidget(c ? c->name() : QString(), no, body);
    m_name->setObjectName(QStringLiteral("openItemName"));
    col->addLayout(labelledRow(QStringLiteral("item_name"), m_name));

    TextFieldWidget::Options po;
    po.hintText = translate(QStringLiteral("price"));
    po.isAllowOnlyNumeric = true;
    po.textInputType = TextInputType::Number;
    po.icon = IconGlyph { QStringLiteral("dialpad") };
    po.onValueChanged = [c](const QString &text) {
        // Typed text is the price as it stands; the keypad's rules do not apply here.
        if (c)
            c->price = text;
    };
    po.onIconPressed = [c](const QString &) {
        if (!c || !locator().isRegistered<IAppService>())
            return;
        // Only the controller is needed in this callback, since the price field is updated by the
        // price signal. Unlike the name keyboard, this one is opened with an empty text and not
        // the current value.
        locator().get<IAppService>().onKeyboardShow(
            translate(QStringLiteral("price")),
            [c](const QString &text) {
                if (c)
                    c->price = text;
            },
            QString(), true);
    };
    m_price = new TextFieldWidget(c ? c->price() : QString(), po, body);
    m_price->setObjectName(QStringLiteral("openItemPrice"));
    col->addLayout(labelledRow(QStringLiteral("price"), m_price));

    auto *divider = new QFrame(body);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #e0e0e0;"));
    col->addWidget(divider);
    m_notes = new OpenItemNotesWidget(
        c,
        [this, c](const NoteModel &note) {
            if (c && m_onNameChanged)
                m_onNameChanged(c->onNotePressed(note), c->name());
        },
        body);
    col->addWidget(m_notes, 1);
    return body;
}

// The one place where the price leaves the page. Field edits before this only change the
// controller's price, so cancelling sends none.
void SaleOpenItemScreen::onAcceptPressed()
{
    const QString text = m_controller ? m_controller->price() : QString();
    // A price that is not a number ("", ".") counts as 0; the number goes over as text.
    const double price = amount_parsing::parseDecimal(text).value_or(0.0);
    // Up to 15 significant digits are kept, where Qt's default of 6 would turn 1234567.5 into
    // "1.23457e+06". Trailing zeros drop out, so 12.50 goes as "12.5" and the fallback as "0".
    if (m_onPriceChanged)
        m_onPriceChanged(QString::number(price, 'g', 15));
    // Comes after the price handler, so the opener already has the final price when it handles the
    // accept.
    if (m_onAccept)
        m_onAccept();
}

ButtonWidget *SaleOpenItemScreen::cancelButton() const
{
    // The footer is stored as a plain QWidget and cast back here; before it is made the cast gives
    // null, and so does this getter.
    auto *f = qobject_cast<FullDialogFooterWidget *>(m_footer);
    return f ? f->actions()->cancelButton() : nullptr;
}

ButtonWidget *SaleOpenItemScreen::acceptButton() const
{
    auto *f = qobject_cast<FullDialogFooterWidget *>(m_footer);
    return f ? f->actions()->acceptButton() : nullptr;
}
