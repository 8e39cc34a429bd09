#pragma once

#include <QFrame>
#include <QStringList>

class ButtonWidget;
class TextWidget;

// A framed block of the pages that close a working day or a cashier shift: where (outlet, station,
// ...) on the left, when and by whom on the right, and an optional row below (a note, fields). Without
// lines it frames the row below alone.
class PeriodBlockWidget : public QFrame
{
    Q_OBJECT
public:
    PeriodBlockWidget(
        const QStringList &left, const QStringList &right, QWidget *below = nullptr, QWidget *parent = nullptr);

    QStringList lines() const; // left, then right

private:
    QList<TextWidget *> m_lines;
};

// A framed key figure of the closing pages: a large number in the success colour over its label, and
// one action button at the right (the pending orders, the drawer's balance).
class PeriodFigureWidget : public QFrame
{
    Q_OBJECT
public:
    PeriodFigureWidget(const QString &value, const QString &label, ButtonWidget *action, QWidget *parent = nullptr);

    QString value() const;
    QString label() const;
    ButtonWidget *button() const { return m_button; }

private:
    TextWidget *m_value = nullptr;
    TextWidget *m_label = nullptr;
    ButtonWidget *m_button = nullptr;
};

// The heading above a block of the closing pages.
TextWidget *periodHeading(const QString &text, QWidget *parent = nullptr);

// Fits the footer buttons of the closing pages into the given width: on one line each while they fit,
// else their captions wrap onto a second line rather than push the footer wider than the window.
void fitFooterButtons(const QList<ButtonWidget *> &buttons, int width);
