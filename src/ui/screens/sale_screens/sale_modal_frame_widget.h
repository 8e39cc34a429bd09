#pragma once

#include <QPair>
#include <QString>
#include <QWidget>
#include <optional>

class ActionFooterWidget;
class QVariant;
class TextWidget;
class WindowSizeFollower;

// How tall the body of a sale choice dialog is for a window of height H: `tall` once H is above
// `tallAbove`; between H - lowOffset and H - highOffset once H is above `fitAbove`; below that one size
// that still fits, never under 100.
struct SaleModalHeightRule
{
    int tallAbove = 750;
    int tall = 500;
    int fitAbove = 360;
    int lowOffset = 270;
    int highOffset = 170;
    // When set, the body above `tallAbove` may shrink to this height around short content.
    std::optional<int> tallLeast;

    // The least and the most height of the body.
    QPair<int, int> bounds(int windowHeight) const;
};

// A dialog of the sale screen as the sale engine frames it: the title, the body at a fixed width and at
// a height the rule gives for the window (narrower only in a window too narrow for it), and the footer
// under a thin line (none when the dialog has no footer).
class SaleModalFrameWidget : public QWidget
{
    Q_OBJECT
public:
    SaleModalFrameWidget(const QString &title, QWidget *body, int bodyWidth, SaleModalHeightRule rule, QWidget *footer,
        QWidget *parent = nullptr);

    QWidget *body() const { return m_body; }
    TextWidget *title() const { return m_title; }
    QWidget *footer() const { return m_footer; }

private:
    void fitSize();

    QWidget *m_body = nullptr;
    TextWidget *m_title = nullptr;
    QWidget *m_footer = nullptr;
    SaleModalHeightRule m_rule;
    int m_bodyWidth;
    WindowSizeFollower *m_follower = nullptr;
};

// The "cancel" / "accept" footer of such a dialog, handing the presses to the opener's UiCallbacks (given as
// the dialog's arguments; an absent one does nothing).
ActionFooterWidget *saleModalFooter(const QVariant &onAccept, const QVariant &onCancel, Qt::Alignment alignment);
