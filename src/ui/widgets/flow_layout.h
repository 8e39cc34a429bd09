#pragma once

#include <QLayout>
#include <QList>

// A layout that places its items in rows and wraps to a new row when the width runs out (note cards,
// home tiles, chips). Rows align left or centred.
class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(QWidget *parent = nullptr, int hSpacing = 5, int vSpacing = 5);
    ~FlowLayout() override;

    void setRowAlignment(Qt::Alignment alignment) { m_rowAlignment = alignment; }

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return doLayout(QRect(0, 0, width, 0), true); }
    QSize minimumSize() const override;
    QSize sizeHint() const override { return minimumSize(); }
    void setGeometry(const QRect &rect) override;

private:
    int doLayout(const QRect &rect, bool testOnly) const;

    QList<QLayoutItem *> m_items;
    int m_hSpace;
    int m_vSpace;
    Qt::Alignment m_rowAlignment = Qt::AlignLeft;
};
