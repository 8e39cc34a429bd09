#pragma once

#include "ui/widgets/button_widget.h"
#include "ui/widgets/tap_surface.h"

#include <QWidget>
#include <functional>
#include <vector>

class DateTime;
class TextWidget;

// The frame of every filter panel beside a list: its child (the filter form) in a white panel with a
// thin light border, rounded corners and a faint shadow.
class FilterPanelWidget : public QWidget
{
    Q_OBJECT
public:
    explicit FilterPanelWidget(QWidget *child, QWidget *parent = nullptr);
    QWidget *child() const { return m_child; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_child = nullptr;
};

// The clear-all button at the end of a row of filter chips: red, fully rounded, its label in white.
class ClearAllWidget : public ButtonWidget
{
    Q_OBJECT
public:
    ClearAllWidget(std::function<void()> onTap, const QString &label, QWidget *parent = nullptr);
};

// The date box of a filter panel (400 by 60, grey border): the pending range as text; a tap opens the
// range picker.
class FilterDateBoxWidget : public TapSurface
{
    Q_OBJECT
public:
    FilterDateBoxWidget(const QString &text, std::function<void()> onTap, double radius, QWidget *parent = nullptr);
    QString text() const;

    // Nothing for no date; "select_date", the break and the date for one; for two the first date, and
    // " to " and the second only when they are written differently. `blankBeforeBreak` puts a blank
    // before the line break.
    static QString rangeText(const std::vector<DateTime> &dates, bool blankBeforeBreak);

private:
    TextWidget *m_text = nullptr;
};
