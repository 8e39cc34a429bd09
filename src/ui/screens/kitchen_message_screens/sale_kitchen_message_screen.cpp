/*
 * Builds the kitchen-message page around a controller that holds the selection and does the
 * sending. The constructor makes the lasting parts (bar, overlay, footer) and subscribes to the
 * controller; rebuild() throws away the panels between them and draws them again from the
 * controller's present state. Taps on the boxes go to the controller, whose change signals ask for
 * a redraw through one coalesced call. Accept waits for the controller's send and passes the
 * message text to the opener only when it succeeded.
 */
#include "ui/screens/kitchen_message_screens/sale_kitchen_message_screen.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/controllers/note_controllers/note_controller.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/languages/language.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/widgets/action_footer_widget.h"
#include "ui/widgets/box_item_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/label_status_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/ui_page_center_widget.h"
#include "ui/widgets/ui_panel_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The border is the one visual setting that differs between boxes of a kind, so the caller works
// it out anew for each box on every redraw to show what is selected.
BoxItemWidget *choiceBox(const QString &label, const QColor &border, std::function<void()> onPressed, QWidget *parent)
{
    BoxItemWidget::Params p;
    p.label = label;
    p.borderColor = border;
    p.onPressed = std::move(onPressed);
    return new BoxItemWidget(p, parent);
}

} // namespace

// A missing argument reads as an empty value: without a callback the send still runs but nobody is
// told, and without a text the recorded pill is left out. The page is made without a parent, so
// the caller has to take it over.
QWidget *SaleKitchenMessageScreen::fromArgs(const QVariantMap &args)
{
    using namespace sale_kitchen_message_screen;
    return new SaleKitchenMessageScreen(
        args.value(argOnAccept).value<UiValueCallback>(), args.value(argKitchenMessageText).toString());
}

