/*
 * Builds the note picker page around one NoteController per page. NoteScreen creates and starts
 * the controller and hands ResponsiveLayout two builders, one for the large and one for the phone
 * NoteScreenView, both working on that same controller. Taps and typing go from the widgets to the
 * controller; its observables report back, and the view then redraws chips and cards while the app
 * bar updates its delete icon and search text. Accept alone passes through NoteScreen, which holds
 * the caller's callback and the required flag.
 */
#include "ui/screens/note_screens/note_screen.h"

#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/controllers/note_controllers/note_controller.h"
#include "core/controllers/note_controllers/note_routes.h"
#include "core/languages/language.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/screens/note_screens/note_chip_widget.h"
#include "ui/widgets/action_footer_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/clear_layout.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/note_box_item_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_input/text_field_search_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/ui_page_center_widget.h"
#include "ui/widgets/widget_style.h"

#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kBarHeight = 56;
constexpr int kPanelWidth = 800;

QString searchHint()
{
    return translate(QStringLiteral("search")) + QStringLiteral(" ") + translate(QStringLiteral("note"))
        + QStringLiteral("...");
}
} // namespace

// --- app bar -------------------------------------------------------------------------------------

NoteAppBarWidget::NoteAppBarWidget(NoteController *controller, bool isLarge, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_large(isLarge)
{
    setObjectName(QStringLiteral("noteAppBar"));
    setFixedHeight(kBarHeight);
    // The callbacks below hold this guarded pointer rather than the raw one, so a tap or a late
    // search call that arrives after the controller is deleted does nothing.
    QPointer<NoteController> c = controller;

    m_close = appBarIconButton(
        QStringLiteral("close"),
        [c] {
            if (c)
                c->onCancelPressed();
        },
        this);
    m_close->setObjectName(QStringLiteral("noteClose"));

    // The title box and its labels exist in the large layout alone. On a phone m_titleBox, m_title
    // and m_product stay null, so code that touches them must check m_large first, as place()
    // does.
    if (m_large) {
        m_titleBox = new QWidget(this);
        auto *col = new QVBoxLayout(m_titleBox);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        TextWidget::Style st;
        st.size = 18;
        st.weight = 600;
        m_title = new TextWidget(translate(QStringLiteral("note")), st, m_titleBox);
        m_title->setObjectName(QStringLiteral("noteTitle"));
        col->addStretch(1);
        col->addWidget(m_title);
        // The product name is read once, here. When it is empty no label is made, productName()
        // returns null, and the stretches centre the title by itself.
        const QString product = controller ? controller->getPrductName() : QString();
        if (!product.isEmpty()) {
            TextWidget::Style small;
            small.size = 12;
            small.italic = true;
            m_product = new TextWidget(product, small, m_titleBox);
            m_product->setObjectName(QStringLiteral("noteProduct"));
            col->addWidget(m_product);
        }
        col->addStretch(1);
    }

    TextFieldSearchWidget::Options o;
    o.isDebounce = true;
    // Starting from the controller's keyword lets a layout built later show the search that is
    // already in force.
    o.value = controller ? controller->keyword() : QString();
    o.hintText = searchHint();
    o.background = QColor(255, 255, 255, 40);
    o.color = Qt::white;
    o.hintColor = QColor(255, 255, 255, 170);
    auto onChanged = [c](const QString &text) {
        if (c)
            c->onSearchChanged(text, true);
    };
    // Stays empty on a phone, where the field shows a search icon with no action behind it.
    std::function<void()> onKeyboard;
    if (m_large) {
        onKeyboard = [c] {
            if (c)
                c->onSearchKeyboardShow();
        };
    }
    m_search = new TextFieldSearchWidget(
        m_large ? QStringLiteral("keyboard") : QStringLiteral("search"), std::move(onKeyboard), onChanged, o, this);
    m_search->setObjectName(QStringLiteral("noteSearch"));
    if (controller) {
        // A keyword given by the on-screen keyboard shows in the field; typing itself is left alone.
        connect(&controller->keyword, &ObservableBase::changed, m_search, [this] {
            // setText moves the cursor to the end, so it must run only when the texts differ. If
            // typing "ab" has set the keyword to "ab", nothing is written back; if the keyword
            // becomes "abc" from elsewhere, the field follows.
            QLineEdit *edit = m_search->lineEdit();
            if (m_controller && edit->text() != m_controller->keyword())
                edit->setText(m_controller->keyword());
        });
    }
    if (m_large)
        m_search->setFixedSize(180, 40);
    else
        m_search->setFixedHeight(40);

    // The phone size of 40 is built into the space that place() reserves at the right of the
    // search field, so change the two together.
    const int icon = m_large ? 48 : 40;
    m_delete = appBarIconButton(
        QStringLiteral("delete"),
        [c] {
            if (c)
                c->onDeleteNotePressed();
        },
        this);
    m_delete->setObjectName(QStringLiteral("noteDelete"));
    m_delete->setToolTip(translate(QStringLiteral("delete")) + QStringLiteral(" ") + translate(QStringLiteral("note")));
    m_delete->setFixedSize(icon, icon);
    m_add = appBarIconButton(
        QStringLiteral("add"),
        [c] {
            if (c)
                c->onCreateNewNotePressed();
        },
        this);
    m_add->setObjectName(QStringLiteral("noteAdd"));
    m_add->setToolTip(translate(QStringLiteral("create_new_note")));
    m_add->setFixedSize(icon, icon);
    refresh();
}

void NoteAppBarWidget::refresh()
{
    const bool visible = m_controller && m_controller->isDeleteVisible();
    // isHidden() tells the icon's own state even before the bar is on screen, when isVisible()
    // would still be false. The two flags are equal just when something must change: hidden and
    // wanted (true, true) shows the icon, shown and unwanted (false, false) hides it. Otherwise
    // the bar is not laid out again.
    if (m_delete->isHidden() == visible) {
        m_delete->setVisible(visible);
        place();
    }
}

// Positions the children by hand, as the bar has no layout of its own. It runs on each resize and
// whenever the delete icon appears or goes.
void NoteAppBarWidget::place()
{
    const int w = width();
    const int h = height();
    const auto centreY = [h](QWidget *x) { return (h - x->height()) / 2; };
    m_close->move(4, centreY(m_close));
    const bool deleting = !m_delete->isHidden();
    if (m_large) {
        // The icons are set from the right edge inwards. In a bar 1000 wide, add sits at 1000 - 8
        // - 48 = 944 and delete at 896, while the search field stays centred at (1000 - 180) / 2 =
        // 410 whether or not delete shows.
        int right = w - 8;
        right -= m_add->width();
        m_add->move(right, centreY(m_add));
        if (deleting) {
            right -= m_delete->width();
            m_delete->move(right, centreY(m_delete));
        }
        m_search->move((w - m_search->width()) / 2, centreY(m_search));
        const int titleLeft = m_close->x() + m_close->width() + 8;
        // The title takes what is left between the close icon and the search field, so the field
        // must be moved first. In a narrow bar the width stops at 0 instead of going negative.
        m_titleBox->setGeometry(titleLeft, 0, std::max(0, m_search->x() - titleLeft - 8), h);
        return;
    }
    m_add->move(w - 5 - m_add->width(), centreY(m_add));
    if (deleting)
        m_delete->move(m_add->x() - m_delete->width(), centreY(m_delete));
    // 50 is the margin of 5, one icon of 40 and a gap of 5; the delete icon adds another 40. A bar
    // 400 wide thus gives a search field of 400 - 60 - 50 = 290, or 250 while deleting.
    const int rightSpace = deleting ? 90 : 50;
    m_search->setFixedWidth(std::max(0, w - 60 - rightSpace));
    m_search->move(60, centreY(m_search));
}

void NoteAppBarWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), primaryColor());
}

void NoteAppBarWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

// --- view ----------------------------------------------------------------------------------------

NoteScreenView::NoteScreenView(
    NoteController *controller, bool isLarge, std::function<void()> onAccept, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(isLarge ? QStringLiteral("noteLargeView") : QStringLiteral("notePhoneView"));
    // The palette's Window colour set below is painted only because the widget fills its own
    // background.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, palette::grey100());
    setPalette(pal);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    m_appBar = new NoteAppBarWidget(controller, isLarge, this);
    col->addWidget(m_appBar);

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("noteBody"));
    auto *bodyCol = new QVBoxLayout(body);
    bodyCol->setContentsMargins(0, 0, 0, 0);
    bodyCol->setSpacing(0);
    m_chipsHost = new QWidget(body);
    m_chipsHost->setObjectName(QStringLiteral("noteChips"));
    auto *chipsCol = new QVBoxLayout(m_chipsHost);
    chipsCol->setContentsMargins(0, 0, 0, 0);
    bodyCol->addWidget(m_chipsHost);
    m_cardsArea = new QScrollArea(body);
    m_cardsArea->setObjectName(QStringLiteral("noteCards"));
    m_cardsArea->setWidgetResizable(true);
    m_cardsArea->setFrameShape(QFrame::NoFrame);
    m_cardsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette white = m_cardsArea->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_cardsArea->setPalette(white);
    m_cardsArea->viewport()->setAutoFillBackground(true);
    enableDragScroll(m_cardsArea);
    bodyCol->addWidget(m_cardsArea, 1);

    UIPageCenterWidget::Params p;
    p.width = kPanelWidth;
    p.body = body;
    p.padding = QMargins(10, 10, 10, 10);
    p.margin = QMargins(0, 10, 0, 10);
    auto *page = new UIPageCenterWidget(p);
    page->setObjectName(QStringLiteral("notePage"));
    // The overlay takes its first state from the controller, because the connection below reports
    // later changes only and loading may already be under way when this layout is built.
    m_overlay = new LoadingOverlayWidget(page, controller && controller->isLoading(), this);
    col->addWidget(m_overlay, 1);

    QPointer<NoteController> c = controller;
    // Cancel goes straight to the controller, but accept uses the handler given by the page, as
    // the view knows neither the caller's callback nor whether a note is required.
    auto *footer = new FullDialogFooterWidget(
        std::nullopt, std::move(onAccept),
        [c] {
            if (c)
                c->onCancelPressed();
        },
        Qt::AlignRight, QMargins(10, 8, 10, 8), this);
    footer->setObjectName(QStringLiteral("noteFooter"));
    m_cancel = footer->actions()->cancelButton();
    m_accept = footer->actions()->acceptButton();
    col->addWidget(footer);

    if (controller) {
        connect(&controller->isLoading, &ObservableBase::changed, this, [this] {
            if (m_controller)
                m_overlay->setBusy(m_controller->isLoading());
        });
        // Flagging a note touches the delete icon alone and leaves the chips and cards as they
        // are.
        connect(&controller->selectedNotes, &ObservableBase::changed, m_appBar, &NoteAppBarWidget::refresh);
        // Both lists ask for the same coalesced call, so a tap that changes the two of them leads
        // to one redraw, made after the tap's own handler has returned. The casts give the braced
        // list a single element type.
        for (ObservableBase *o : { static_cast<ObservableBase *>(&controller->selectedTexts),
                 static_cast<ObservableBase *>(&controller->filteredNotes) })
            connect(o, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    }
    // The first drawing is made directly, so the view has its content as soon as it is
    // constructed.
    rebuild();
}

