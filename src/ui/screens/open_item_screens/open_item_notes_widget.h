#pragma once

#include "core/controllers/sale_controllers/sale_open_item_controller.h"
#include "ui/app/coalesced_call.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class NoteBoxItemWidget;

// The saved names of an open product, as the open-item dialog and page show them: a busy indicator
// while they are read, "Empty Record" when there are none, else a wrapping, scrolling set of note cards
// (framed while marked). Redraws when the controller's list or busy flag changes.
class OpenItemNotesWidget : public QWidget
{
    Q_OBJECT
public:
    OpenItemNotesWidget(SaleOpenItemController *controller, std::function<void(const NoteModel &)> onPressed,
        QWidget *parent = nullptr);

    const QList<NoteBoxItemWidget *> &cards() const { return m_cards; }
    NoteBoxItemWidget *card(const QString &text) const;
    bool isShowingBusy() const { return m_busy; }
    bool isShowingEmpty() const { return m_empty; }
    // Redraws now instead of on the next turn of the event loop.
    void rebuild();

private:
    QPointer<SaleOpenItemController> m_controller;
    std::function<void(const NoteModel &)> m_onPressed;
    QPointer<QWidget> m_content;
    QList<NoteBoxItemWidget *> m_cards;
    bool m_busy = false;
    bool m_empty = false;
    CoalescedCall m_rebuildCall { this, [this] { rebuild(); } };
};
