// Adding and editing a cash-drawer movement: the gates, the dialog's fields, the checks and the post.

#include "core/app/app.h"
#include "core/app/money_precision.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_controller.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_dialog.h"
#include "core/extensions/amount_parsing.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/services/app_service/i_app_service.h"
#include "core/writes/found_steps.h"
#include "core/writes/record_write.h"
#include "core/writes/records/drawer_check.h"
#include "core/writes/unsettled_earlier.h"

#include <QPointer>

namespace {
const QString kAddOption = QStringLiteral("add_cash_drawer_transaction");
const QString kDeleteOption = QStringLiteral("delete_cash_drawer_transaction");

void warn(const QString &titleKey, const QString &messageKey)
{
    App::warning(translate(titleKey), translate(messageKey));
}

bool isNew(const CashDrawerAmountInfoModel &record)
{
    return uuid::isEmpty(record.id.value_or(QString()));
}

// The title of a new movement's success: "add_cash_in", "add_cash_out", "add_cash_deposit" for any other.
QString savedTitleKey(const QString &type)
{
    if (type == cash_drawer::cashIn)
        return QStringLiteral("add_cash_in");
    if (type == cash_drawer::cashOut)
        return QStringLiteral("add_cash_out");
    return QStringLiteral("add_cash_deposit");
}
} // namespace

void CashDrawerController::guard(int settingId, const QString &option, std::function<void()> then)
{
    App::authUser = App::cashDrawerUser;
    App::authUserName = App::orSignedIn(App::cashDrawerUserName);
    QPointer<CashDrawerController> self(this);
    if (App::settingValue(settingId) == QStringLiteral("1")) {
        App::authorized(
            [self, then] {
                if (self)
                    then();
            },
            option);
        return;
    }
    if (!App::checkUserPermission(option, App::cashDrawerUser))
        return;
    then();
}

void CashDrawerController::onAddCashDrawerAmount(
    const QString &title, int multiplier, std::function<void(bool)> onSavePressed)
{
    QPointer<CashDrawerController> self(this);
    guard(13, kAddOption, [self, title, multiplier, onSavePressed] {
        if (self)
            self->_onAddCashDrawerAmount(title, multiplier, onSavePressed);
    });
}

void CashDrawerController::_onAddCashDrawerAmount(
    const QString &title, int multiplier, std::function<void(bool)> onSavePressed)
{
    currency = std::nullopt;
    CashDrawerAmountInfoModel record;
    record.id = uuid::kEmpty;
    record.title = title;
    record.multiplier_value = multiplier;
    record.created_by = App::actingUserName();
    record.created_date = clock_source::now();
    record.old_amount = 0.0;
    cashDrawerAmount = record;
    this->onSavePressed = std::move(onSavePressed);
    // A new dialog: a new movement, whatever was kept of earlier ones. Those are read back and told first.
    m_formKey = record_write::formKey();
    m_listedCopy.reset();
    QPointer<CashDrawerController> self(this);
    record_write::settleOthers<CashDrawerAmountInfoModel>(
        QString::fromUtf16(drawer_check::kMovementKind), m_formKey, translate(savedTitleKey(title)),
        drawer_check::findKept, {},
        [self](const unsettled::Post &post, const CashDrawerAmountInfoModel &found) {
            if (self)
                self->keptFound(post, found);
        },
        drawer_check::readsAsMovement);
    if (!ui_port::isInstalled())
        return;
    QVariantMap args;
    args.insert(cash_drawer_dialog::argTitle, translate(QStringLiteral("add_") + cash_drawer::titleKey(title)));
    args.insert(cash_drawer_dialog::argTransactionType, title);
    ui_port::get().showDialog(cash_drawer_dialog::name, args);
}

void CashDrawerController::onSelected(const QString &action, const CashDrawerAmountInfoModel &record)
{
    QPointer<CashDrawerController> self(this);
    if (action == QStringLiteral("edit")) {
        guard(13, kAddOption, [self, record] {
            if (self)
                self->onEditPressed(record);
        });
    } else if (action == QStringLiteral("delete")) {
        guard(66, kDeleteOption, [self, record] {
            if (self)
                self->onDeletePressed(record);
        });
    }
}

