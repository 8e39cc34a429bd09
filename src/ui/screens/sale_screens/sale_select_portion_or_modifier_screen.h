#pragma once

#include "core/controllers/sale_controllers/sale_product_modifier_controller.h"
#include "ui/app/coalesced_call.h"
#include "ui/app/page_controller.h"

#include <QPointer>
#include <QSet>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class BoxItemWidget;
class ButtonWidget;
class QHBoxLayout;
class QScrollArea;
class SaleController;
class TapSurface;
class TextFieldSearchWidget;
class UIPanelWidget;

// The portion and modifier chooser, filling the window over the sale screen: the portions with their
// prices under the chooser's price rule, then each modifier section (by sort order, foldable, marked when
// required) with the choices whose name holds the search text. Every tap and both footer buttons go to
// the handlers the sale controller passed in the dialog arguments; the marks live on the controller's
// productPortions and productModifiers, which this view follows.
class SaleSelectPortionOrModifierScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SaleSelectPortionOrModifierScreen(const QVariantMap &args, QWidget *parent = nullptr);
    ~SaleSelectPortionOrModifierScreen() override;

    SaleProductModifierController *modifierController() const { return m_modifier; }
    QString title() const { return m_title; }
    QList<BoxItemWidget *> portionBoxes() const { return m_portionBoxes; }
    // The sections as drawn (by sort order) and the choices of each, as drawn.
    QList<UIPanelWidget *> sectionPanels() const { return m_sectionPanels; }
    QList<BoxItemWidget *> modifierBoxes(int drawnSection) const { return m_modifierBoxes.value(drawnSection); }
    TextFieldSearchWidget *searchField() const { return m_search; }
    TapSurface *closeButton() const { return m_close; }
    ButtonWidget *cancelButton() const { return m_cancel; }
    ButtonWidget *acceptButton() const { return m_accept; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Below this width the search field goes under the title.
    static constexpr int kSearchBesideWidth = 600;

    void rebuild();
    void placeSearch(bool below);

    PageController<SaleProductModifierController> m_modifier;
    QPointer<SaleController> m_sale;
    QVariantMap m_args;
    QString m_title;
    int m_priceRuleId = 0;
    QScrollArea *m_scroll = nullptr;
    QHBoxLayout *m_topRow = nullptr;
    QWidget *m_searchRow = nullptr;
    bool m_searchBelow = false;
    TextFieldSearchWidget *m_search = nullptr;
    TapSurface *m_close = nullptr;
    ButtonWidget *m_cancel = nullptr;
    ButtonWidget *m_accept = nullptr;
    QList<BoxItemWidget *> m_portionBoxes;
    QList<UIPanelWidget *> m_sectionPanels;
    QHash<int, QList<BoxItemWidget *>> m_modifierBoxes;
    // Sections the user folded (by their place in productModifiers), kept over redraws.
    QSet<int> m_folded;
    CoalescedCall m_rebuild { this, [this] { rebuild(); } };
};
