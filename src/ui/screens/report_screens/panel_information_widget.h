#pragma once

#include <QColor>
#include <QList>
#include <QMargins>
#include <QString>
#include <QWidget>

class TextWidget;

// A report panel: a light card (white, thin border, soft shadow, inner margin) holding a column of
// children, with a bold title and a rule above them when it has a title. A flat panel has no fill,
// border, shadow or margin. Takes no space when not visible.
class PanelInformationWidget : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        QList<QWidget *> children;
        Qt::Alignment mainAxisAlignment = Qt::AlignTop;
        Qt::Alignment crossAxisAlignment = {};
        bool visible = true;
        QString title;
        QMargins padding { 15, 10, 15, 15 };
        bool shadow = true;
        QColor border = QColor(0xE0, 0xE0, 0xE0);
        QColor background = Qt::white;

        // The flat look of narrow report tabs.
        static Params flat();
    };

    explicit PanelInformationWidget(const Params &params, QWidget *parent = nullptr);

    QString title() const { return m_params.title; }
    bool isFlat() const { return m_params.background.alpha() == 0; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Params m_params;
};

// A label on the left and its value on the right, spread across the width.
class WorkingDayInformationText : public QWidget
{
    Q_OBJECT
public:
    WorkingDayInformationText(const QString &label, const QString &value, QWidget *parent = nullptr);

    QString label() const;
    QString value() const;

private:
    TextWidget *m_label = nullptr;
    TextWidget *m_value = nullptr;
};

namespace report_detail_style {
// A text in the text colour.
TextWidget *text(const QString &text, double size, int weight, QWidget *parent, Qt::Alignment align = Qt::AlignLeft);
// A thin horizontal rule.
QWidget *divider(QWidget *parent, int height = 1);
} // namespace report_detail_style