void CashDrawerController::onEditPressed(const CashDrawerAmountInfoModel &record)
{
    CashDrawerAmountInfoModel copy = record;
    copy.old_amount = record.amount.value_or(0.0);
    // The currency of the movement, when the site still has it; else the last choice stays.
    for (const CurrencyModel &c : App::currencyList) {
        if (c.id == record.currency_id) {
            currency = c;
            break;
        }
    }
    cashDrawerAmount = copy;
    // What the edit is compared with on the server just before its post.
    m_listedCopy = record;
    m_formKey = record_write::formKey();
    onSavePressed = nullptr;
    if (!ui_port::isInstalled())
        return;
    QVariantMap args;
    args.insert(cash_drawer_dialog::argTitle,
        translate(QStringLiteral("edit_") + cash_drawer::titleKey(record.title.value_or(QString()))));
    args.insert(cash_drawer_dialog::argTransactionType, record.title.value_or(QString()));
    ui_port::get().showDialog(cash_drawer_dialog::name, args);
}

QCoro::Task<bool> CashDrawerController::onSave()
{
    const QString formKey = m_formKey;
    if (m_savingForms.contains(formKey))
        co_return false; // a second press of the dialog while its save is on its way
    QPointer<CashDrawerController> self(this);
    // Held from the press to the end of the save, the balance read included.
    m_savingForms.insert(formKey);
    auto save = checkAndSave();
    const bool saved = co_await save;
    if (self)
        m_savingForms.remove(formKey);
    co_return saved;
}

QCoro::Task<bool> CashDrawerController::checkAndSave()
{
    QPointer<CashDrawerController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return false;

    if (!currency()) {
        warn(QStringLiteral("add_cash_in"), QStringLiteral("please_choose_currency"));
        co_return false;
    }
    if (!cashDrawerAmount())
        co_return false;
    const CurrencyModel chosen = *currency();
    CashDrawerAmountInfoModel &record = *cashDrawerAmount.raw();
    if (isNew(record))
        record.amount = inputAmount();

    // A currency whose rate cannot convert would store the movement at a base amount of 0.
    if (!amount_parsing::isUsableRate(chosen.exchange_rate)) {
        App::warning(translate(QStringLiteral("add_cash_in")),
            cash_drawer::rateNotSetMessage(App::textTranslate(chosen.currency_name_en, chosen.currency_name_kh)));
        co_return false;
    }
    const double amount = record.amount.value_or(0.0);
    if (amount <= 0) {
        warn(QStringLiteral("add_cash_in"), QStringLiteral("amount_cannot_zero"));
        co_return false;
    }
    if (!record.id || record.id->isEmpty())
        record.id = uuid::kEmpty;
    // The amount before an edit is in the movement's own currency: converted by its rate before it is given back
    // to the balance.
    m_oldBaseAmount = amount_parsing::toBaseAmount(record.old_amount, record.exchange_rate);
    record.currency_id = chosen.id;
    record.currency_name = chosen.currency_name_en;
    record.currency_symbol = chosen.symbol;
    record.exchange_rate = chosen.exchange_rate;
    record.format = chosen.currency_format;
    record.base_currency_amount = amount_parsing::toBaseAmount(amount, chosen.exchange_rate);
    record.transaction_type = record.title;
    record.allow_edit = true;
    auto save = apiOnSave();
    const bool saved = co_await save;
    co_return saved;
}

CashDrawerAmountModel CashDrawerController::saveBody(const CashDrawerAmountInfoModel &record) const
{
    CashDrawerAmountModel body;
    body.id = record.id;
    body.working_day_id = App::currentWorkingDay.id;
    body.business_branch_id = App::currentWorkingDay.business_branch_id;
    body.cash_drawer_id = App::currentWorkingDay.cash_drawer_id;
    body.outlet_id = App::currentOutlet.id;
    body.cashier_shift_id = App::currentCashierShift.id;
    body.currency_id = record.currency_id;
    body.currency_name = record.currency_name;
    body.format = record.format;
    body.exchange_rate = record.exchange_rate;
    body.transaction_type_name = record.title;
    body.amount = record.amount;
    body.base_currency_amount = record.base_currency_amount;
    body.multiplier_value = record.multiplier_value;
    body.note = record.note;
    body.cash_deposit_to = record.cash_deposit_to;
    body.created_by = record.created_by;
    body.created_date = record.created_date;
    body.last_modified_date = clock_source::now();
    body.is_deleted = false;
    body.status = true;
    body.last_modified_by = std::nullopt;
    body.deleted_by = std::nullopt;
    body.deleted_date = std::nullopt;
    body.base_currency_format = std::nullopt;
    return body;
}

