#pragma once

#include "core/models/sale_models/sale_product_model.h"
#include "ui/widgets/tap_surface.h"

#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

class QScrollArea;
class QVBoxLayout;
class TextWidget;

using SaleLineHandler = std::function<void(const SaleProductModel *line)>;

// One bill line: name and portion, modifiers, seat, park note and expiry, line discount and note on the
// left; quantity by unit price, the redeem or free mark and the amount on the right. Voided lines are
// struck through in their status colour; the selected line sits on the danger colour at 25 %. Drawing it
// stores the line's total discount and net sale in the line it was given.
class SaleOrderItemButtonWidget : public TapSurface
{
    Q_OBJECT
public:
    SaleOrderItemButtonWidget(const SaleProductModel &line, SaleLineHandler onPressed, SaleLineHandler onOptions,
        bool isSelected, bool showOptions, QWidget *parent = nullptr);
    bool isSelected() const { return m_selected; }
    // The texts shown, left column then right column, top to bottom.
    QStringList leftTexts() const;
    QStringList rightTexts() const;
    QString nameText() const;
    QString amountText() const;
    bool isStruck() const { return m_struck; }
    QColor statusColor() const { return m_statusColor; }
    TapSurface *optionsButton() const { return m_options; }

protected:
    void paintBox(QPainter &p, const QRectF &box) override;

private:
    bool m_selected;
    bool m_struck;
    QColor m_statusColor;
    QList<TextWidget *> m_left;
    QList<TextWidget *> m_right;
    TextWidget *m_name = nullptr;
    TextWidget *m_amount = nullptr;
    TapSurface *m_options = nullptr;
};

// A line of the line detail dialog: quantity, name and its marks, without amounts or selection.
class SaleOrderItemButtonNoPriceWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SaleOrderItemButtonNoPriceWidget(const SaleProductModel &line, QWidget *parent = nullptr);
    QStringList texts() const;

private:
    QList<TextWidget *> m_texts;
};

// The header of a group of lines: the name (through the translations) on the left, "by: " and the user on
// the right, white on the danger colour at 70 %.
class SaleProductGroupHeaderWidget : public QWidget
{
    Q_OBJECT
public:
    SaleProductGroupHeaderWidget(const QString &name, const QString &userName, QWidget *parent = nullptr);
    QString nameText() const;
    QString userText() const;
    // Shows these texts as they are (another header's, already translated).
    void setTexts(const QString &nameText, const QString &userText);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TextWidget *m_name = nullptr;
    TextWidget *m_user = nullptr;
};

// The bill's lines: the empty-cart notice when none shows; with server setting 84 "Kitchen Group" the
// kitchen groups (lines dragged within their group with a long press while the bill is not printed);
// otherwise groups by ordering time, newest first, with a header pinned at the top while its lines
// scroll. Only lines whose status is shown are drawn.
class SaleOrderItemLayoutWidget : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        const std::vector<SaleProductModel> *lines = nullptr; // the bill's own lines
        int selectedIndex = -1; // in the bill's lines
        SaleLineHandler onPressed;
        SaleLineHandler onOptions;
        bool showOptions = false;
    };
    explicit SaleOrderItemLayoutWidget(const Params &params, QWidget *parent = nullptr);

    bool isKitchenGroup() const { return m_kitchen; }
    bool isShowingEmpty() const { return m_empty; }
    QList<SaleProductGroupHeaderWidget *> headers() const { return m_headers; }
    // The line buttons, in drawn order, per group.
    QList<QList<SaleOrderItemButtonWidget *>> groups() const { return m_groups; }
    QList<SaleOrderItemButtonWidget *> lineButtons() const;
    QScrollArea *scrollArea() const { return m_scroll; }
    // The pinned copy of the header of the group at the top of the view; none when no group scrolled under.
    SaleProductGroupHeaderWidget *pinnedHeader() const
    {
        return m_pinned && !m_pinned->isHidden() ? m_pinned : nullptr;
    }
    // Moves a line as a drop does (group and line indexes as drawn); false when dragging is not allowed.
    bool dropLine(int oldGroup, int oldIndex, int newGroup, int newIndex);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildOrderTime(QVBoxLayout *col, const Params &params);
    void buildKitchenGroups(QVBoxLayout *col, const Params &params);
    void updatePinned();
    void endDrag(const QPoint &globalPos);

    bool m_kitchen = false;
    bool m_empty = false;
    bool m_hasLines = false;
    QScrollArea *m_scroll = nullptr;
    QList<SaleProductGroupHeaderWidget *> m_headers;
    QList<QList<SaleOrderItemButtonWidget *>> m_groups;
    QPointer<SaleProductGroupHeaderWidget> m_pinned;
    // Drag of a kitchen-group line: the long press that starts it and the line being dragged.
    QTimer m_longPress;
    QPointer<SaleOrderItemButtonWidget> m_pressed;
    QPointer<SaleOrderItemButtonWidget> m_dragging;
    QWidget *m_dropMark = nullptr;
};
