#pragma once

#include <QString>
#include <optional>

// The guarded actions on the bill and its lines, and what each of them asks. Every guarded action
// runs the same steps on SaleController (sale_guarded_action.cpp): opening, number dialog, acting
// user, gate (PIN or the order user's permission), reason, the change itself, history entry, coupon
// check, redraw. The table below says which steps an action has and with which settings; the action's
// own file holds only its change.
enum class GuardedAction {
    Void,
    ChangeQuantity,
    ChangePrice,
    Free,
    RemoveFree,
    BillDiscount,
    LineDiscount,
    TaxSetting,
    Park,
    RemovePark,
    ReOrder,
    Redeem,
    CancelPrint,
    DeleteBill,
};

struct GuardedActionSpec
{
    // How the number dialog is preset from the line's value.
    enum class Preset {
        None, // no number dialog
        Decimal, // shortest decimal text, always with a fraction: "2.0", "1.5"
        NumberFormat, // App::numberFormat under server setting 52
        One, // always "1"
    };
    // When the reason picker is popped, once a reason is chosen.
    enum class PickerClose {
        BeforeChange,
        AfterChange,
        ByAction, // the change pops it itself (closeGuardedReasonPicker)
    };

    GuardedAction action;
    bool closesSheet = false; // opening: closes an open bottom sheet
    bool waitsSnackbar = false; // opening: waits until a queued snackbar has closed
    QString numberTitle; // translation key of the number dialog's title; "" without one
    Preset preset = Preset::None;
    bool actionClosesNumberDialog = false; // else the pad closes itself on a number above 0
    // A 0 typed is a value the action goes on with (the whole line, a price of nothing): the pad closes first, as
    // whatever the action opens next would lie under it. Else a 0 leaves the pad open for another number.
    bool takesZero = false;
    std::optional<int> authSetting; // server setting that asks for a PIN; none: no gate
    QString permission; // permission option of the gate
    std::optional<int> reasonSetting; // server setting that asks for a reason; none: no reason
    int noteCategory = 0; // note category of the reason picker
    PickerClose pickerClose = PickerClose::AfterChange;
    QString historyTitle; // "" without an entry
    bool couponCheck = false; // the change can lower the total below an applied coupon
    bool actingUserFromOrderRecord = false; // the acting user's name comes from App::makeOrderUser's record
};

namespace guarded_actions {

// The row of an action.
const GuardedActionSpec &spec(GuardedAction action);

// The number dialog's preset text for a value, by the row's preset style.
QString presetText(const GuardedActionSpec &spec, double value);

} // namespace guarded_actions