QCoro::Task<SaleFreshness> CashDrawerController::readBalanceFor(CashDrawerAmountInfoModel record, double oldBase)
{
    QPointer<CashDrawerController> self(this);
    auto reread = readStatementAgain();
    const bool read = co_await reread;
    if (!self || !read)
        co_return record_write::told();
    const double balance = getTotalCurrentBalance().total + oldBase;
    // The whole balance may go, though it adds up a hair below what the statement shows (50.00 + 4.77).
    if (!money_precision::withinLimitInMain(record.base_currency_amount.value_or(0.0), balance)) {
        const QString title = translate(cash_drawer::titleKey(record.title.value_or(QString())));
        App::warning(title,
            translate(
                QStringLiteral("cash_cannot_greater_than_current_balance"), { { QStringLiteral("title"), title } }));
        co_return record_write::told();
    }
    co_return SaleFreshness {};
}

QCoro::Task<bool> CashDrawerController::apiOnSave()
{
    if (!cashDrawerAmount())
        co_return false;
    QPointer<CashDrawerController> self(this);
    CashDrawerAmountInfoModel record = *cashDrawerAmount();
    const CashDrawerAmountModel body = saveBody(record);
    std::vector<QString> before;
    for (const CashDrawerAmountInfoModel &row : cashDrawerAmountInfos())
        before.push_back(row.id.value_or(QString()));

    // One order for the write: this dialog's kept post settled (those of other dialogs told), the period, an edited
    // movement and, for cash taken out, the drawer's balance read just before the post; the post; a read back when
    // its outcome is not known. The dialog stays until the outcome is known.
    const QString formKey = m_formKey;
    const QString title = translate(savedTitleKey(body.transaction_type_name.value_or(QString())));
    auto fresh = std::make_shared<std::optional<CashDrawerAmountInfoModel>>();
    record_write::Write<CashDrawerAmountInfoModel> w
        = drawer_check::movementWrite(title, body, formKey, before, m_listedCopy, fresh);
    // Who makes it, for its entry wherever it is found: an edit's body names only the movement's creator.
    w.context[unsettled::kMadeBy] = json::write(App::actingUserName());
    // Cash taken out is held to the drawer's balance as it stands now: another station may share the drawer.
    if (record.multiplier_value.value_or(0) < 0)
        w.reads = std::move(w.reads).then([self, record, oldBase = m_oldBaseAmount] {
            return self ? self->readBalanceFor(record, oldBase)
                        : []() -> QCoro::Task<SaleFreshness> { co_return record_write::told(); }();
        });
    w.foundEarlier = [self](const unsettled::Post &post, const CashDrawerAmountInfoModel &found) {
        if (self)
            self->keptFound(post, found);
    };
    w.carry = record_write::carryBy<CashDrawerAmountInfoModel>(
        drawer_check::movementFields(),
        [self, formKey]() -> std::optional<CashDrawerAmountInfoModel> {
            if (!self || self->m_formKey != formKey || !self->cashDrawerAmount())
                return std::nullopt;
            return self->dialogRecord();
        },
        [](const QString &posted) -> std::optional<CashDrawerAmountInfoModel> {
            const std::optional<CashDrawerAmountModel> sent = unsettled::recordOf<CashDrawerAmountModel>(posted);
            return sent ? std::optional<CashDrawerAmountInfoModel>(drawer_check::rowOf(*sent)) : std::nullopt;
        });
    auto writing = record_write::write(std::move(w), this);
    const writes::Outcome<CashDrawerAmountInfoModel> written = co_await writing;
    if (!self)
        co_return false;
    // The cashier may have left this dialog for another meanwhile: what follows is this dialog's.
    const bool sameForm = formKey == m_formKey;

    using Kind = writes::Ended;
    switch (written.kind) {
    case Kind::Saved:
    case Kind::Earlier: {
        const CashDrawerAmountModel sent = unsettled::recordOf<CashDrawerAmountModel>(written.body).value_or(body);
        const unsettled::Post post = found_steps::postOf(QString::fromUtf16(drawer_check::kMovementKind), written);
        if (!sameForm) {
            keptFound(post, written.record);
            if (written.kind == Kind::Saved)
                App::alert(title, translate(QStringLiteral("success")));
            co_return true;
        }
        if (written.carried) {
            tookCarried(sent, written);
            co_return false;
        }
        App::onCloseDialog();
        // Found by a check, the statement read again shows it as the server holds it.
        const bool checked = written.kind == Kind::Earlier || written.readBack;
        CashDrawerAmountInfoModel saved = checked ? written.record : record;
        saved.title = sent.transaction_type_name;
        auto done = afterSaved(saved, post, checked ? std::nullopt : written.record.id);
        co_return co_await done;
    }
    case Kind::Stale:
        // A read before an edit's post that failed leaves the correction on the dialog, not saved: said so.
        if (written.verdict.kind == SaleFreshness::Kind::ReadFailed && !isNew(record))
            App::error(translate(QStringLiteral("cash_in_add_error")),
                translate(QStringLiteral("correction_not_saved_unreadable")));
        else if (written.verdict.kind != SaleFreshness::Kind::Told)
            App::error(translate(QStringLiteral("cash_in_add_error")), translate(written.verdict.message));
        // Changed or deleted elsewhere: the dialog goes and the statement shows what the server holds now.
        if (written.verdict.kind == SaleFreshness::Kind::Changed
            || written.verdict.kind == SaleFreshness::Kind::Closed) {
            if (sameForm)
                App::onCloseDialog();
            auto reload = getCashDrawerAmountInfo();
            co_await reload;
        }
        break;
    case Kind::Refused:
        if (!written.told)
            App::error(translate(QStringLiteral("cash_in_add_error")), translate(written.message));
        break;
    case Kind::Unknown:
        break;
    }
    if (self)
        isLoading = false;
    co_return false;
}

