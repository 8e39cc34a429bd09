/*
 * Shows an expense record for editing and passes each input on to the controller. The page widget
 * holds the controller through its PageController and gives the form a pointer to it; the form
 * keeps no copy of the record between redraws. rebuild() reads the controller's observables and
 * creates all the fields anew, while the field handlers call back into the controller. A change of
 * one of the watched observables, or a window width crossing the label limit, requests another
 * rebuild. The page itself only adds the frame, the two buttons and the busy overlay that follows
 * isLoading.
 */
#include "ui/screens/expense_screens/expense_add_widget.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/extensions/amount_parsing.h"
#include "core/languages/language.h"
#include "ui/screens/customer_screens/widgets/customer_style.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/text_input/dropdown_button_widget.h"
#include "ui/widgets/text_input/text_field_area_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/ui_page_center_widget.h"
#include "ui/widgets/widget_style.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Fields are labelled only on windows wider than this.
constexpr int kLabelledWidth = 560;

// Measures the top-level window, not the form, whose own width is limited by the page frame. The
// limit itself is excluded: 560 gives no labels, 561 does. A form that has no parent yet is its
// own window, so then its own width counts.
bool labelled(const QWidget *w)
{
    const QWidget *win = w->window();
    return (win ? win->width() : w->width()) > kLabelledWidth;
}

// The type parameter is the type of the ids: QString for categories and items, int for users and
// payment types. The hint is set even without a label, so a narrow form still says what each field
// is for. An empty value means that nothing is chosen.
template <class T>
DropdownButtonFormFieldWidget<T> *formDropdown(const QString &key, bool withLabel, const QList<DropdownItem<T>> &items,
    std::optional<T> value, std::function<void(const T &)> onChanged, QWidget *parent)
{
    typename DropdownButtonFormFieldWidget<T>::Options o;
    o.label = withLabel ? translate(key) : QString();
    o.hint = translate(key);
    o.items = items;
    o.value = std::move(value);
    o.onChanged = std::move(onChanged);
    o.margin = QMargins(0, 6, 0, 6);
    return new DropdownButtonFormFieldWidget<T>(o, parent);
}
} // namespace

// The layout must exist before rebuild() runs, since rebuild() adds its content through layout().
ExpenseFormAddWidget::ExpenseFormAddWidget(ExpenseController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("expenseForm"));
    // Labelled fields must not hold the window wide: they lose their labels once it is narrow.
    setMinimumWidth(1);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // Typing writes into the record without a redraw; a keyboard result or a choice redraws the form.
    if (m_controller) {
        // These go through m_rebuildCall instead of calling rebuild() directly, because rebuild()
        // deletes the very field whose handler may have raised the change. With the form as the
        // context object, Qt drops the connections when the form is destroyed.
        for (ObservableBase *o :
            std::initializer_list<ObservableBase *> { &controller->editingExpense, &controller->formCategory,
                &controller->formItem, &controller->formUser, &controller->formPaymentType })
            connect(o, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    }
    rebuild();
}

// Compares the wanted label state with the one last drawn, so only crossing the limit redraws the
// form. Going from 700 to 600 wide does nothing, while going from 600 to 500 removes the labels.
// Redrawing on every resize would keep replacing the field being typed in.
void ExpenseFormAddWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if ((labelled(this) ? 1 : 0) != m_labelled)
        m_rebuildCall.request();
}

