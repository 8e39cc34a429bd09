#pragma once

#include "core/models/sale_models/sale_model.h"

#include <QCoroTask>
#include <QString>
#include <vector>

// What one post of a bill to "Sale/Save" gave.
struct SavePost
{
    bool isSuccess = false;
    // The answer was lost (a time-out, a dropped connection, a 5xx): the server may have kept the bill.
    bool isOutcomeUnknown = false;
    SaleModel sale;
    QString message;
};

// A post of the sale screen whose answer was lost, kept until the server is asked what it holds.
enum class LostPost { Bill, MergeSource, CheckIn };
struct UnsettledSave
{
    LostPost kind = LostPost::Bill;
    QString body; // exactly what was posted
    QString billId; // the id of the bill posted; all zero for a new one
    std::vector<QString> knownIds; // bills that are not the one posted
};

// Posts a save body to "Sale/Save?is_edit=": the bill as the server stored it, or a failure with the reply's
// message. A reply without a real bill id is a failure. The sale screen's saves and the split's go through it.
QCoro::Task<SavePost> postSaleSave(QString body, bool isEditFlag);