void CashDrawerController::tookCarried(
    const CashDrawerAmountModel &sent, const writes::Outcome<CashDrawerAmountInfoModel> &written)
{
    keptFound(found_steps::postOf(QString::fromUtf16(drawer_check::kMovementKind), written), written.record);
    // The dialog is now an edit of the saved movement, compared on the server with it as posted; what was typed since
    // stays on it.
    CashDrawerAmountInfoModel saved = written.compareWith.value_or(written.record);
    saved.title = sent.transaction_type_name;
    CashDrawerAmountInfoModel typed = written.record;
    typed.title = sent.transaction_type_name;
    typed.old_amount = saved.amount.value_or(0.0);
    m_listedCopy = saved;
    cashDrawerAmount = typed;
    onSavePressed = nullptr;
    isLoading = false;
}

CashDrawerAmountInfoModel CashDrawerController::dialogRecord() const
{
    CashDrawerAmountInfoModel record = *cashDrawerAmount();
    if (const std::optional<CurrencyModel> chosen = currency()) {
        record.currency_id = chosen->id;
        record.currency_name = chosen->currency_name_en;
        record.currency_symbol = chosen->symbol;
        record.format = chosen->currency_format;
        record.exchange_rate = chosen->exchange_rate;
    }
    return record;
}

void CashDrawerController::keptFound(const unsettled::Post &post, const CashDrawerAmountInfoModel &found)
{
    // A movement kept with its outcome unknown is on the drawer: its history, and the statement read again.
    const std::optional<CashDrawerAmountModel> sent = unsettled::recordOf<CashDrawerAmountModel>(post.body);
    found_steps::movement(post, found);
    readAfterSaved(
        translate(cash_drawer::titleKey(sent ? sent->transaction_type_name.value_or(QString()) : QString())));
}

QCoro::Task<void> CashDrawerController::readAfterSaved(QString title)
{
    QPointer<CashDrawerController> self(this);
    auto read = drawer_statement::readForCheck(
        App::currentWorkingDay.id.value_or(QString()), App::currentCashierShift.id.value_or(QString()));
    const server_read::Answer<drawer_statement::Rows> statement = co_await read;
    if (!self)
        co_return;
    // A statement that could not be read shows no movement rather than part of one.
    m_statementRead = statement.read;
    cashDrawerAmountInfos = statement.found.value_or(drawer_statement::Rows {});
    // Queued behind the save's success: the save stands, only the list is not read yet.
    if (!statement.read && ui_port::isInstalled())
        ui_port::get().showSnackbar(SnackbarKind::Error, title,
            translate(
                QStringLiteral("cash_drawer_not_read_again"), { { QStringLiteral("reason"), statement.failure } }));
}