// Throws away the old content and draws the form again from the controller. Pointers got earlier
// from field(), note() or dropdown() are dead after this call. If the controller is gone, the form
// stays empty and those getters return null.
void ExpenseFormAddWidget::rebuild()
{
    // m_content is a QPointer: it turns null when its widget dies, and deleting null on the first
    // call does nothing.
    delete m_content.data();
    if (!m_controller)
        return;
    ExpenseController *c = m_controller;
    // The handlers capture this guarded pointer rather than the raw one, so an input arriving
    // after the controller is destroyed is ignored.
    QPointer<ExpenseController> pc = m_controller;
    // Without a record the fields are filled from an empty model, so the form opens blank.
    const ExpenseModel record = c->editingExpense().value_or(ExpenseModel {});
    const bool withLabel = labelled(this);
    m_labelled = withLabel ? 1 : 0;

    auto *scroll = new QScrollArea(this);
    m_content = scroll;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("expenseFormPage"));
    // The selector names the page, which keeps the white background from being inherited by the
    // fields inside it.
    page->setStyleSheet(QStringLiteral("#expenseFormPage { background: white; }"));
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(12, 8, 12, 8);
    col->setSpacing(4);

    // Captures the locals by reference, which is sound only because it is called within this
    // rebuild(). The handlers it receives are moved into the field and outlive it, so they must
    // not refer to locals themselves. The numeric flag selects the dialpad icon, the number
    // keyboard and the numeric-only input together.
    auto textField = [&](const QString &name, const QString &key, const QString &value, bool numeric,
                         TextHandler onIcon, TextHandler onChanged, TextHandler onSubmit) {
        TextFieldWidget::Options o;
        if (withLabel) {
            o.label = translate(key);
            o.labelFontWeight = 700;
        }
        o.hintText = translate(key);
        o.icon
            = IconGlyph { numeric ? QStringLiteral("dialpad") : QStringLiteral("keyboard"), QColor(0, 0, 0, 138), 24 };
        o.onIconPressed = std::move(onIcon);
        o.onValueChanged = std::move(onChanged);
        o.onSubmited = std::move(onSubmit);
        if (numeric) {
            o.isAllowOnlyNumeric = true;
            o.textInputType = TextInputType::Number;
        }
        auto *f = new TextFieldWidget(value, o, page);
        f->setObjectName(name);
        col->addWidget(f);
    };

    // Shared by typing and submitting, so both send the reference to the controller in the same
    // way.
    auto onReference = [pc](const QString &text) {
        if (pc)
            pc->onItemReferenceValueChanged(text);
    };
    textField(
        QStringLiteral("reference"), QStringLiteral("reference"), record.reference_number.value_or(QString()), false,
        [pc](const QString &text) {
            if (pc)
                pc->onItemReferenceKeyboardPressed(QStringLiteral("reference"), text);
        },
        onReference, onReference);

    QList<DropdownItem<QString>> categories;
    for (const ExpenseCategoryModel &cat : App::expenseCategoryList)
        categories.append({ cat.id.value_or(QString()), cat.expense_category_name.value_or(QString()) });
    const auto &formCategory = c->formCategory();
    // The dropdown reports only an id, while the controller wants the whole model, so the handler
    // searches the list again. The first match wins, and an id no longer in the list changes
    // nothing.
    auto *category = formDropdown<QString>(
        QStringLiteral("expense_category"), withLabel, categories, formCategory ? formCategory->id : std::nullopt,
        [pc](const QString &id) {
            for (const ExpenseCategoryModel &cat : App::expenseCategoryList) {
                if (pc && cat.id.value_or(QString()) == id) {
                    pc->onExpenseCaetgoryAddSeletedValueChanged(cat);
                    return;
                }
            }
        },
        page);
    category->setObjectName(QStringLiteral("category"));
    col->addWidget(category);

    // The items come from the chosen category, so without one the dropdown is empty. A change of
    // formCategory triggers a rebuild, which fills this list again.
    const std::vector<ExpenseItemModel> itemList = formCategory
        ? formCategory->expense_items.value_or(std::vector<ExpenseItemModel> {})
        : std::vector<ExpenseItemModel> {};
    QList<DropdownItem<QString>> items;
    for (const ExpenseItemModel &i : itemList)
        items.append({ i.id.value_or(QString()), i.expense_item_name.value_or(QString()) });
    const auto &formItem = c->formItem();
    // itemList is captured by value: the local vector is gone by the time the user picks
    // something.
    auto *item = formDropdown<QString>(
        QStringLiteral("expense_item"), withLabel, items, formItem ? formItem->id : std::nullopt,
        [pc, itemList](const QString &id) {
            for (const ExpenseItemModel &i : itemList) {
                if (pc && i.id.value_or(QString()) == id) {
                    pc->onExpenseItemAddSeletedValueChanged(i);
                    return;
                }
            }
        },
        page);
    item->setObjectName(QStringLiteral("item"));
    col->addWidget(item);

    QList<DropdownItem<int>> users;
    for (const UserModel &u : App::userList) {
        // Either flag alone is enough to leave a user out. The handler below may search the full
        // list, as only ids offered here can be picked.
        if (u.is_default == true || u.build_in == true)
            continue;
        users.append({ u.id.value_or(0), u.username.value_or(QString()) });
    }
    const auto &formUser = c->formUser();
    auto *user = formDropdown<int>(
        QStringLiteral("expense_by"), withLabel, users, formUser ? formUser->id : std::nullopt,
        [pc](const int &id) {
            for (const UserModel &u : App::userList) {
                if (pc && u.id.value_or(0) == id) {
                    pc->onSelectUserAddExpense(u);
                    return;
                }
            }
        },
        page);
    user->setObjectName(QStringLiteral("user"));
    col->addWidget(user);

    // Unlike the reference, the keyboard icon passes only the field's key and not the text. No
    // submit handler is needed, since each edit already goes through onAmountValueChanged().
    textField(
        QStringLiteral("amount"), QStringLiteral("expense_amount"), amount_parsing::decimalText(record.amount), true,
        [pc](const QString &) {
            if (pc)
                pc->onKeyboardAmountPressed(QStringLiteral("expense_amount"));
        },
        [pc](const QString &text) {
            if (pc)
                pc->onAmountValueChanged(text);
        },
        {});

    QList<DropdownItem<int>> paymentTypes;
    // Only payment types marked for expenses are offered. The shown name is chosen by
    // textTranslate() from the two language names, while the handler works with the id alone.
    for (const PaymentTypeModel &p : App::paymentTypeList) {
        if (p.is_expense_payment_type == true)
            paymentTypes.append(
                { p.id.value_or(0), App::textTranslate(p.payment_type_name_en, p.payment_type_name_kh) });
    }
    const auto &formPaymentType = c->formPaymentType();
    auto *paymentType = formDropdown<int>(
        QStringLiteral("payment_type"), withLabel, paymentTypes, formPaymentType ? formPaymentType->id : std::nullopt,
        [pc](const int &id) {
            for (const PaymentTypeModel &p : App::paymentTypeList) {
                if (pc && p.id.value_or(0) == id) {
                    pc->onExpensePaymentTypeSeletedValueChanged(p);
                    return;
                }
            }
        },
        page);
    paymentType->setObjectName(QStringLiteral("paymentType"));
    col->addWidget(paymentType);

    TextFieldAreaWidget::Options no;
    no.hintText = translate(QStringLiteral("note"));
    if (withLabel)
        no.label = translate(QStringLiteral("note"));
    no.labelFontWeight = 700;
    // The note has its own widget class, so it is found through note() and not through field().
    auto *note = new TextFieldAreaWidget(
        IconGlyph { QStringLiteral("keyboard"), QColor(0, 0, 0, 138), 24 },
        [pc](const QString &text) {
            if (pc)
                pc->onNoteKeyboardPressed(QStringLiteral("note"), text);
        },
        [pc](const QString &text) {
            if (pc)
                pc->onNoteValueChanged(text);
        },
        record.note.value_or(QString()), no, page);
    note->setObjectName(QStringLiteral("note"));
    col->addWidget(note);
    col->addStretch(1);

    // The scroll area takes ownership of the page, so deleting m_content in the next rebuild()
    // removes all the fields with it.
    scroll->setWidget(page);
    enableDragScroll(scroll);
    layout()->addWidget(scroll);
}

