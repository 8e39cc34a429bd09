#pragma once

#include "core/app/unsettled_posts.h"
#include "core/models/sale_models/sale_model.h"

#include <QCoroTask>
#include <QString>
#include <optional>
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

// The record kinds of the bill posts kept as unsettled (core/app/unsettled_posts.h) and what names the record:
// a saved bill by its id, a new bill by its table (or the counter), a check-in by its table.
namespace sale_posts {
inline const QString kBill = QStringLiteral("sale");
inline const QString kMergeSource = QStringLiteral("sale_merge_source");
inline const QString kCheckIn = QStringLiteral("check_in");
// The table plan's roads that post a listed bill: its receipt or its payment follows only once the post is known.
inline const QString kPrintAll = QStringLiteral("sale_print_all");
inline const QString kPayAll = QStringLiteral("sale_pay_all");

QString billKey(const QString &billId, std::optional<int> tableId);
QString tableKey(std::optional<int> tableId);
} // namespace sale_posts

// Posts a save body to "Sale/Save?is_edit=": the bill as the server stored it, or a failure with the reply's
// message. A reply without a real bill id is a failure. The sale screen's saves and the split's go through it.
// `kept` is kept among the unsettled posts while the post is on its way.
QCoro::Task<SavePost> postSaleSave(QString body, bool isEditFlag, unsettled::Post kept);
