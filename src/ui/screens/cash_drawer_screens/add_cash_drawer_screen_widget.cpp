/*
 * Builds the form for one cash movement and the dialog that holds it. Edits leave the form through
 * callbacks to the controller, and the controller's changes come back through sync(), which writes
 * only to fields whose value differs, so an edit is not written back over itself. The currency
 * dropdown works with positions in App::currencyList, and currencyIndex() turns a currency into
 * such a position. buildAddCashDrawerDialog() supplies the screen size, from which
 * AddCashDrawerScreenWidget picks the form and fixes the size of its scroll area.
 */
#include "ui/screens/cash_drawer_screens/add_cash_drawer_screen_widget.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_controller.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_dialog.h"
#include "core/extensions/amount_parsing.h"
#include "core/extensions/responsive_screen.h"
#include "core/languages/language.h"
#include "ui/app/widget_ui.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/text_input/dropdown_button_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_widget.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Takes a language key, not the text to show; the translation happens here.
TextWidget *boldLabel(const QString &key, QWidget *parent)
{
    TextWidget::Style st;
    st.size = 14;
    st.weight = 700;
    st.color = textColor();
    return new TextWidget(translate(key), st, parent);
}

// Compares ids and gives the position of the first match. The result is -1 both when no currency
// is chosen and when the chosen one is not in the list, which is also the index a combo box uses
// for no selection.
int currencyIndex(const std::optional<CurrencyModel> &chosen)
{
    if (!chosen)
        return -1;
    for (int i = 0; i < int(App::currencyList.size()); ++i) {
        if (App::currencyList[size_t(i)].id == chosen->id)
            return i;
    }
    return -1;
}
} // namespace

int AddCashDrawerAmountForm::formWidth(int screenWidth)
{
    // The width jumps at the limit: 551 gives 500, but 550 gives 490 and 400 gives 340.
    return screenWidth > 550 ? 500 : screenWidth - 60;
}