SaleKitchenMessageScreen::SaleKitchenMessageScreen(
    UiValueCallback onAccept, const QString &kitchenMessageText, QWidget *parent)
    : QWidget(parent), m_controller(this, false), m_onAccept(std::move(onAccept)),
      m_kitchenMessageText(kitchenMessageText)
{
    setObjectName(QStringLiteral("saleKitchenMessageScreen"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#saleKitchenMessageScreen { background: #f5f5f5; }"));
    // Callbacks below hold this guarded pointer, which turns null once the controller is
    // destroyed, so a late tap or signal finds nothing to call.
    QPointer<SaleKitchenMessageController> c(m_controller.get());
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    m_bar = new BackAppBarWidget(
        translate(QStringLiteral("kitchen_message")),
        [c] {
            if (c)
                c->onCancelPressed();
        },
        this);
    m_bar->setBackIcon(QStringLiteral("close"));
    col->addWidget(m_bar);

    auto *content = new QWidget;
    m_holder = new QVBoxLayout(content);
    m_holder->setContentsMargins(0, 0, 0, 0);
    UIPageCenterWidget::Params pp;
    pp.width = 800;
    pp.child = content;
    pp.margin = QMargins(0, 8, 0, 8);
    m_overlay = new LoadingOverlayWidget(new UIPageCenterWidget(pp), c && c->isLoading(), this);
    col->addWidget(m_overlay, 1);

    // Accept goes through the page's own coroutine, cancel straight to the controller. The task
    // that accept returns is dropped here: a QCoro task starts at once and runs on to its end
    // without its handle.
    m_footer = new FullDialogFooterWidget(
        std::nullopt, [this] { onAcceptPressed(); },
        [c] {
            if (c)
                c->onCancelPressed();
        },
        Qt::AlignHCenter);
    col->addWidget(m_footer);

    if (c) {
        // The overlay follows the loading state at once, while the panels wait for the coalesced
        // redraw.
        connect(&c->isLoading, &ObservableBase::changed, this, [this, c] {
            if (c)
                m_overlay->setBusy(c->isLoading());
            m_rebuildCall.request();
        });
        connect(&c->selectedNote, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
        connect(&c->selectedPrinters, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
        // The message list belongs to the note controller, so a message added there reaches this
        // page through this signal. It is connected only if the note controller already exists
        // when the page is built.
        if (NoteController *notes = c->noteController)
            connect(&notes->notes, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    }
    // The first draw is made directly, so the panels and the accessors to their widgets are filled
    // before the event loop turns.
    rebuild();
}

void SaleKitchenMessageScreen::rebuild()
{
    if (m_content) {
        // Leaves the tree at once; deleted later, as the tap that caused the redraw may still be in it.
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    // These pointers lead into the content just discarded. They are reset before anything new is
    // built, so no accessor hands out a widget awaiting deletion, and the pill stays null when
    // there is no recorded text.
    m_pill = nullptr;
    m_add = nullptr;
    m_messageBoxes.clear();
    m_printerBoxes.clear();
    SaleKitchenMessageController *c = m_controller;
    QPointer<SaleKitchenMessageController> guard(c);
    m_content = new QWidget;
    auto *col = new QVBoxLayout(m_content);
    col->setContentsMargins(8, 0, 8, 0);
    col->setSpacing(8);

    if (!m_kitchenMessageText.isEmpty()) {
        LabelStatusWidget::Params lp;
        lp.text = m_kitchenMessageText;
        lp.size = 16;
        lp.color = Qt::white;
        lp.fill = QColor(0xEF, 0x53, 0x50); // red 400
        m_pill = new LabelStatusWidget(lp);
        m_pill->setObjectName(QStringLiteral("kitchenMessageRecorded"));
        col->addWidget(m_pill, 0, Qt::AlignLeft);
    }

    // --- messages, with the button that adds one
    auto *header = new QWidget;
    auto *hrow = new QHBoxLayout(header);
    hrow->setContentsMargins(0, 0, 0, 0);
    TextWidget::Style st;
    st.size = 16;
    st.weight = 600;
    st.color = textColor();
    hrow->addWidget(new TextWidget(translate(QStringLiteral("kitchen_message")), st), 1);
    m_add = new TapSurface(header);
    m_add->setObjectName(QStringLiteral("kitchenMessageNew"));
    m_add->setFixedSize(50, 30);
    m_add->setToolTip(translate(QStringLiteral("new_message")));
    TapSurface::Look look;
    look.radius = 4;
    look.ripple = palette::withOpacity(dangerColor(), 0.2);
    m_add->setLook(look);
    auto *addRow = new QHBoxLayout(m_add);
    addRow->setContentsMargins(0, 0, 0, 0);
    auto *glyph = new IconLabel(QStringLiteral("add"), 24, dangerColor(), m_add);
    // Lets presses on the glyph through to the button that carries the handler.
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    addRow->addWidget(glyph, 0, Qt::AlignCenter);
    // The note controller is looked up at the time of the tap, not captured at drawing time.
    m_add->setOnTap([guard] {
        if (guard && guard->noteController)
            guard->noteController->onCreateNewNotePressed(translate(QStringLiteral("new_message")));
    });
    hrow->addWidget(m_add);

    auto *messages = new QWidget;
    auto *messageFlow = new FlowLayout(messages, 5, 5);
    messageFlow->setContentsMargins(0, 0, 0, 0);
    if (c && c->noteController) {
        for (const NoteModel &note : c->noteController->notes()) {
            // The handler keeps its own copy of the note, so the box stays usable if the list is
            // replaced before the next redraw.
            auto *box = choiceBox(
                note.note.value_or(QString()), c->noteColorSeleted(note),
                [guard, note] {
                    if (guard)
                        guard->onNotePressed(note);
                },
                messages);
            box->setObjectName(QStringLiteral("kitchenMessageBox"));
            messageFlow->addWidget(box);
            m_messageBoxes.append(box);
        }
    }
    UIPanelWidget::Params mp;
    mp.titleWidget = header;
    mp.body = messages;
    auto *messagePanel = new UIPanelWidget(mp);
    messagePanel->setObjectName(QStringLiteral("kitchenMessagePanel"));
    col->addWidget(messagePanel);

    // --- printers: every printer of the reference data, whether or not it may be chosen elsewhere
    auto *printers = new QWidget;
    auto *printerFlow = new FlowLayout(printers, 5, 5);
    printerFlow->setContentsMargins(0, 0, 0, 0);
    // Colour and press both give the controller a position in App::printerList, not the printer
    // itself: the third box passes 2 each time. A box therefore matches its printer only while the
    // list keeps its order.
    for (int index = 0; index < int(App::printerList.size()); ++index) {
        const QColor border = c ? c->printerColorSeleted(index) : QColor(Qt::transparent);
        auto *box = choiceBox(
            App::printerList[index].printer_name.value_or(QString()), border,
            [guard, index] {
                if (guard)
                    guard->onPrinterPressed(index);
            },
            printers);
        box->setObjectName(QStringLiteral("kitchenPrinterBox"));
        printerFlow->addWidget(box);
        m_printerBoxes.append(box);
    }
    UIPanelWidget::Params pp;
    pp.title = translate(QStringLiteral("printer"));
    pp.body = printers;
    auto *printerPanel = new UIPanelWidget(pp);
    printerPanel->setObjectName(QStringLiteral("kitchenPrinterPanel"));
    col->addWidget(printerPanel);
    col->addStretch(1);
    m_holder->addWidget(m_content);
}

// Gives the first box whose label equals the text exactly, so of two messages with the same
// wording the earlier one is found. The pointer holds only until the next rebuild().
BoxItemWidget *SaleKitchenMessageScreen::messageBox(const QString &text) const
{
    for (BoxItemWidget *b : m_messageBoxes) {
        if (b->label() == text)
            return b;
    }
    return nullptr;
}

// Same lookup by exact label among the printer boxes; a printer without a name is found under the
// empty string.
BoxItemWidget *SaleKitchenMessageScreen::printerBox(const QString &name) const
{
    for (BoxItemWidget *b : m_printerBoxes) {
        if (b->label() == name)
            return b;
    }
    return nullptr;
}

QCoro::Task<void> SaleKitchenMessageScreen::onAcceptPressed()
{
    // One send at a time: a second press while the request is on its way does nothing.
    if (m_isAccepting || !m_controller)
        co_return;
    m_isAccepting = true;
    // The page may be destroyed while the send is awaited, so the code after it relies on locals:
    // this guarded pointer and copies of the callback and the text.
    QPointer<SaleKitchenMessageScreen> self(this);
    QPointer<SaleKitchenMessageController> c(m_controller.get());
    const UiValueCallback onAccept = m_onAccept;
    // Read before the send, as the selection could change or the controller go away meanwhile.
    // With no note selected, or one without text, the opener receives an empty string.
    const QString text = c->selectedNote() ? c->selectedNote()->note.value_or(QString()) : QString();
    auto sending = c->onAcceptPressed();
    const bool sent = co_await sending;
    // A send that went out closes the page: only what was copied above is used from here. A press that
    // was already queued behind it must not send again from the closing page.
    const bool pageStays
        = ui_port::isInstalled() && ui_port::get().currentRoute() == sale_kitchen_message_screen::route;
    // A failed send unlocks the button for another try. After a successful one it is unlocked only
    // if this route is still the current one; when the route has moved on, or no UI port is
    // installed, it stays locked.
    if (self && (!sent || pageStays))
        self->m_isAccepting = false;
    // Runs even if the page is already gone, since callback and text are both local copies.
    if (sent && onAccept)
        onAccept(text);
}

// The footer is stored as a plain QWidget, so it is cast back to reach its buttons; a footer of
// another type gives null.
ButtonWidget *SaleKitchenMessageScreen::cancelButton() const
{
    auto *f = qobject_cast<FullDialogFooterWidget *>(m_footer);
    return f ? f->actions()->cancelButton() : nullptr;
}

ButtonWidget *SaleKitchenMessageScreen::acceptButton() const
{
    auto *f = qobject_cast<FullDialogFooterWidget *>(m_footer);
    return f ? f->actions()->acceptButton() : nullptr;
}
