#pragma once

#include "core/models/history_models/history_model.h"

#include <QWidget>

class QVBoxLayout;

// One history entry of a sale: its description with when and by whom. From 600 wide one row, the time
// and the creator at the right; narrower, the description over a divider and one small "By … On …" line.
class SaleDetailHistoryCard : public QWidget
{
    Q_OBJECT
public:
    SaleDetailHistoryCard(const HistoryModel &history, bool large, QWidget *parent = nullptr);

    // The texts the card shows, in reading order.
    QStringList texts() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The history tab: the sale's entries in the order the server gave them; an empty list shows the
// empty-state row under a 50-high space.
class SaleDetailHistoryScreenWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SaleDetailHistoryScreenWidget(QWidget *parent = nullptr);

    QList<SaleDetailHistoryCard *> cards() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();

    QVBoxLayout *m_column = nullptr;
    int m_drawnLarge = -1;
};
