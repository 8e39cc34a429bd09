/*
 * Builds the editable customer form from the record held by CustomerDetailController and sends
 * each edit back to that controller. The form keeps no values of its own: rebuild() throws the
 * content away and draws it again when the record, the group or the gender changes, or when the
 * window crosses the width that labels the fields. The lookups such as field() search the current
 * content by object name, so a pointer they return is good only until the next rebuild.
 */
#include "ui/screens/customer_screens/widgets/customer_screen_dialog_add_customer.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/controllers/customer_controller/customer_detail_controller.h"
#include "core/controllers/upload_controllers/upload_controller.h"
#include "core/languages/language.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/text_input/dropdown_button_widget.h"
#include "ui/widgets/widget_style.h"

#include <QScrollArea>
#include <QVBoxLayout>

CustomerTextFieldWidget::CustomerTextFieldWidget(const QString &value, const QString &labelKey, const QString &hintKey,
    TextHandler onSubmit, KeyboardHandler onKeyboard, TextHandler onChanged, bool showLabel, QWidget *parent)
    : QWidget(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    TextFieldWidget::Options o;
    if (showLabel) {
        o.label = translate(labelKey);
        o.labelFontWeight = 700;
    }
    // The hint is set even without a label, as it then is the text that names the field.
    o.hintText = translate(hintKey);
    o.icon = IconGlyph { QStringLiteral("keyboard"), QColor(0, 0, 0, 138), 24 };
    // The keyboard handler gets the translated label as its title, also when the field itself
    // shows no label. The text is fixed here and stays the same until the field is built again.
    const QString title = translate(labelKey);
    o.onIconPressed = [onKeyboard, title](const QString &text) {
        if (onKeyboard)
            onKeyboard(title, text);
    };
    o.onValueChanged = std::move(onChanged);
    o.onSubmited = std::move(onSubmit);
    m_field = new TextFieldWidget(value, o, this);
    col->addWidget(m_field);
}

