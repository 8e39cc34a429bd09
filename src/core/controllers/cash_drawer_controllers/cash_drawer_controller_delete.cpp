// Deleting a cash-drawer movement: the confirmation, the optional reason and the post.

#include "core/app/app.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_controller.h"
#include "core/controllers/note_controllers/note_routes.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/services/api_service/api.h"
#include "core/writes/found_steps.h"
#include "core/writes/record_write.h"
#include "core/writes/records/drawer_check.h"

#include <QPointer>
#include <algorithm>

namespace {
// The note category of the reasons for deleting a movement.
constexpr int kDeleteReasonCategory = 13;
} // namespace

void CashDrawerController::onDeletePressed(const CashDrawerAmountInfoModel &record)
{
    QPointer<CashDrawerController> self(this);
    App::confirmDialogBox(
        translate(QStringLiteral("do_you_want_to_delete")),
        [self, record] {
            if (self)
                self->onApiDelete(record);
        },
        App::currencyFormat(record.currency_id.value_or(0), record.amount));
}

void CashDrawerController::onApiDelete(const CashDrawerAmountInfoModel &record)
{
    if (App::settingValue(14) != QStringLiteral("1")) {
        _onApiDelete(record, QString());
        return;
    }
    if (!ui_port::isInstalled())
        return;
    QPointer<CashDrawerController> self(this);
    note_screen::open(
        kDeleteReasonCategory, QString(),
        [self, record](const QString &note) {
            if (self)
                self->_onApiDelete(record, note);
            if (ui_port::isInstalled())
                ui_port::get().back();
        },
        0, true);
}

QCoro::Task<bool> CashDrawerController::_onApiDelete(CashDrawerAmountInfoModel record, QString note)
{
    if (m_deleting)
        co_return false; // the first delete is still on its way
    QPointer<CashDrawerController> self(this);
    const CashDrawerAmountInfoModel listed = record;
    record.deleted_by = App::actingUserName();
    record.deleted_date = clock_source::now();

    // The movement is read on the statement just before the delete: changed or deleted elsewhere, nothing is posted.
    // A delete of it kept with its outcome unknown is read back first.
    m_deleting = true;
    record_write::Write<CashDrawerAmountInfoModel> w
        = drawer_check::deleteWrite(translate(QStringLiteral("delete")), record, listed);
    // The reason given, for its entry wherever it is found.
    w.context[found_steps::kReason] = json::write(note);
    // The period it was deleted in (the statement's row does not say): its entry is filed there wherever it is found.
    w.context[found_steps::kShiftId] = json::write(App::currentCashierShift.id.value_or(QString()));
    w.context[found_steps::kDayId] = json::write(App::currentWorkingDay.id.value_or(QString()));
    auto writing = record_write::write(std::move(w), this);
    const writes::Outcome<CashDrawerAmountInfoModel> written = co_await writing;
    if (!self)
        co_return false;
    m_deleting = false;

    using Kind = writes::Ended;
    if (written.wentThrough()) {
        cashDrawerAmountInfos.update([&](std::vector<CashDrawerAmountInfoModel> &rows) {
            rows.erase(std::remove_if(rows.begin(), rows.end(),
                           [&](const CashDrawerAmountInfoModel &row) { return row.id == record.id; }),
                rows.end());
        });
        found_steps::movementDeleted(
            found_steps::postOf(QString::fromUtf16(drawer_check::kDeleteKind), written), record);
        App::alert(
            translate(QStringLiteral("delete_success")), translate(QStringLiteral("delete_success_description")));
    } else if (written.kind == Kind::Stale) {
        App::error(translate(QStringLiteral("delete_error")), translate(written.verdict.message));
        auto reload = getCashDrawerAmountInfo();
        co_await reload;
        if (!self)
            co_return false;
    } else if (written.kind == Kind::Refused && !written.told) {
        App::error(translate(QStringLiteral("delete_error")), translate(written.message));
    }
    isLoading = false;
    co_return written.wentThrough();
}
