#pragma once

#include "core/models/sale_models/sale_model.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

// The last steps of reprinting a saved sale from a detail page (sale receipt, redeem): the choice between
// the park-item receipt and the receipt, and the receipt layout of setting 18.
namespace reprint_choice {

// A sale with a parked line and setting 82 "1": the not dismissible "reprint" dialog with "park_item",
// "receipt" and "cancel". "receipt" closes the dialog before its action; "park_item" leaves the closing
// to its action. Otherwise the receipt action runs at once.
void parkItemOrReceipt(bool isPark, std::function<void()> onParkItem, std::function<void()> onReceipt);

// The receipt definitions of setting 18: none prints nothing, one prints at once, more are offered in the
// "receipt_list" dialog (a pick closes a showing snackbar and the dialog first). `sale` is asked when the
// print goes out; nothing is sent once `owner` is gone.
QCoro::Task<void> printReceipt(QString note, std::function<SaleModel()> sale, QPointer<QObject> owner);

} // namespace reprint_choice
