// Deleting a cash-drawer movement: the confirmation, the optional reason and the post.

#include "core/app/app.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_controller.h"
#include "core/controllers/cash_drawer_controllers/drawer_statement.h"
#include "core/controllers/note_controllers/note_routes.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/services/api_service/api.h"
#include "core/services/history_service/i_history_service.h"
#include "core/writes/plain_post.h"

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
    record.deleted_by
        = !App::authUserName.isEmpty() ? App::authUserName : App::currentUser.username.value_or(QString());
    record.deleted_date = clock_source::now();

    m_deleting = true;
    const QString title = translate(QStringLiteral("delete"));
    const QString what = title + u' ' + record.title.value_or(QString()) + u' '
        + App::currencyFormat(record.currency_id.value_or(0), record.amount);
    const save_check::Check<CashDrawerAmountInfoModel> check
        = [record] { return drawer_statement::findDeleted(record); };
    // A delete of this movement whose outcome the last press could not learn is read back before it is posted again.
    auto post = plain_post::post<CashDrawerAmountInfoModel>(QStringLiteral("CashDrawerAmount/delete"),
        json::dump(record.toJson()), title, what, check, {},
        !m_deleteNotKnown.isEmpty() && m_deleteNotKnown == record.id.value_or(QString()));
    const plain_post::End<CashDrawerAmountInfoModel> end = co_await post;
    if (!self)
        co_return false;
    m_deleting = false;
    m_deleteNotKnown = end.ended == plain_post::Ended::NotKnown ? record.id.value_or(QString()) : QString();

    if (end.ended == plain_post::Ended::Done) {
        cashDrawerAmountInfos.update([&](std::vector<CashDrawerAmountInfoModel> &rows) {
            rows.erase(std::remove_if(rows.begin(), rows.end(),
                           [&](const CashDrawerAmountInfoModel &row) { return row.id == record.id; }),
                rows.end());
        });
        historyService.deleteCashDrawerSaveHistory(record, note);
        App::alert(
            translate(QStringLiteral("delete_success")), translate(QStringLiteral("delete_success_description")));
    } else if (end.ended == plain_post::Ended::Failed) {
        App::error(translate(QStringLiteral("delete_error")), translate(end.reply.message));
    }
    isLoading = false;
    co_return end.ended == plain_post::Ended::Done;
}
