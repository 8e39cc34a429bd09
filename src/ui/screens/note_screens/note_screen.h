#pragma once

#include "core/controllers/note_controllers/note_controller.h"
#include "ui/app/coalesced_call.h"
#include "ui/layouts/responsive_layout.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class NoteChipWidget;
class NoteBoxItemWidget;
class TextFieldSearchWidget;
class TapSurface;
class TextWidget;
class LoadingOverlayWidget;
class ButtonWidget;
class QScrollArea;

// The note picker's app bar. Large: the close icon, the title with the product under it, the 180 x 40
// search field centred, then the delete and add icons. Phone: the close icon and a search field from
// 60 at the left to 50 at the right (90 while the delete icon shows), without a keyboard action.
class NoteAppBarWidget : public QWidget
{
    Q_OBJECT
public:
    NoteAppBarWidget(NoteController *controller, bool isLarge, QWidget *parent = nullptr);

    TapSurface *closeButton() const { return m_close; }
    TapSurface *deleteButton() const { return m_delete; }
    TapSurface *addButton() const { return m_add; }
    TextFieldSearchWidget *searchField() const { return m_search; }
    TextWidget *title() const { return m_title; }
    TextWidget *productName() const { return m_product; }
    // Shows or hides the delete icon as the flagged notes ask.
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QPointer<NoteController> m_controller;
    bool m_large = true;
    TapSurface *m_close = nullptr;
    TapSurface *m_delete = nullptr;
    TapSurface *m_add = nullptr;
    TextFieldSearchWidget *m_search = nullptr;
    QWidget *m_titleBox = nullptr;
    TextWidget *m_title = nullptr;
    TextWidget *m_product = nullptr;
};

// One layout of the note picker: app bar, the chosen texts and the note cards in a centred white panel
// 800 wide under the busy overlay, and the cancel / accept footer.
class NoteScreenView : public QWidget
{
    Q_OBJECT
public:
    NoteScreenView(NoteController *controller, bool isLarge, std::function<void()> onAccept, QWidget *parent = nullptr);

    NoteAppBarWidget *appBar() const { return m_appBar; }
    LoadingOverlayWidget *overlay() const { return m_overlay; }
    QList<NoteChipWidget *> chips() const;
    QList<NoteBoxItemWidget *> cards() const;
    TapSurface *clearButton() const;
    ButtonWidget *cancelButton() const { return m_cancel; }
    ButtonWidget *acceptButton() const { return m_accept; }
    // Redraws the chips and cards now instead of on the next turn of the event loop (tests).
    void rebuild();

private:
    QWidget *buildChips();
    QWidget *buildCards();

    QPointer<NoteController> m_controller;
    NoteAppBarWidget *m_appBar = nullptr;
    LoadingOverlayWidget *m_overlay = nullptr;
    QWidget *m_chipsHost = nullptr;
    QScrollArea *m_cardsArea = nullptr;
    ButtonWidget *m_cancel = nullptr;
    ButtonWidget *m_accept = nullptr;
    CoalescedCall m_rebuildCall { this, [this] { rebuild(); } };
};

// The note picker page, pushed by name (note_screen::route). Each page makes and starts a note controller of its
// own, kept out of the registry, so a second picker opened meanwhile neither shares it nor takes it away; the
// controller goes with its page.
class NoteScreen : public ResponsiveLayout
{
    Q_OBJECT
public:
    NoteScreen(int categoryNoteId, const QString &noteText, std::function<void(const QString &)> onAccept,
        int productId = 0, bool isRequired = false, QWidget *parent = nullptr);
    ~NoteScreen() override;

    // Builds the page from the route's arguments.
    static QWidget *fromArgs(const QVariantMap &args);

    NoteController *controller() const { return m_controller; }
    NoteScreenView *view() const;

private:
    void onAcceptPressed();

    QPointer<NoteController> m_controller;
    std::function<void(const QString &)> m_onAccept;
    bool m_isRequired = false;
};
