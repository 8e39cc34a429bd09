#pragma once

#include <QColor>
#include <QLabel>
#include <QString>
#include <optional>

// How a TextWidget draws its text.
struct TextWidgetStyle
{
    std::optional<QString> fontFamily;
    std::optional<QColor> color; // white when absent
    int weight = 400;
    double size = 14;
    std::optional<double> lineHeight; // multiple of the size
    bool italic = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool underline = false;
    bool lineThrough = false;
    bool wrap = false;
};

// Styled text. The colour is white unless one is given; the family is the application's.
class TextWidget : public QLabel
{
    Q_OBJECT
public:
    using Style = TextWidgetStyle;

    explicit TextWidget(const QString &text, const Style &style = {}, QWidget *parent = nullptr);

    void setStyle(const Style &style);
    const Style &style() const { return m_style; }
    void setColor(const QColor &color);
    QColor color() const;

private:
    Style m_style;
};

struct TextLabelWidgetStyle
{
    double size = 14;
    QColor labelColor = QColor(0, 0, 0, 222);
    int labelWeight = 400;
    QColor valueColor = QColor(0, 0, 0, 222);
    int valueWeight = 400;
    std::optional<QString> valueFontFamily;
    bool wrap = false;
};

// A label and a value in one run of text: the label, a blank, then the value in its own style.
class TextLabelWidget : public QLabel
{
    Q_OBJECT
public:
    using Style = TextLabelWidgetStyle;

    TextLabelWidget(
        const QString &label, const std::optional<QString> &value, const Style &style = {}, QWidget *parent = nullptr);

    void setValue(const QString &label, const std::optional<QString> &value);
    // The text as a reader sees it, without markup.
    QString plainText() const { return m_plain; }

private:
    Style m_style;
    QString m_plain;
};