QCoro::Task<bool> CashDrawerController::afterSaved(
    CashDrawerAmountInfoModel record, unsettled::Post post, std::optional<QString> savedId)
{
    QPointer<CashDrawerController> self(this);
    const CashDrawerAmountModel body
        = unsettled::bodyAs<CashDrawerAmountModel>(post).value_or(CashDrawerAmountModel {});
    const bool adding = uuid::isEmpty(body.id.value_or(QString()));
    if (adding && savedId && !uuid::isEmpty(*savedId)) {
        record.id = savedId;
        cashDrawerAmount.raw()->id = savedId;
        cashDrawerAmountInfos.update([&](std::vector<CashDrawerAmountInfoModel> &rows) { rows.push_back(record); });
    } else if (adding) {
        // Found by a check: saved, whatever the statement's read says after it. Told first, so that a read that fails
        // is told as its own failure after it and never taken for the save's.
        App::alert(translate(savedTitleKey(record.title.value_or(QString()))), translate(QStringLiteral("success")));
        found_steps::movement(post, record);
        auto reload = readAfterSaved(translate(cash_drawer::titleKey(record.title.value_or(QString()))));
        co_await reload;
        if (!self)
            co_return true;
        inputAmount = 0.0;
        isLoading = false;
        co_return true;
    } else {
        cashDrawerAmountInfos.update([&](std::vector<CashDrawerAmountInfoModel> &rows) {
            for (CashDrawerAmountInfoModel &row : rows) {
                if (row.id == record.id)
                    row = record;
            }
        });
    }
    if (adding)
        App::alert(translate(savedTitleKey(record.title.value_or(QString()))), translate(QStringLiteral("success")));
    else
        App::alert(translate(QStringLiteral("cash_in")), translate(QStringLiteral("edit_success")));
    found_steps::movement(post, record);
    inputAmount = 0.0;
    isLoading = false;
    co_return true;
}

QCoro::Task<bool> CashDrawerController::onAcceptPressed()
{
    QPointer<CashDrawerController> self(this);
    const std::function<void(bool)> callback = onSavePressed;
    auto save = onSave();
    const bool saved = co_await save;
    if (callback)
        callback(saved);
    co_return saved;
}

void CashDrawerController::onCurrencySeletedValueChanged(const std::optional<CurrencyModel> &choice)
{
    if (!choice)
        return;
    currency = choice;
}

void CashDrawerController::onAmountValueChanged(const QString &text)
{
    inputAmount = amount_parsing::parseDecimal(text).value_or(0.0);
    if (cashDrawerAmount())
        cashDrawerAmount.raw()->amount = inputAmount();
}

void CashDrawerController::onNoteValueChanged(const QString &text)
{
    if (cashDrawerAmount())
        cashDrawerAmount.raw()->note = text;
}

void CashDrawerController::onDepositValueChanged(const QString &text)
{
    if (cashDrawerAmount())
        cashDrawerAmount.raw()->cash_deposit_to = text;
}

void CashDrawerController::onKeyboardAmountPressed(const QString &title)
{
    QPointer<CashDrawerController> self(this);
    appService.onKeyboardShow(
        title,
        [self](const QString &text) {
            if (!self || !self->cashDrawerAmount())
                return;
            self->cashDrawerAmount.raw()->amount = amount_parsing::parseDecimal(text).value_or(0.0);
            self->inputAmount = self->cashDrawerAmount()->amount.value_or(0.0);
            self->cashDrawerAmount.refresh();
        },
        QString(), true, true);
}

void CashDrawerController::onKeyboardNotePressed(const QString &title, const QString &text)
{
    QPointer<CashDrawerController> self(this);
    appService.onKeyboardShow(
        title,
        [self](const QString &typed) {
            if (!self || !self->cashDrawerAmount())
                return;
            self->cashDrawerAmount.raw()->note = typed;
            self->cashDrawerAmount.refresh();
        },
        text);
}

void CashDrawerController::onKeyboardDepositPressed(const QString &title, const QString &text)
{
    QPointer<CashDrawerController> self(this);
    appService.onKeyboardShow(
        title,
        [self](const QString &typed) {
            if (!self || !self->cashDrawerAmount())
                return;
            self->cashDrawerAmount.raw()->cash_deposit_to = typed;
            self->cashDrawerAmount.refresh();
        },
        text);
}

void CashDrawerController::onClosePressed()
{
    inputAmount = 0.0;
    App::onCloseDialog();
}
