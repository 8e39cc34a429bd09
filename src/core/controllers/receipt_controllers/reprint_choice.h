#pragma once

#include "core/models/sale_models/sale_model.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

// The steps of reprinting a saved sale from a detail page (sale receipt, parked item, redeem): the guard,
// the reason, the choice between the park-item receipt and the receipt, and the receipt layout of setting 18.
namespace reprint_choice {

// The order user acts: setting 17 "1" asks for a PIN with "reprint_reciept", else the order user's
// permission is tested (a refusal warns). `onGranted` runs once the guard passed.
void guard(std::function<void()> onGranted);

// Setting 24 "1": the note picker for a required reason (note category 14), popped once a note is chosen;
// then `onReason` runs with it (with "" at once when the setting is off).
QCoro::Task<void> askReason(std::function<void(QString)> onReason);

// A sale with a parked line and setting 82 "1": the not dismissible "reprint" dialog with "park_item",
// "receipt" and "cancel". "receipt" closes the dialog before its action; "park_item" leaves the closing
// to its action. Otherwise the receipt action runs at once.
void parkItemOrReceipt(bool isPark, std::function<void()> onParkItem, std::function<void()> onReceipt);

// The receipt definitions of setting 18: none prints nothing, one prints at once, more are offered in the
// "receipt_list" dialog (a pick closes a showing snackbar and the dialog first). `sale` is asked when the
// print goes out; nothing is sent once `owner` is gone.
QCoro::Task<void> printReceipt(QString note, std::function<SaleModel()> sale, QPointer<QObject> owner);

} // namespace reprint_choice
