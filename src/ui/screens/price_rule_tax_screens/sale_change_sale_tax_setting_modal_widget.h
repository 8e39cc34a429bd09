#pragma once

#include "core/models/sale_models/sale_model.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class BoxItemWidget;
class QVBoxLayout;

// The body of the tax-setting dialog. It works on its own copy of the bill and offers a box per tax
// the station charges (rate above 0), framed in green while the copy applies that tax; a press toggles
// the copy's switch and reports the copy.
class SaleChangeSaleTaxSettingModalWidget : public QWidget
{
    Q_OBJECT
public:
    SaleChangeSaleTaxSettingModalWidget(
        const SaleModel &sale, std::function<void(const SaleModel &)> onChanged, QWidget *parent = nullptr);

    const SaleModel &sale() const { return m_sale; }
    const QList<BoxItemWidget *> &taxBoxes() const { return m_boxes; }
    // The box of tax 1, 2 or 3, or null when the station does not charge it.
    BoxItemWidget *taxBox(int tax) const;

    // "VAT 10 %": the tax's name, its rate in percent and "%".
    static QString taxLabel(const std::optional<QString> &name, double rate);

private:
    void rebuild();
    void onTaxPressed(int tax);

    std::function<void(const SaleModel &)> m_onChanged;
    SaleModel m_sale;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_content;
    QList<BoxItemWidget *> m_boxes;
};
