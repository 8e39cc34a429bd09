#pragma once

#include <QString>

// A chosen discount on its way to the sale engine (discount forms, promotions, membership cards). It has
// no JSON form.
struct SaleDiscountSelectedModel
{
    QString discountCode; // "" for an amount choice and for a membership card
    QString discountType; // "Percent" or "Amount"
    double discountValue = 0; // 10 means 10 % for a percent
    QString productGroupIds; // joined by ",", "" for none
    bool isAllProductGroup = false;
};
