#pragma once

#include "ui/widgets/tap_surface.h"

#include <QColor>
#include <QString>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <optional>

class TextWidget;

// A label and its value side by side, at most 250 wide and 32 high, with grey rules left, right and
// below. With a tap action the value is a link: blue, hand cursor, the tap runs the action.
class InvoiceInformationRowWidget : public QWidget
{
    Q_OBJECT
public:
    InvoiceInformationRowWidget(const QString &label, const std::optional<QString> &value,
        std::function<void()> onTap = {}, QWidget *parent = nullptr);

    QString label() const;
    QString value() const;
    bool isLink() const { return m_link != nullptr; }
    TapSurface *link() const { return m_link; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TextWidget *m_label = nullptr;
    TextWidget *m_value = nullptr;
    TapSurface *m_link = nullptr;
};

// One totals row of an invoice: the label (7 parts of the width, right-aligned, 10 from its right edge)
// and the value (3 parts, right-aligned, set in by `valueInset`), in a colour (the text colour when none)
// and a size. Takes no space when not visible.
class FooterTablePanelWidget : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        QString label;
        QString value;
        bool visible = true;
        double fontSize = 14;
        std::optional<QColor> color;
        int valueInset = 0;
    };
    explicit FooterTablePanelWidget(const Params &params, QWidget *parent = nullptr);

    QString label() const;
    QString value() const;
    QColor color() const;

private:
    TextWidget *m_label = nullptr;
    TextWidget *m_value = nullptr;
};

// The print button of the narrow detail app bars: always the print icon, with a tooltip.
class IconButtonCustom : public QToolButton
{
    Q_OBJECT
public:
    IconButtonCustom(std::function<void()> onTap, const QString &tooltip, QWidget *parent = nullptr);
};

// The white invoice card: a thin light border, corners of radius 5 and a light shadow. When it shows a
// status, a band 4 high runs along its top and a ribbon with the status text crosses its top-left corner.
class InvoiceCardWidget : public QWidget
{
    Q_OBJECT
public:
    explicit InvoiceCardWidget(QWidget *parent = nullptr);

    // Nothing shown when `show` is false (an open sale). `ribbonOffset`: how far the ribbon's band starts
    // left of the card's edge and below its top.
    void setStatus(bool show, const QString &text, const QColor &color, QPoint ribbonOffset);
    bool isStatusShown() const { return m_showStatus; }
    QString statusText() const { return m_statusText; }
    QColor statusColor() const { return m_statusColor; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_ribbon = nullptr;
    bool m_showStatus = false;
    QString m_statusText;
    QColor m_statusColor;
    QPoint m_ribbonOffset;
};

namespace invoice_style {
// A text in the text colour (or the given one), wrapping.
TextWidget *text(const QString &text, double size, QWidget *parent, int weight = 400, bool italic = false,
    Qt::Alignment align = Qt::AlignLeft, std::optional<QColor> color = std::nullopt);
// A horizontal rule.
QWidget *divider(QWidget *parent, const QColor &color, int height = 1);
// The blue heading band "invoice_information".
QWidget *informationHeading(QWidget *parent);
// The customer-status chip.
QWidget *customerChip(const QString &text, const QColor &color, QWidget *parent);
// The "free" pill.
QWidget *freePill(double size, QWidget *parent);
} // namespace invoice_style
