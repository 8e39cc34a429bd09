#pragma once

#include <QColor>
#include <QWidget>
#include <optional>

class TextWidget;

// The compact key-figure tile: title over value, in an equal share of its row.
class KpiSmallWidget : public QWidget
{
    Q_OBJECT
public:
    KpiSmallWidget(
        const QString &title, double titleSize, const QString &value, const QColor &color, QWidget *parent = nullptr);

    TextWidget *titleText() const { return m_title; }
    TextWidget *valueText() const { return m_value; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    TextWidget *m_title = nullptr;
    TextWidget *m_value = nullptr;
};

// The full key-figure tile: the currency symbol in a white circle on the left, title and value on the
// right.
class KpiLargeWidget : public QWidget
{
    Q_OBJECT
public:
    KpiLargeWidget(const QString &title, const std::optional<QString> &symbol, double titleSize, const QString &value,
        const QColor &color, QWidget *parent = nullptr);

    TextWidget *titleText() const { return m_title; }
    TextWidget *valueText() const { return m_value; }
    TextWidget *symbolText() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    TextWidget *m_title = nullptr;
    TextWidget *m_value = nullptr;
    TextWidget *m_symbol = nullptr;
};

// A currency key figure of the cash-drawer screens, in its compact or full layout.
class KpiCurrencyWidget : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        QString title;
        std::optional<QString> symbol;
        double titleSize = 14;
        QString value;
        QColor color;
        bool isSmall = false;
    };

    explicit KpiCurrencyWidget(const Params &params, QWidget *parent = nullptr);

    QWidget *tile() const { return m_tile; }

private:
    QWidget *m_tile = nullptr;
};
