#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class TapSurface;

// The bar of tabs under a page: one entry per tab, an icon over its translated label, the selected one
// in the error colour. A tap hands the entry's index to the handler; the owner selects it.
class BottomTabBarWidget : public QWidget
{
    Q_OBJECT
public:
    struct Entry
    {
        QString icon; // ligature of the icon font
        QString labelKey;
    };
    struct Sizes
    {
        double selected = 12;
        double unselected = 10;
    };

    BottomTabBarWidget(
        const QList<Entry> &entries, std::function<void(int)> onTap, Sizes sizes, QWidget *parent = nullptr);

    void setCurrentIndex(int index);
    int currentIndex() const { return m_current; }
    TapSurface *entry(int index) const { return m_entries.value(index); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void restyle();

    QList<Entry> m_defs;
    QList<TapSurface *> m_entries;
    Sizes m_sizes;
    int m_current = 0;
};
