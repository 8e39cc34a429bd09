/*
 * Builds the settings page from the values in SettingController and passes the user's edits back
 * to it. A change in one of the watched observables leads through scheduleRebuild() to rebuild(),
 * which makes a whole new page, puts it into the busy overlay and restores the scroll position.
 * Widgets on the page therefore live only until the next rebuild, and whatever must last, such as
 * half-typed text, is kept in the controller. The accessors at the end look widgets up by object
 * name in the current page. SettingScreen wraps this layout and takes the controller out of the
 * registry when it closes.
 */
#include "ui/screens/setting_screens/setting_screen.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/setting_controllers/setting_controller.h"
#include "core/languages/language.h"
#include "core/services/websocket_services/socket_client.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/text_input/dropdown_button_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/ui_page_center_widget.h"
#include "ui/widgets/widget_style.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Caption text for the form; it wraps, so long translations grow downwards instead of widening the
// page.
TextWidget *label(const QString &text, QWidget *parent, int weight = 400)
{
    TextWidget::Style st;
    st.size = 14;
    st.color = textColor();
    st.weight = weight;
    st.wrap = true;
    return new TextWidget(text, st, parent);
}

// Returns the index of the first match, or -1, which the callers take as "leave the dropdown
// without a value". The callers name T themselves because it cannot be deduced from a lambda
// passed as a std::function.
template <class T> int indexWhere(const std::vector<T> &list, const std::function<bool(const T &)> &match)
{
    for (int i = 0; i < int(list.size()); ++i) {
        if (match(list[size_t(i)]))
            return i;
    }
    return -1;
}

// A framed box around the default-menu choices.
class FramedBox : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette::black12(), 1));
        p.setBrush(Qt::NoBrush);
        // The half pixel keeps the 1 px outline inside the widget, where it is not clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    }
};

// A check box drawn in the theme colour with a white tick.
class TickBox : public QCheckBox
{
public:
    explicit TickBox(QWidget *parent = nullptr) : QCheckBox(parent)
    {
        // The widget is 24 px square but the box is painted 3 px in, which leaves 18 px to see and
        // a wider rim to hit.
        setFixedSize(24, 24);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(3, 3, -3, -3);
        if (isChecked()) {
            p.setPen(Qt::NoPen);
            p.setBrush(primaryColor());
            p.drawRoundedRect(box, 2, 2);
            QPainterPath tick;
            // The points are fractions of the box, so the tick follows its size. For the 18 px box
            // at (3, 3) they are about (6.6, 12.4), (10.6, 16.3) and (17.4, 8.4).
            tick.moveTo(box.left() + box.width() * 0.2, box.top() + box.height() * 0.52);
            tick.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.74);
            tick.lineTo(box.left() + box.width() * 0.8, box.top() + box.height() * 0.3);
            p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        } else {
            p.setPen(QPen(textSecondColor(), 2));
            p.setBrush(Qt::white);
            // A 2 px pen reaches 1 px beyond its path, so the path is drawn 1 px further in and
            // the box looks as large unchecked as checked.
            p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
        }
    }
    // QCheckBox would take clicks where the style places its own indicator and label. The painting
    // here ignores that style, so the whole widget has to count as the button.
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

} // namespace

