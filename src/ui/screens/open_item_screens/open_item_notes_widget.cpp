/*
 * Shows the controller's filtered notes as tappable cards, or a spinner while loading, or a
 * message when there are none. Changes in the controller request one shared redraw, and rebuild()
 * then replaces the whole content.
 */
#include "ui/screens/open_item_screens/open_item_notes_widget.h"

#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/widgets/clear_layout.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/note_box_item_widget.h"
#include "ui/widgets/progress_widgets.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QScrollArea>
#include <QVBoxLayout>

OpenItemNotesWidget::OpenItemNotesWidget(
    SaleOpenItemController *controller, std::function<void(const NoteModel &)> onPressed, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_onPressed(std::move(onPressed))
{
    setObjectName(QStringLiteral("openItemNotes"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    if (controller) {
        // Loading state and notes share one coalesced call, so a load that changes both need not
        // draw twice.
        connect(&controller->isLoading, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
        connect(&controller->filteredNotes, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    }
    rebuild();
}

// Returns the first card with exactly this text, or null. While busy or empty there are no cards,
// so the result is null then too.
NoteBoxItemWidget *OpenItemNotesWidget::card(const QString &text) const
{
    for (NoteBoxItemWidget *c : m_cards) {
        if (c->text() == text)
            return c;
    }
    return nullptr;
}

void OpenItemNotesWidget::rebuild()
{
    // The tap that caused the redraw may still be in it.
    retireWidget(m_content);
    // These pointers lead into the content just retired, so they are dropped before new cards are
    // added.
    m_cards.clear();
    // A missing controller counts as busy. That also protects the next line, which reads the notes
    // only when not busy.
    m_busy = !m_controller || m_controller->isLoading();
    m_empty = !m_busy && m_controller->filteredNotes().empty();
    if (m_busy || m_empty) {
        m_content = new QWidget;
        auto *col = new QVBoxLayout(m_content);
        col->addStretch(1);
        if (m_busy) {
            col->addWidget(new CircularProgressWidget(20, 3, primaryColor()), 0, Qt::AlignCenter);
        } else {
            TextWidget::Style st;
            st.size = 24;
            st.color = palette::grey300();
            st.alignment = Qt::AlignCenter;
            auto *empty = new TextWidget(translate(QStringLiteral("empty_record")), st);
            empty->setObjectName(QStringLiteral("openItemEmpty"));
            col->addWidget(empty);
        }
        col->addStretch(1);
    } else {
        auto *area = new QScrollArea;
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        enableDragScroll(area);
        auto *holder = new QWidget;
        holder->setObjectName(QStringLiteral("openItemNotesBody"));
        // The id selector limits the white background to the area and its body, leaving the cards
        // their own look.
        area->setStyleSheet(QStringLiteral("QScrollArea, #openItemNotesBody { background: white; }"));
        auto *flow = new FlowLayout(holder, 5, 5);
        flow->setContentsMargins(5, 5, 5, 5);
        for (const NoteModel &note : m_controller->filteredNotes()) {
            auto *card = new NoteBoxItemWidget(note, m_onPressed, holder);
            flow->addWidget(card);
            m_cards.append(card);
        }
        // The body gets its layout and cards before it is handed over, since a scroll area does
        // not show a widget whose layout is added later.
        area->setWidget(holder);
        m_content = area;
    }
    layout()->addWidget(m_content);
}