AddCashDrawerAmountForm::AddCashDrawerAmountForm(bool isLarge, const QString &title, int screenWidth, QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<CashDrawerController>()), m_large(isLarge)
{
    setObjectName(isLarge ? QStringLiteral("addCashDrawerAmountLarge") : QStringLiteral("addCashDrawerAmountSmall"));
    setFixedWidth(formWidth(screenWidth));
    // The callbacks below capture this guarded pointer rather than the form, so they do nothing
    // once the controller is gone.
    QPointer<CashDrawerController> c = m_controller;
    const std::optional<CashDrawerAmountInfoModel> &record = m_controller->cashDrawerAmount();
    // Read once, at construction: whether the form has a deposit field does not change if the
    // movement is replaced later. Without a movement the type is empty.
    const QString type = record ? record->title.value_or(QString()) : QString();

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(20, 20, 20, 20);
    col->setSpacing(8);
    TextWidget::Style heading;
    heading.size = 18;
    heading.weight = 700;
    heading.color = textColor();
    auto *caption = new TextWidget(title, heading, this);
    caption->setObjectName(QStringLiteral("dialogTitle"));
    col->addWidget(caption);

    // currency
    auto onCurrency = [c](const int &i) {
        // The list is shared and read again at the moment of the choice, so an index is checked
        // against its present length, not the length it had when the items were made.
        if (c && i >= 0 && i < int(App::currencyList.size()))
            c->onCurrencySeletedValueChanged(App::currencyList[size_t(i)]);
    };
    QList<DropdownItem<int>> currencies;
    for (int i = 0; i < int(App::currencyList.size()); ++i) {
        const CurrencyModel &cur = App::currencyList[size_t(i)];
        currencies.append({ i, App::textTranslate(cur.currency_name_en, cur.currency_name_kh) });
    }
    // When this is -1, the options' value is left unset in both branches below instead of pointing
    // at an item that does not exist.
    const int chosen = currencyIndex(m_controller->currency());
    // Both kinds of dropdown are kept as DropdownBase, so sync() handles them alike. The large one
    // carries its label in its options, while the small one needs a separate label added to the
    // column first.
    if (isLarge) {
        DropdownButtonFormFieldWidget<int>::Options o;
        o.label = translate(QStringLiteral("currency"));
        o.hint = translate(QStringLiteral("choose_currency"));
        o.items = currencies;
        if (chosen >= 0)
            o.value = chosen;
        o.onChanged = onCurrency;
        m_currency = new DropdownButtonFormFieldWidget<int>(o, this);
    } else {
        col->addWidget(boldLabel(QStringLiteral("currency"), this));
        DropdownButtonWidget<int>::Options o;
        o.hint = translate(QStringLiteral("choose_currency"));
        o.items = currencies;
        if (chosen >= 0)
            o.value = chosen;
        o.onChanged = onCurrency;
        o.height = 44;
        m_currency = new DropdownButtonWidget<int>(o, this);
    }
    m_currency->setObjectName(QStringLiteral("currencyDropdown"));
    col->addWidget(m_currency);

    // amount
    TextFieldWidget::Options a;
    a.hintText = translate(QStringLiteral("amount"));
    a.isUseLabelText = isLarge;
    a.isAllowOnlyNumeric = true;
    a.textInputType = TextInputType::Number;
    if (!isLarge)
        a.fontSize = 13;
    a.icon = IconGlyph { QStringLiteral("dialpad") };
    a.onIconPressed = [c](const QString &) {
        if (c)
            c->onKeyboardAmountPressed(translate(QStringLiteral("amount")));
    };
    a.onValueChanged = [c](const QString &t) {
        if (c)
            c->onAmountValueChanged(t);
    };
    if (!isLarge)
        col->addWidget(boldLabel(QStringLiteral("amount"), this));
    // A missing movement or a missing amount starts the field as the text for 0.
    m_amount = new TextFieldWidget(amount_parsing::decimalText(record ? record->amount.value_or(0.0) : 0.0), a, this);
    m_amount->setObjectName(QStringLiteral("amountField"));
    col->addWidget(m_amount);

    // deposit target
    if (type == cash_drawer::cashDeposit) {
        // For other types m_deposit stays null, which is why sync() tests it before use.
        TextFieldWidget::Options d;
        d.hintText = translate(QStringLiteral("cash_deposit_to"));
        d.isUseLabelText = isLarge;
        d.icon = IconGlyph { QStringLiteral("keyboard") };
        d.onIconPressed = [c](const QString &text) {
            if (c)
                c->onKeyboardDepositPressed(translate(QStringLiteral("cash_deposit_to")), text);
        };
        d.onValueChanged = [c](const QString &t) {
            if (c)
                c->onDepositValueChanged(t);
        };
        if (!isLarge)
            col->addWidget(boldLabel(QStringLiteral("cash_deposit"), this));
        m_deposit = new TextFieldWidget(record->cash_deposit_to.value_or(QString()), d, this);
        m_deposit->setObjectName(QStringLiteral("depositField"));
        col->addWidget(m_deposit);
    }

    // note
    TextFieldWidget::Options n;
    n.hintText = translate(QStringLiteral("note"));
    n.isUseLabelText = isLarge;
    n.maxLines = 3;
    n.textInputType = TextInputType::Multiline;
    n.icon = IconGlyph { QStringLiteral("keyboard") };
    n.onIconPressed = [c](const QString &text) {
        if (c)
            c->onKeyboardNotePressed(translate(QStringLiteral("note")), text);
    };
    n.onValueChanged = [c](const QString &t) {
        if (c)
            c->onNoteValueChanged(t);
    };
    if (!isLarge)
        col->addWidget(boldLabel(QStringLiteral("note"), this));
    m_note = new TextFieldWidget(record ? record->note.value_or(QString()) : QString(), n, this);
    m_note->setObjectName(QStringLiteral("noteField"));
    col->addWidget(m_note);

    // buttons
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    m_close = new ButtonErrorWidget(
        translate(QStringLiteral("close")),
        [c] {
            if (c)
                c->onClosePressed();
        },
        5);
    m_close->setObjectName(QStringLiteral("dialogClose"));
    m_close->setFixedSize(100, 40);
    m_accept = new ButtonSuccessWidget(
        translate(QStringLiteral("accept")),
        [c] {
            if (c)
                c->onAcceptPressed();
        },
        5);
    m_accept->setObjectName(QStringLiteral("dialogAccept"));
    m_accept->setFixedSize(100, 40);
    buttons->addWidget(m_close);
    buttons->addWidget(m_accept);
    buttons->addStretch(1);
    col->addSpacing(8);
    col->addLayout(buttons);

    // Connected last, because sync() uses the currency, amount and note fields without testing
    // them. With the form as context, the connections end when it is destroyed.
    connect(&m_controller->cashDrawerAmount, &ObservableBase::changed, this, [this] { sync(); });
    connect(&m_controller->currency, &ObservableBase::changed, this, [this] { sync(); });
}

