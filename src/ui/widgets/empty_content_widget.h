#pragma once

#include <QWidget>

class TextWidget;

// "Empty Record" in large, light bold letters: the empty state of pages and lists.
class EmptyContentWidget : public QWidget
{
    Q_OBJECT
public:
    explicit EmptyContentWidget(double size = 35, QWidget *parent = nullptr);
    QString text() const;
    double textSize() const { return m_size; }

private:
    TextWidget *m_text = nullptr;
    double m_size;
};

// A search glyph over "Empty Record": the empty row of report panels.
class EmptyDataWidget : public QWidget
{
    Q_OBJECT
public:
    explicit EmptyDataWidget(QWidget *parent = nullptr);
    QString text() const;

private:
    TextWidget *m_text = nullptr;
};