CustomerScreenDialogAddCustomer::CustomerScreenDialogAddCustomer(QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<CustomerDetailController>())
{
    setObjectName(QStringLiteral("customerForm"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // Typing writes into the record without a redraw; a keyboard result or a choice redraws the form.
    connect(&m_controller->editCustomer, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    connect(&m_controller->selectedCustomerGroup, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    connect(&m_controller->selectedGender, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    // Drawn directly once, because the signals above report only later changes; the lookups then
    // work as soon as the constructor returns.
    rebuild();
}

void CustomerScreenDialogAddCustomer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Redrawn when the window crosses the width that labels the fields.
    const QWidget *w = window();
    // The window can differ from the one seen at construction, since a widget without a parent is
    // its own window, and this check then corrects the labels. Going from 700 to 600 wide asks for
    // nothing, while going on to 560 asks for a rebuild, as labels need at least 561.
    const int labelled = showsLabels(w ? w->width() : width()) ? 1 : 0;
    if (labelled != m_labelled)
        m_rebuildCall.request();
}

void CustomerScreenDialogAddCustomer::rebuild()
{
    // Deleted at once, so the old and the new content never share the layout and a lookup cannot
    // find an old field. The QPointer turns null with it, so if the controller is gone the lookups
    // return null.
    delete m_content.data();
    if (!m_controller)
        return;
    CustomerDetailController *c = m_controller;
    // The raw pointer and the record serve only while this method runs. The callbacks live on in
    // the widgets, so they capture this weak pointer and test it before each use.
    QPointer<CustomerDetailController> pc = m_controller;
    const CustomerModel &record = c->editCustomer();
    const QWidget *w = window();
    const bool labelled = showsLabels(w ? w->width() : width());
    m_labelled = labelled ? 1 : 0;

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("customerFormPage"));
    page->setStyleSheet(QStringLiteral("#customerFormPage { background: white; }"));
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(6);

    // An empty path is turned into no value, so the image box sees "nothing picked" in one form
    // only.
    const std::optional<QString> picked = c->uploadController && !c->uploadController->pickedPath().isEmpty()
        ? std::optional<QString>(c->uploadController->pickedPath())
        : std::nullopt;
    // The stored photo comes from the current customer, not from the record being edited; without
    // a current customer there is none.
    const std::optional<QString> photo = c->currentCustomer() ? c->currentCustomer()->photo : std::nullopt;
    auto *box = new ImageBoxWidget(
        picked,
        [pc](const QString &name) {
            if (pc)
                pc->onProfileUpload(name);
        },
        photo, page);
    box->setObjectName(QStringLiteral("customerPhotoBox"));
    col->addWidget(box);
    col->addSpacing(8);

    using Keyboard = CustomerTextFieldWidget::KeyboardHandler;
    // The key serves as label, hint and object name at once, so changing it also changes what
    // field() must be asked for: the customer code is found as field("code"). Each call appends to
    // the column, so the order of the calls is the order on screen. With submits set, the change
    // handler also runs on submit.
    const auto addField = [&](const QString &key, const std::optional<QString> &value, Keyboard onKeyboard,
                              TextHandler onChanged, bool submits) {
        auto *f = new CustomerTextFieldWidget(value.value_or(QString()), key, key, submits ? onChanged : TextHandler {},
            std::move(onKeyboard), onChanged, labelled, page);
        f->setObjectName(QStringLiteral("field_") + key);
        col->addWidget(f);
    };
    // Turns a controller method into a callback for the keyboard button. The method is kept as a
    // member pointer and called on whatever pc still points to, so nothing happens once the
    // controller is gone. The helper below does the same for handlers that take only the text.
    const auto keyboard
        = [pc](void (CustomerDetailController::*handler)(const QString &, const QString &)) -> Keyboard {
        return [pc, handler](const QString &title, const QString &value) {
            if (pc)
                (pc.data()->*handler)(title, value);
        };
    };
    const auto change = [pc](void (CustomerDetailController::*handler)(const QString &)) -> TextHandler {
        return [pc, handler](const QString &text) {
            if (pc)
                (pc.data()->*handler)(text);
        };
    };

    // This is the one field that passes true and so reports its value on submit as well.
    addField(QStringLiteral("code"), record.customer_code, keyboard(&CustomerDetailController::onKeyboardCodePressed),
        change(&CustomerDetailController::onCodeValueChanged), true);
    addField(QStringLiteral("customer_name_en"), record.customer_name_en,
        keyboard(&CustomerDetailController::onKeyboardNameEnPressed),
        change(&CustomerDetailController::onNameEnValueChanged), false);
    addField(QStringLiteral("customer_name_kh"), record.customer_name_kh,
        keyboard(&CustomerDetailController::onKeyboardNameKhPressed),
        change(&CustomerDetailController::onNameKhValueChanged), false);

    DropdownButtonWidget<int>::Options groups;
    if (labelled)
        groups.title = translate(QStringLiteral("customer_group"));
    groups.hint = translate(QStringLiteral("customer_group"));
    for (const CustomerGroupModel &g : App::customerGroupList)
        groups.items.append(
            { g.id.value_or(0), App::textTranslate(g.customer_group_name_en, g.customer_group_name_kh) });
    if (const auto &selected = c->selectedCustomerGroup())
        groups.value = selected->id;
    groups.onChanged = [pc](const int &id) {
        if (!pc)
            return;
        // The dropdown hands over only the id, so the whole group is looked up again at the moment
        // of the choice. The first match is used, and an id that has left the list changes
        // nothing.
        for (const CustomerGroupModel &g : App::customerGroupList) {
            if (g.id == id) {
                pc->onCustomerGroupSeletedValueChanged(g);
                return;
            }
        }
    };
    groups.margin = QMargins(0, 4, 0, 4);
    auto *groupBox = new DropdownButtonWidget<int>(groups, page);
    groupBox->setObjectName(QStringLiteral("groupDropdown"));
    col->addWidget(groupBox);

    addField(QStringLiteral("phone_1"), record.phone_1, keyboard(&CustomerDetailController::onKeyboardPhone1Pressed),
        change(&CustomerDetailController::onPhone1ValueChanged), false);
    addField(QStringLiteral("phone_2"), record.phone_2, keyboard(&CustomerDetailController::onKeyboardPhone2Pressed),
        change(&CustomerDetailController::onPhone2ValueChanged), false);
    addField(QStringLiteral("nationality"), record.nationality,
        keyboard(&CustomerDetailController::onKeyboardNationalityPressed),
        change(&CustomerDetailController::onNationalityValueChanged), false);

    DropdownButtonWidget<QString>::Options gender;
    if (labelled)
        gender.title = translate(QStringLiteral("gender"));
    gender.hint = translate(QStringLiteral("gender"));
    // Each word is both the value and the shown text. It is not translated, unlike the group
    // names, and the controller receives it exactly as written here.
    for (const QString &g : { QStringLiteral("Not Set"), QStringLiteral("Male"), QStringLiteral("Female") })
        gender.items.append({ g, g });
    gender.value = c->selectedGender();
    gender.onChanged = [pc](const QString &g) {
        if (pc)
            pc->onGenderSeletedValueChanged(g);
    };
    gender.margin = QMargins(0, 4, 0, 4);
    auto *genderBox = new DropdownButtonWidget<QString>(gender, page);
    genderBox->setObjectName(QStringLiteral("genderDropdown"));
    col->addWidget(genderBox);
    // Takes up the spare height, so the fields stay together at the top when the page is shorter
    // than the scroll area.
    col->addStretch(1);

    scroll->setWidget(page);
    enableDragScroll(scroll);
    layout()->addWidget(scroll);
    // The scroll area owns the page and all its fields, so remembering it alone is enough for the
    // next rebuild to remove everything.
    m_content = scroll;
}

CustomerTextFieldWidget *CustomerScreenDialogAddCustomer::field(const QString &key) const
{
    // Null means either an unknown key or a form without content.
    return m_content ? m_content->findChild<CustomerTextFieldWidget *>(QStringLiteral("field_") + key) : nullptr;
}

DropdownBase *CustomerScreenDialogAddCustomer::groupDropdown() const
{
    return m_content ? m_content->findChild<DropdownBase *>(QStringLiteral("groupDropdown")) : nullptr;
}

DropdownBase *CustomerScreenDialogAddCustomer::genderDropdown() const
{
    return m_content ? m_content->findChild<DropdownBase *>(QStringLiteral("genderDropdown")) : nullptr;
}

ImageBoxWidget *CustomerScreenDialogAddCustomer::imageBox() const
{
    return m_content ? m_content->findChild<ImageBoxWidget *>(QStringLiteral("customerPhotoBox")) : nullptr;
}