// Replaces all chips and cards with new ones made from the controller's current lists. Pointers
// got earlier from chips(), cards() or clearButton() must not be kept across it. Without a
// controller the view stays as it is.
void NoteScreenView::rebuild()
{
    if (!m_controller)
        return;
    m_appBar->refresh();

    auto *chipsCol = static_cast<QVBoxLayout *>(m_chipsHost->layout());
    clearLayout(chipsCol);
    if (QWidget *chips = buildChips())
        chipsCol->addWidget(chips);
    // An empty host is hidden, so the cards move up to the top of the panel.
    m_chipsHost->setVisible(!m_controller->selectedTexts().isEmpty());

    // Must be read before the cards are taken out, as the scroll range is lost with them.
    const int scroll = m_cardsArea->verticalScrollBar()->value();
    // The old cards are taken out first because setWidget deletes the widget it replaces at once,
    // and one of those cards may still be handling the tap that led here.
    retireWidget(m_cardsArea->takeWidget());
    m_cardsArea->setWidget(buildCards());
    QPointer<QScrollArea> area = m_cardsArea;
    // The new cards have no scroll range until they have been laid out, so the position is
    // restored on the next turn of the event loop. The scroll bar limits the value: 300 in a list
    // that now scrolls only to 120 ends at 120.
    QTimer::singleShot(0, m_cardsArea, [area, scroll] {
        if (area)
            area->verticalScrollBar()->setValue(scroll);
    });
}

// Makes a row with one chip per chosen text and a clear button after the last. Returns null when
// nothing is chosen, so then there is no clear button either. The row has no parent yet; rebuild()
// puts it in the layout.
QWidget *NoteScreenView::buildChips()
{
    const QStringList texts = m_controller->selectedTexts();
    if (texts.isEmpty())
        return nullptr;
    QPointer<NoteController> c = m_controller;
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("noteChipRow"));
    auto *flow = new FlowLayout(row, 6, 6);
    flow->setContentsMargins(0, 0, 0, 10);
    for (int i = 0; i < texts.size(); ++i) {
        // A chip names its text by position, so two equal texts remain distinct. The positions
        // hold for this row only: once entry 1 of 0, 1, 2 is removed, the rebuild numbers the
        // former 2 as 1.
        auto *chip = new NoteChipWidget(
            texts[i],
            [c, i] {
                if (c)
                    c->onRemoveSelectedText(i);
            },
            row);
        chip->setObjectName(QStringLiteral("noteChip"));
        flow->addWidget(chip);
    }
    auto *clear = new TapSurface(row);
    clear->setObjectName(QStringLiteral("noteClearChips"));
    clear->setFixedSize(36, 32);
    TapSurface::Look look;
    look.radius = 16;
    clear->setLook(look);
    auto *glyphRow = new QVBoxLayout(clear);
    glyphRow->setContentsMargins(0, 0, 0, 0);
    auto *glyph = new IconLabel(QStringLiteral("backspace"), 22, dangerColor(), clear);
    // Lets clicks on the glyph fall through to the tap surface beneath it.
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    glyphRow->addWidget(glyph, 0, Qt::AlignCenter);
    clear->setOnTap([c] {
        if (c)
            c->onRemoveNotePressed();
    });
    flow->addWidget(clear);
    return row;
}