// Looks the field up by object name in the current content; an unknown name, or a name belonging
// to another widget type, gives null. Fetch it again after a rebuild instead of keeping it.
TextFieldWidget *ExpenseFormAddWidget::field(const QString &name) const
{
    return m_content ? m_content->findChild<TextFieldWidget *>(name) : nullptr;
}

TextFieldAreaWidget *ExpenseFormAddWidget::note() const
{
    return m_content ? m_content->findChild<TextFieldAreaWidget *>(QStringLiteral("note")) : nullptr;
}

DropdownBase *ExpenseFormAddWidget::dropdown(const QString &name) const
{
    return m_content ? m_content->findChild<DropdownBase *>(name) : nullptr;
}

// Builds the route from the top down: app bar, buttons, form in its frame, overlay. The title is
// read from the controller once, here, and does not follow later changes.
ExpenseAddWidget::ExpenseAddWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("expenseAddScreen"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    ExpenseController *c = m_controller.get();
    QPointer<ExpenseController> pc = c;
    col->addWidget(customer_style::appBar(translate(c->title()), {}, this));

    // Only goes back and does not touch the controller. The check allows for a run where no UI
    // port is installed.
    m_cancel = new ButtonErrorWidget(
        translate(QStringLiteral("cancel")),
        [] {
            if (ui_port::isInstalled())
                ui_port::get().back();
        },
        5);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setFixedWidth(120);
    // Hands over to the controller and does not close the page itself.
    m_save = new ButtonSuccessWidget(
        translate(QStringLiteral("save")),
        [pc] {
            if (pc)
                pc->onSaveExpense();
        },
        5);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setFixedWidth(120);

    auto *ground = new customer_style::LinedBackground;
    auto *gl = new QVBoxLayout(ground);
    gl->setContentsMargins(0, 0, 0, 0);
    // Created without a parent, so its first rebuild() decides on labels from the form's own
    // default size. The resize that follows once it sits in the window corrects the choice.
    m_form = new ExpenseFormAddWidget(c);
    UIPageCenterWidget::Params page;
    page.width = 800;
    page.body = m_form;
    page.margin = QMargins(10, 10, 10, 10);
    page.footerItems = { m_cancel, m_save };
    page.footerAlignment = Qt::AlignHCenter;
    gl->addWidget(new UIPageCenterWidget(page));
    m_overlay = new LoadingOverlayWidget(ground, c->isLoading(), this);
    col->addWidget(m_overlay, 1);
    // The overlay got the current state when it was created, so only later changes have to be
    // passed on.
    connect(&c->isLoading, &ObservableBase::changed, this, [this, pc] {
        if (pc)
            m_overlay->setBusy(pc->isLoading());
    });
}