// Brings the widgets in line with the controller after a change from either side, such as typing
// here or a value set elsewhere. The currency is handled first because it does not depend on there
// being a movement.
void AddCashDrawerAmountForm::sync()
{
    if (!m_controller)
        return;
    const int chosen = currencyIndex(m_controller->currency());
    // An index of -1 clears the selection when the controller's currency is unset or not in the
    // list.
    if (m_currency->comboBox()->currentIndex() != chosen)
        m_currency->comboBox()->setCurrentIndex(chosen);
    const std::optional<CashDrawerAmountInfoModel> &record = m_controller->cashDrawerAmount();
    // With no movement the text fields keep what they show.
    if (!record)
        return;
    // The field keeps what is being typed ("12." stays) while it stands for the same amount.
    const double amount = record->amount.value_or(0.0);
    // Numbers are compared, not texts. Text that does not parse counts as 0, so it stays while the
    // amount is 0 but is replaced once the amount is, say, 5.
    if (amount_parsing::parseDecimal(m_amount->text()).value_or(0.0) != amount)
        m_amount->setControllerInput(amount_parsing::decimalText(amount));
    // Notes and deposit targets are compared as exact text, with a missing value equal to an empty
    // one.
    if (m_note->text() != record->note.value_or(QString()))
        m_note->setControllerInput(record->note.value_or(QString()));
    if (m_deposit && m_deposit->text() != record->cash_deposit_to.value_or(QString()))
        m_deposit->setControllerInput(record->cash_deposit_to.value_or(QString()));
}

AddCashDrawerScreenWidget::AddCashDrawerScreenWidget(
    const QString &title, int screenWidth, int screenHeight, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("addCashDrawerDialog"));
    // Chosen once from the width passed in; a later change of the window's size does not swap the
    // forms.
    const bool large = MyResponsiveScreen { double(screenWidth), this }.getDesktop();
    if (large)
        m_form = new AddCashDrawerAmountLargeWidget(title, screenWidth);
    else
        m_form = new AddCashDrawerAmountSmallWidget(title, screenWidth);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("addCashDrawerScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_form);
    m_scroll->setWidgetResizable(true);
    // The viewport is whitened as well, since it shows wherever the form does not cover it. The
    // palette colour has an effect only because the automatic background fill is on.
    for (QWidget *w : { static_cast<QWidget *>(m_form), m_scroll->viewport() }) {
        w->setAutoFillBackground(true);
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, Qt::white);
        w->setPalette(pal);
    }
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_scroll);
    // Asked for after the form is complete, so the height includes the deposit field when there is
    // one.
    const int wanted = m_form->sizeHint().height();
    const int room = qMax(200, screenHeight - 32);
    // On a screen 600 high the room is 568. A form wanting 640 gets an area 568 high and 12 wider,
    // so that the vertical scroll bar does not cut into the form's fixed width; one wanting 400
    // gets 400 and no extra width. The room never falls below 200, even on a lower screen.
    m_scroll->setFixedSize(m_form->width() + (wanted > room ? 12 : 0), qMin(wanted, room));
    // Its own look, so the dialog frame's white-on-everything style does not reach the fields.
    setAttribute(Qt::WA_StyledBackground);
    // A QWidget subclass paints a style sheet background only with the attribute set above. The
    // class name as selector keeps this rule from the child widgets.
    setStyleSheet(QStringLiteral("AddCashDrawerScreenWidget { background: white; border-radius: 8px; }"));
}

QWidget *buildAddCashDrawerDialog(const QVariantMap &args)
{
    // Stands in when there is no current Ui or it has no host.
    QSize screen(1280, 800);
    if (WidgetUi *ui = WidgetUi::current(); ui && ui->host())
        screen = ui->host()->size();
    // Created without a parent, so the caller has to take ownership.
    return new AddCashDrawerScreenWidget(
        args.value(cash_drawer_dialog::argTitle).toString(), screen.width(), screen.height());
}
