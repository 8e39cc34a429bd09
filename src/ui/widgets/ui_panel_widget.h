#pragma once

#include <QMargins>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;
class TapSurface;
class IconLabel;

// A titled panel grouping the choices of a dialog: a plain card, or a collapsible section whose header's
// expand control opens and closes it. Takes no space when not visible.
class UIPanelWidget : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        QString title;
        QWidget *titleWidget = nullptr; // wins over the title text
        QWidget *body = nullptr;
        int titleSpace = 10; // above and below the title
        bool expandable = false;
        bool visible = true;
        bool initiallyOpen = false;
    };

    explicit UIPanelWidget(const Params &params, QWidget *parent = nullptr);

    bool isExpandable() const { return m_params.expandable; }
    // Whether the collapsible panel is open (a plain panel is always open).
    bool isOpen() const { return m_open; }
    // Toggles the collapsible panel, as a tap on its expand control does.
    void onTabPanel();
    QWidget *titleRow() const { return m_titleRow; }
    TapSurface *expandControl() const { return m_expand; }
    QWidget *bodyFrame() const { return m_bodyFrame; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyOpen(bool animate);

    Params m_params;
    QMargins m_cardMargins;
    bool m_open = true;
    QWidget *m_card = nullptr;
    QWidget *m_titleRow = nullptr;
    QWidget *m_bodyFrame = nullptr;
    TapSurface *m_expand = nullptr;
    IconLabel *m_expandGlyph = nullptr;
    QVariantAnimation *m_anim = nullptr;
};
