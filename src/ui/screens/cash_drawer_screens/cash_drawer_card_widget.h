#pragma once

#include "core/models/working_period_models/cash_drawer_amount_info_model.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>
#include <vector>

class CashDrawerListTileWidget;
class TapSurface;

// A white card of one movement type: its title with an add button, then the movements of that type from
// the oldest, each with its menu, or "empty record".
class CashDrawerCardWidget : public QWidget
{
    Q_OBJECT
public:
    CashDrawerCardWidget(const std::vector<CashDrawerAmountInfoModel> &movements, const QString &transactionType,
        const QColor &color, std::function<void()> onAdd, bool isWide, QWidget *parent = nullptr);

    QString transactionType() const { return m_type; }
    TapSurface *addButton() const { return m_add; }
    QList<CashDrawerListTileWidget *> rows() const;
    bool isEmpty() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_type;
    TapSurface *m_add = nullptr;
};
