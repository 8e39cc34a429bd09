#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>
#include <optional>

class TextWidget;

// A coloured pill around a short text (a status, a sale type). Takes no space when not visible.
class LabelStatusWidget : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        QString text;
        double size = 12;
        QColor color = Qt::white;
        int weight = 400;
        bool italic = false;
        QColor fill = Qt::transparent;
        double radius = 10;
        QMargins padding = QMargins(8, 2, 8, 2);
        bool visible = true;
    };

    explicit LabelStatusWidget(const Params &params, QWidget *parent = nullptr);

    // The drawn text: the given text with one blank before and one after.
    QString text() const;
    QColor fillColor() const { return m_params.fill; }
    QColor textColor() const { return m_params.color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Params m_params;
    TextWidget *m_text = nullptr;
};

// The pill of a sale type: its name in white on the sale type's colour ("#FFFFFF" when it has none or
// no sale type has that name).
class LabelSaleTypeWidget : public LabelStatusWidget
{
    Q_OBJECT
public:
    explicit LabelSaleTypeWidget(const QString &saleTypeName, QWidget *parent = nullptr);

    static QColor saleTypeColor(const QString &saleTypeName);
};