QWidget *NoteScreenView::buildCards()
{
    QPointer<NoteController> c = m_controller;
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("noteCardHost"));
    host->setAutoFillBackground(false);
    auto *flow = new FlowLayout(host, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const NoteModel &note : m_controller->filteredNotes()) {
        auto *card = new NoteBoxItemWidget(
            note,
            [c](const NoteModel &n) {
                if (c)
                    c->onNotePressed(n);
            },
            host);
        card->setObjectName(QStringLiteral("noteCard"));
        // Raises a narrow card to 150 and leaves a wider minimum alone: 100 becomes 150, 180 stays
        // 180.
        card->setMinimumWidth(std::max(card->minimumWidth(), 150));
        flow->addWidget(card);
    }
    return host;
}

// Searches the widget tree, so there is no separate list for rebuild() to keep in step.
QList<NoteChipWidget *> NoteScreenView::chips() const
{
    return m_chipsHost->findChildren<NoteChipWidget *>();
}

QList<NoteBoxItemWidget *> NoteScreenView::cards() const
{
    // There is no host when the view was built without a controller, since rebuild() then returns
    // before setting one; the result is an empty list.
    QWidget *host = m_cardsArea->widget();
    return host ? host->findChildren<NoteBoxItemWidget *>() : QList<NoteBoxItemWidget *>();
}

// Null while no text is chosen.
TapSurface *NoteScreenView::clearButton() const
{
    return m_chipsHost->findChild<TapSurface *>(QStringLiteral("noteClearChips"));
}

// --- page ----------------------------------------------------------------------------------------

NoteScreen::NoteScreen(int categoryNoteId, const QString &noteText, std::function<void(const QString &)> onAccept,
    int productId, bool isRequired, QWidget *parent)
    : ResponsiveLayout([this] { return new NoteScreenView(m_controller, true, [this] { onAcceptPressed(); }); },
        [this] { return new NoteScreenView(m_controller, false, [this] { onAcceptPressed(); }); }, parent),
      m_controller(new NoteController), m_onAccept(std::move(onAccept)), m_isRequired(isRequired)
{
    // The base class is constructed before m_controller, so the builders passed to it read the
    // pointer when they are called, not when they are made. They must not run before the members
    // are set.
    setObjectName(QStringLiteral("noteScreen"));
    // The controller is initialised before onInitState starts loading the notes of this category.
    m_controller->onInit();
    m_controller->categoryNoteId = categoryNoteId;
    m_controller->onInitState(categoryNoteId, noteText, productId); // not waited for: the overlay shows meanwhile
}

NoteScreen::~NoteScreen()
{
    // The controller goes with its page, whatever other picker is open meanwhile.
    if (m_controller) {
        // onClose runs while the controller is still whole. deleteLater then keeps it alive until
        // control returns to the event loop, so the child views, destroyed after this body, still
        // find it; callbacks that come later see a null guarded pointer.
        m_controller->onClose();
        m_controller->deleteLater();
    }
}

// Null when the current layout is not a NoteScreenView or there is none yet.
NoteScreenView *NoteScreen::view() const
{
    return qobject_cast<NoteScreenView *>(currentView());
}

// Both layouts' accept buttons end here, where the caller's callback and the required flag are
// added for the controller to act on.
void NoteScreen::onAcceptPressed()
{
    if (m_controller)
        m_controller->onAcceptPressed(m_onAccept, m_isRequired);
}

// Missing arguments fall back to 0, an empty text and not required. A missing callback becomes an
// empty one, which the wrapper checks before it passes the text on as a QVariant.
QWidget *NoteScreen::fromArgs(const QVariantMap &args)
{
    const UiValueCallback accept = args.value(note_screen::argOnAccept).value<UiValueCallback>();
    return new NoteScreen(
        args.value(note_screen::argCategoryNoteId).toInt(), args.value(note_screen::argNoteText).toString(),
        [accept](const QString &text) {
            if (accept)
                accept(QVariant(text));
        },
        args.value(note_screen::argProductId).toInt(), args.value(note_screen::argIsRequired).toBool());
}