// The controller is fetched before any widget is made, because the overlay and the first rebuild()
// read from it.
SettingLargeScreen::SettingLargeScreen(QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<SettingController>())
{
    setObjectName(QStringLiteral("settingLargeScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, palette::grey100());
    setPalette(pal);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // The handlers capture a guarded pointer and test it at each call, since a tap may come when
    // the controller is already gone.
    QPointer<SettingController> c = m_controller;
    col->addWidget(new BackAppBarWidget(
        translate(QStringLiteral("setting")),
        [c] {
            if (c)
                c->onSettingCancelPressed();
        },
        this));
    // The overlay starts without a child; rebuild() at the end of this constructor gives it the
    // first page.
    m_overlay = new LoadingOverlayWidget(nullptr, m_controller->isLoading(), this);
    col->addWidget(m_overlay, 1);

    SettingController *s = m_controller;
    // Loading is kept out of the list below: it only switches the overlay and leaves the page,
    // with its focus and scroll position, alone.
    connect(&s->isLoading, &ObservableBase::changed, this, [this] {
        if (m_controller)
            m_overlay->setBusy(m_controller->isLoading());
    });
    // The observables have different value types, so each is cast to the common base to give the
    // braced list one element type. A value that buildBody() reads but that is missing here would
    // not refresh the page when it changes.
    for (ObservableBase *o : { static_cast<ObservableBase *>(&s->isPrintOnLocal),
             static_cast<ObservableBase *>(&s->localPath), static_cast<ObservableBase *>(&s->menuButtonHeight),
             static_cast<ObservableBase *>(&s->defaultPrinterName), static_cast<ObservableBase *>(&s->selectedPrinter),
             static_cast<ObservableBase *>(&s->selectedMenu), static_cast<ObservableBase *>(&s->selectedPriceRule),
             static_cast<ObservableBase *>(&s->printers), static_cast<ObservableBase *>(&s->menus),
             static_cast<ObservableBase *>(&s->priceRules), static_cast<ObservableBase *>(&s->devices),
             static_cast<ObservableBase *>(&s->selectedDevice), static_cast<ObservableBase *>(&s->pairStatus) }) {
        connect(o, &ObservableBase::changed, this, &SettingLargeScreen::scheduleRebuild);
    }
    // Called directly, so the page and the accessors' widgets exist when the constructor returns.
    rebuild();
}

void SettingLargeScreen::scheduleRebuild()
{
    // Observers only file a request; when the page is really rebuilt is left to m_rebuildCall.
    m_rebuildCall.request();
}

void SettingLargeScreen::rebuild()
{
    // Without a controller there is nothing to read, so the page on show is left as it is.
    if (!m_controller)
        return;
    // The position must be read before the new page goes into the overlay. On the first run there
    // is no page yet, and it stays 0.
    int scroll = 0;
    if (m_page && m_page->page() && m_page->page()->body() && m_page->page()->body()->scrollArea())
        scroll = m_page->page()->body()->scrollArea()->verticalScrollBar()->value();

    QPointer<SettingController> c = m_controller;
    // Both footer buttons are made without a parent and handed to the page through footerItems.
    auto *cancel = new ButtonErrorWidget(
        translate(QStringLiteral("cancel")),
        [c] {
            if (c)
                c->onSettingCancelPressed();
        },
        5);
    cancel->setObjectName(QStringLiteral("settingCancel"));
    cancel->setFixedWidth(120);
    auto *save = new ButtonSuccessWidget(
        translate(QStringLiteral("save")),
        [c] {
            if (c)
                c->onSettingSavePressed();
        },
        5);
    save->setObjectName(QStringLiteral("settingSave"));
    save->setFixedWidth(120);

    UIPageCenterWidget::Params p;
    p.width = 800;
    p.child = buildBody();
    p.footerItems = { cancel, save };
    p.background = QColor(Qt::white);
    auto *page = new UIPageCenterWidget(p);
    page->setObjectName(QStringLiteral("settingPage"));
    m_overlay->setChild(page);
    // From here on the accessors search the new page, so pointers they returned earlier must not
    // be used any more.
    m_page = page;
    m_overlay->setBusy(m_controller->isLoading());
    if (page->page() && page->page()->body() && page->page()->body()->scrollArea()) {
        QScrollArea *area = page->page()->body()->scrollArea();
        // The new scroll area has no range before it is laid out, so a value of 300 set now would
        // be clamped to 0. The timer sets it on the next pass of the event loop, and with the area
        // as context it is dropped if another rebuild deletes the area first.
        QTimer::singleShot(0, area, [area, scroll] { area->verticalScrollBar()->setValue(scroll); });
    }
}

// Reads the controller's values once, from top to bottom, and returns a body without a parent for
// rebuild() to place. The raw pointer s serves only this reading; whatever runs later uses the
// guarded c. The dropdowns carry list indexes as values, and each change handler captures its own
// copy of the list, so an index still means the entry the user saw even if the controller has
// loaded a new list meanwhile.
QWidget *SettingLargeScreen::buildBody()
{
    SettingController *s = m_controller;
    QPointer<SettingController> c = m_controller;
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("settingBody"));
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(20, 0, 20, 10);
    col->setSpacing(0);

    // 1. the server
    col->addSpacing(15);
    TextWidget::Style serverStyle;
    serverStyle.size = 16;
    serverStyle.weight = 700;
    serverStyle.color = QColor(Qt::black);
    serverStyle.wrap = true;
    // Only the translated word is put in capitals; the server text keeps its own spelling.
    auto *server = new TextWidget(
        translate(QStringLiteral("server")).toUpper() + QStringLiteral(": ") + SettingController::serverText(),
        serverStyle, body);
    server->setObjectName(QStringLiteral("settingServer"));
    col->addWidget(server);
    auto *divider = new QFrame(body);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #e0e0e0;"));
    col->addSpacing(8);
    col->addWidget(divider);
    col->addSpacing(8);

    // 2. print on local
    auto *checkRow = new QHBoxLayout;
    checkRow->setSpacing(8);
    auto *check = new TickBox(body);
    check->setObjectName(QStringLiteral("settingPrintOnLocal"));
    // Set before the signal is connected, or each rebuild would report the stored state to the
    // controller as if the user had clicked.
    check->setChecked(s->isPrintOnLocal());
    connect(check, &QCheckBox::toggled, this, [c](bool on) {
        if (c)
            c->onPrintPOSInvoiceChecked(on);
    });
    checkRow->addWidget(check);
    checkRow->addWidget(label(translate(QStringLiteral("print_pos_invoice_on_local")), body), 1);
    col->addLayout(checkRow);

    // 3. the watcher folder
    const bool local = s->isPrintOnLocal();
    col->addSpacing(5);
    col->addWidget(label(translate(QStringLiteral("local_file_system_watcher_path")), body));
    TextFieldWidget::Options path;
    path.hintText = translate(QStringLiteral("path"));
    // Outside local mode the folder is still shown but cannot be edited, and the keyboard icon
    // below is left out too.
    path.readyOnly = !local;
    // Typing and submitting go to different controller methods, so both handlers are needed.
    path.onValueChanged = [c](const QString &t) {
        if (c)
            c->onLocalPathValueChanged(t);
    };
    path.onSubmited = [c](const QString &t) {
        if (c)
            c->onLocalPathPressed(t);
    };
    if (local) {
        path.icon = IconGlyph { QStringLiteral("keyboard") };
        path.onIconPressed = [c](const QString &) {
            if (c)
                c->onKeyboardIconPressed(QStringLiteral("path"), c->localPathInput);
        };
    }
    // The typed text, so a redraw never drops what the user has entered.
    auto *pathField = new TextFieldWidget(s->localPathInput, path, body);
    pathField->setObjectName(QStringLiteral("settingPath"));
    col->addWidget(pathField);

    // 4. the default printer
    const std::vector<PrinterModel> printers = s->printers();
    // Shown only while local printing is off and there are printers to choose from. isPrintOnLocal
    // is watched, so ticking the box above makes this part vanish with the rebuild.
    if (!local && !printers.empty()) {
        col->addSpacing(5);
        col->addWidget(label(translate(QStringLiteral("default_printer")), body));
        DropdownButtonWidget<int>::Options o;
        o.hint = translate(QStringLiteral("default_printer"));
        // A printer without a name still gets a blank entry; skipping it would shift the indexes
        // against the list.
        for (int i = 0; i < int(printers.size()); ++i)
            o.items.append({ i, printers[size_t(i)].printer_name.value_or(QString()) });
        const auto &selected = s->selectedPrinter();
        if (selected) {
            // Id and name must both agree, so a stored printer that has since been renamed is not
            // preselected.
            const int i = indexWhere<PrinterModel>(printers, [&](const PrinterModel &p) {
                return p.id == selected->id && p.printer_name == selected->printer_name;
            });
            if (i >= 0)
                o.value = i;
        }
        o.onChanged = [c, printers](const int &i) {
            // The index is checked against the captured copy, not the controller's present list.
            if (c && i >= 0 && i < int(printers.size()))
                c->onPrinterSelected(printers[size_t(i)]);
        };
        o.height = 48;
        o.margin = QMargins(0, 0, 0, 4);
        auto *dropdown = new DropdownButtonWidget<int>(o, body);
        dropdown->setObjectName(QStringLiteral("settingPrinter"));
        col->addWidget(dropdown);
    }

    // 5. menu button height
    col->addSpacing(5);
    col->addWidget(label(translate(QStringLiteral("menu_button_height")), body));
    TextFieldWidget::Options height;
    height.hintText = translate(QStringLiteral("menu_button_height"));
    height.onValueChanged = [c](const QString &t) {
        if (c)
            c->onMenuButtonHeightChanged(t);
    };
    height.onSubmited = [c](const QString &t) {
        if (c)
            c->onMenuButtonHeightPressed(t);
    };
    // Here local mode governs only the keyboard icon; unlike the path, this field is not made
    // read-only outside it.
    if (local) {
        height.icon = IconGlyph { QStringLiteral("keyboard") };
        height.onIconPressed = [c](const QString &) {
            if (c)
                c->onKeyboardIconPressed(
                    QStringLiteral("menu_button_height"), c->menuButtonHeightInput, QStringLiteral("menuButtonHeight"));
        };
    }
    auto *heightField = new TextFieldWidget(s->menuButtonHeightInput, height, body);
    heightField->setObjectName(QStringLiteral("settingHeight"));
    col->addWidget(heightField);
    col->addSpacing(15);

    // 6. the Bluetooth printer of a terminal-POS station
    if (App::currentStation.is_terminal_pos) {
        col->addSpacing(5);
        col->addWidget(label(translate(QStringLiteral("Thermal POS Bluetooth")), body));
        const QList<IBluetoothPrinter::Device> devices = s->devices();
        DropdownButtonWidget<int>::Options o;
        o.hint = translate(QStringLiteral("Thermal POS Bluetooth"));
        // A device named A with address B is listed as A(B), which tells devices of the same name
        // apart.
        for (int i = 0; i < devices.size(); ++i)
            o.items.append({ i, devices[i].name + QStringLiteral("(") + devices[i].address + QStringLiteral(")") });
        if (const auto &d = s->selectedDevice()) {
            for (int i = 0; i < devices.size(); ++i) {
                // The loop runs on after a match, so if two entries agree in both name and address
                // the last one is selected.
                if (devices[i].address == d->address && devices[i].name == d->name)
                    o.value = i;
            }
        }
        o.onChanged = [c, devices](const int &i) {
            if (c && i >= 0 && i < devices.size())
                c->onThermalPOSPrinterSelected(devices[i]);
        };
        o.height = 48;
        auto *dropdown = new DropdownButtonWidget<int>(o, body);
        dropdown->setObjectName(QStringLiteral("settingDevice"));
        col->addWidget(dropdown);
        ButtonWidget::Options b;
        // The button's caption is the pair status itself; as that is watched, a new status redraws
        // the button.
        b.text = s->pairStatus();
        b.fontSize = 14;
        b.radius = 5;
        b.height = 40;
        b.onTap = [c] {
            if (c)
                c->onPairTogglePressed();
        };
        auto *pair = new ButtonWidget(b, body);
        pair->setObjectName(QStringLiteral("settingPair"));
        col->addWidget(pair);
        col->addSpacing(10);
    }

    // 7. default menu and price rule
    col->addWidget(label(translate(QStringLiteral("default_menu_setting")), body, 800));
    col->addSpacing(6);
    // The frame goes onto the page even when both lists are empty; then only its margins of 10 px
    // are left inside.
    auto *box = new FramedBox(body);
    auto *boxCol = new QVBoxLayout(box);
    boxCol->setContentsMargins(10, 10, 10, 10);
    boxCol->setSpacing(8);
    const std::vector<MenuModel> menus = s->menus();
    // An empty list, for instance before loading has finished, gives no dropdown. The list is
    // watched, so the dropdown appears once it is filled.
    if (!menus.empty()) {
        DropdownButtonWidget<int>::Options o;
        o.title = translate(QStringLiteral("menu"));
        o.hint = translate(QStringLiteral("menu"));
        for (int i = 0; i < int(menus.size()); ++i)
            o.items.append({ i, menus[size_t(i)].menu_name_en.value_or(QString()) });
        if (const auto &m = s->selectedMenu()) {
            // Matched by id alone, so a menu that has been renamed is still found. If the id is no
            // longer in the list, the dropdown shows no choice.
            const int i = indexWhere<MenuModel>(menus, [&](const MenuModel &x) { return x.id == m->id; });
            if (i >= 0)
                o.value = i;
        }
        o.onChanged = [c, menus](const int &i) {
            if (c && i >= 0 && i < int(menus.size()))
                c->onMenuSelected(menus[size_t(i)]);
        };
        auto *dropdown = new DropdownButtonWidget<int>(o, box);
        dropdown->setObjectName(QStringLiteral("settingMenu"));
        boxCol->addWidget(dropdown);
    }
    const std::vector<PriceRuleModel> rules = s->priceRules();
    if (!rules.empty()) {
        DropdownButtonWidget<int>::Options o;
        o.title = translate(QStringLiteral("price_rules"));
        o.hint = translate(QStringLiteral("price_rules"));
        for (int i = 0; i < int(rules.size()); ++i)
            o.items.append({ i, rules[size_t(i)].price_name.value_or(QString()) });
        if (const auto &r = s->selectedPriceRule()) {
            // As with the menu, the id alone decides which rule is preselected.
            const int i = indexWhere<PriceRuleModel>(rules, [&](const PriceRuleModel &x) { return x.id == r->id; });
            if (i >= 0)
                o.value = i;
        }
        o.onChanged = [c, rules](const int &i) {
            if (c && i >= 0 && i < int(rules.size()))
                c->onPriceRuleSelected(rules[size_t(i)]);
        };
        auto *dropdown = new DropdownButtonWidget<int>(o, box);
        dropdown->setObjectName(QStringLiteral("settingPriceRule"));
        boxCol->addWidget(dropdown);
    }
    col->addWidget(box);

    // 8. the connected customer displays
    col->addSpacing(8);
    // The list is read only while the page is built, so a display that connects later appears at
    // the next rebuild.
    for (const QPointer<SocketClient> &client : App::socketClientList) {
        if (!client)
            continue; // a display that has gone draws nothing
        auto *line = label(client->address() + QStringLiteral(":") + QString::number(client->port()), body);
        // All these lines share one name, so a search for a single child by it finds just one of
        // them.
        line->setObjectName(QStringLiteral("settingDisplay"));
        col->addWidget(line);
    }
    // Takes up the spare height, so the rows stay together at the top of a tall page.
    col->addStretch(1);
    return body;
}

// Like the accessors below, this searches the current page by the object name given while
// building, so the two strings must be changed together. It returns null without a page, and the
// result is good only until the next rebuild.
QCheckBox *SettingLargeScreen::printOnLocalBox() const
{
    return m_page ? m_page->findChild<QCheckBox *>(QStringLiteral("settingPrintOnLocal")) : nullptr;
}

TextFieldWidget *SettingLargeScreen::pathField() const
{
    return m_page ? m_page->findChild<TextFieldWidget *>(QStringLiteral("settingPath")) : nullptr;
}

TextFieldWidget *SettingLargeScreen::heightField() const
{
    return m_page ? m_page->findChild<TextFieldWidget *>(QStringLiteral("settingHeight")) : nullptr;
}

// Also null while local printing is on or no printers are loaded, as the dropdown is then not
// built.
DropdownBase *SettingLargeScreen::printerDropdown() const
{
    return m_page ? m_page->findChild<DropdownBase *>(QStringLiteral("settingPrinter")) : nullptr;
}

// Null unless the station is a terminal POS; the same holds for pairButton().
DropdownBase *SettingLargeScreen::deviceDropdown() const
{
    return m_page ? m_page->findChild<DropdownBase *>(QStringLiteral("settingDevice")) : nullptr;
}

// Null while the list of menus is empty.
DropdownBase *SettingLargeScreen::menuDropdown() const
{
    return m_page ? m_page->findChild<DropdownBase *>(QStringLiteral("settingMenu")) : nullptr;
}

// Null while there are no price rules.
DropdownBase *SettingLargeScreen::priceRuleDropdown() const
{
    return m_page ? m_page->findChild<DropdownBase *>(QStringLiteral("settingPriceRule")) : nullptr;
}

ButtonWidget *SettingLargeScreen::pairButton() const
{
    return m_page ? m_page->findChild<ButtonWidget *>(QStringLiteral("settingPair")) : nullptr;
}

// This button and the cancel button are named in rebuild(), not in buildBody(), since they sit in
// the page's footer.
ButtonWidget *SettingLargeScreen::saveButton() const
{
    return m_page ? m_page->findChild<ButtonWidget *>(QStringLiteral("settingSave")) : nullptr;
}

ButtonWidget *SettingLargeScreen::cancelButton() const
{
    return m_page ? m_page->findChild<ButtonWidget *>(QStringLiteral("settingCancel")) : nullptr;
}

// Both layouts use the same screen, so a change to SettingLargeScreen affects narrow windows as
// well as wide ones.
SettingScreen::SettingScreen(QWidget *parent)
    : BodyResponsiveLayout([] { return new SettingLargeScreen; }, [] { return new SettingLargeScreen; }, parent)
{
    setObjectName(QStringLiteral("settingScreen"));
}

// Qt deletes child widgets in the base destructor, after this body has run, so the page can still
// exist when the controller leaves the registry. The null checks in the handlers and in rebuild()
// are needed for that gap.
SettingScreen::~SettingScreen()
{
    // The next opening loads the values afresh.
    Registry::instance().remove<SettingController>();
}
