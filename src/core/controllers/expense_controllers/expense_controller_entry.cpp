// Adding and editing an expense: the gates, the form's fields, the checks, the save and its history.

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_amount_data.h"
#include "core/controllers/expense_controllers/expense_controller.h"
#include "core/controllers/expense_controllers/expense_routes.h"
#include "core/extensions/amount_parsing.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/services/app_service/i_app_service.h"
#include "core/writes/found_steps.h"
#include "core/writes/record_write.h"
#include "core/writes/records/expense_check.h"

#include <QPointer>

// GCC 12 warns that this file's coroutine frames hold types of this file alone (-Wsubobject-linkage). A frame is
// the compiler's own and never seen by another file: the warning is false, and silenced here only.
QT_WARNING_PUSH
QT_WARNING_DISABLE_GCC("-Wsubobject-linkage")

namespace {
const QString kTitle = QStringLiteral("expense");

bool sameIgnoringCase(const std::optional<QString> &a, const std::optional<QString> &b)
{
    return a && b && a->compare(*b, Qt::CaseInsensitive) == 0;
}

bool noShiftOpen()
{
    if (!uuid::isEmpty(App::currentCashierShift.id.value_or(QString())))
        return false;
    App::warning(translate(kTitle), translate(QStringLiteral("please_start_cashier_shift")));
    return true;
}

bool isMissing(const std::optional<QString> &text)
{
    return text.value_or(QString()).isEmpty();
}

// The first check the record fails, as its message key; nothing when it passes.
std::optional<QString> firstFailure(const ExpenseModel &e)
{
    if (isMissing(e.expense_category_id))
        return QStringLiteral("please_select_a_expense_category");
    if (isMissing(e.expense_item_id))
        return QStringLiteral("please_select_a_expense_item");
    if (!e.paymen_type_id)
        return QStringLiteral("please_select_a_payment_type");
    if (isMissing(e.expense_by))
        return QStringLiteral("please_select_a_expense_by");
    if (e.amount == 0)
        return QStringLiteral("please_enter_amount");
    return std::nullopt;
}

void stampContext(ExpenseModel &e)
{
    e.business_branch_id = App::businessBranch.id;
    e.business_branch_name = App::businessBranch.business_branch_name_en;
    e.outlet_id = App::currentOutlet.id;
    e.outlet_name = App::currentOutlet.outlet_name_en;
    e.station_id = App::currentStation.id;
    e.station_name = App::currentStation.station_name_en;
    e.working_day_id = App::currentWorkingDay.id;
    e.working_day_number = App::currentWorkingDay.working_day_number;
    e.cashier_shift_id = App::currentCashierShift.id;
    e.cashier_shift_number = App::currentCashierShift.cashier_shift_number;
    e.cash_drawer_id = App::currentStation.cash_drawer_id;
    e.cash_drawer_name = App::currentStation.cash_drawer_name;
    e.expense_date = App::currentWorkingDay.working_date;
}
} // namespace

QString ExpenseController::saveUserName()
{
    if (!App::authUserName.isEmpty())
        return App::authUserName;
    return App::orSignedIn(App::expenseUserName);
}

void ExpenseController::onAddExpensePress()
{
    if (noShiftOpen())
        return;
    QPointer<ExpenseController> self(this);
    auto add = [self] {
        if (self)
            self->_onAddExpensePress(ExpenseModel {});
    };
    if (App::settingValue(78) == QStringLiteral("1")) {
        App::authorized(add, QStringLiteral("add_expense"));
        return;
    }
    if (App::checkUserPermission(QStringLiteral("add_expense"), App::expenseUser))
        add();
}

void ExpenseController::_clearFormData()
{
    formItem = std::nullopt;
    formCategory = std::nullopt;
    formPaymentType = std::nullopt;
    formUser = std::nullopt;
    isFromDetail = false;
}

void ExpenseController::_onAddExpensePress(ExpenseModel expense)
{
    _clearFormData();
    expense.id = uuid::kEmpty;
    editingExpense = expense;
    // A new form: a new record, whatever was kept of earlier forms. Those are read back and told before anything is
    // keyed.
    m_formKey = record_write::formKey();
    m_readCopy.reset();
    QPointer<ExpenseController> self(this);
    record_write::settleOthers<ExpenseModel>(
        QString::fromUtf16(expense_check::kKind), m_formKey, translate(kTitle), expense_check::findKept, {},
        [self](const unsettled::Post &post, const ExpenseModel &found) {
            if (self)
                self->keptFound(post, found);
        },
        expense_check::readsAsPost);
    if (!ui_port::isInstalled())
        return;
    // A fresh list under the form, and so under the detail page that follows the save.
    IUi &ui = ui_port::get();
    ui.back();
    ui.navigate(expense_routes::expenseScreen, {});
    ui.navigate(expense_routes::addScreen, {});
}

void ExpenseController::onEditPresed(const ExpenseModel &expense, bool isFromDetail)
{
    if (noShiftOpen())
        return;
    // The acting user edits; with none (a PIN dialog on this page was cancelled) the page's expense user does,
    // never a blank user whom no permission lets in.
    if (App::authUser.id)
        App::expenseUser = App::authUser;
    else if (!App::expenseUser.id)
        App::expenseUser = App::currentUser;
    App::authUser = App::expenseUser;
    App::authUserName = App::expenseUser.username.value_or(QString());
    App::expenseUserName = App::authUserName;
    QPointer<ExpenseController> self(this);
    auto edit = [self, expense, isFromDetail] {
        if (self)
            self->_onEditPress(expense, isFromDetail);
    };
    if (App::settingValue(78) == QStringLiteral("1")) {
        App::authorized(edit, QStringLiteral("edit_expense"));
        return;
    }
    if (App::checkUserPermission(QStringLiteral("edit_expense"), App::expenseUser))
        edit();
}

void ExpenseController::_onEditPress(const ExpenseModel &expense, bool fromDetail, bool navigate)
{
    ExpenseCategoryModel category;
    for (const ExpenseCategoryModel &c : filterCategoryList()) {
        if (sameIgnoringCase(c.id, expense.expense_category_id)) {
            category = c;
            break;
        }
    }
    ExpenseItemModel item;
    for (const ExpenseItemModel &i : category.expense_items.value_or(std::vector<ExpenseItemModel> {})) {
        if (sameIgnoringCase(i.id, expense.expense_item_id)) {
            item = i;
            break;
        }
    }
    UserModel user;
    for (const UserModel &u : App::userList) {
        if (sameIgnoringCase(u.username, expense.expense_by)) {
            user = u;
            break;
        }
    }
    PaymentTypeModel paymentType;
    for (const PaymentTypeModel &p : App::paymentTypeList) {
        if (p.id && p.id == expense.paymen_type_id) {
            paymentType = p;
            break;
        }
    }
    formCategory = category;
    formItem = item;
    formUser = user;
    formPaymentType = paymentType;
    editingExpense = expense;
    // What the edit is compared with on the server just before its post.
    m_readCopy = expense;
    isFromDetail = fromDetail;
    if (navigate)
        m_formKey = record_write::formKey();
    if (navigate && ui_port::isInstalled())
        ui_port::get().navigate(expense_routes::addScreen, {});
}

void ExpenseController::syncEditedRecord(bool redrawForm)
{
    const ExpenseModel &record = *editingExpense();
    const QString id = record.id.value_or(QString());
    if (!uuid::isEmpty(id)) {
        expenseList.update([&](std::vector<ExpenseModel> &rows) {
            for (ExpenseModel &row : rows) {
                if (row.id == record.id)
                    row = record;
            }
        });
        if (selectedExpense() && selectedExpense()->id == record.id)
            selectedExpense = record;
    }
    if (redrawForm)
        editingExpense.refresh();
}

void ExpenseController::onItemReferenceValueChanged(const QString &text)
{
    editRecord([&](ExpenseModel &e) { e.reference_number = text; });
}

void ExpenseController::onItemReferenceKeyboardPressed(const QString &title, const QString &text)
{
    QPointer<ExpenseController> self(this);
    locator().get<IAppService>().onKeyboardShow(
        translate(title),
        [self](const QString &typed) {
            if (self)
                self->editRecord([&](ExpenseModel &e) { e.reference_number = typed; }, true);
        },
        text);
}

void ExpenseController::onExpenseCaetgoryAddSeletedValueChanged(const ExpenseCategoryModel &category)
{
    formCategory = category;
    formItem = std::nullopt;
    // An item of the new category must be chosen again.
    editRecord([&](ExpenseModel &e) {
        e.expense_category_id = category.id;
        e.expense_category_name = category.expense_category_name;
        e.expense_item_id = QString();
        e.expense_item_name = QString();
    });
}

void ExpenseController::onExpenseItemAddSeletedValueChanged(const ExpenseItemModel &item)
{
    formItem = item;
    editRecord([&](ExpenseModel &e) {
        e.expense_item_id = item.id;
        e.expense_item_name = item.expense_item_name;
    });
}

void ExpenseController::onSelectUserAddExpense(const UserModel &user)
{
    formUser = user;
    editRecord([&](ExpenseModel &e) { e.expense_by = user.username; });
}

void ExpenseController::onAmountValueChanged(const QString &text)
{
    editRecord([&](ExpenseModel &e) { e.amount = amount_parsing::parseDecimal(text).value_or(0.0); });
}

void ExpenseController::onKeyboardAmountPressed(const QString &title)
{
    QPointer<ExpenseController> self(this);
    locator().get<IAppService>().onKeyboardShow(
        translate(title),
        [self](const QString &typed) {
            if (self)
                self->editRecord(
                    [&](ExpenseModel &e) { e.amount = amount_parsing::parseDecimal(typed).value_or(0.0); }, true);
        },
        QString(), true);
}

void ExpenseController::onExpensePaymentTypeSeletedValueChanged(const PaymentTypeModel &paymentType)
{
    const CurrencyModel currency = App::getCurrency(paymentType.currency_id).value_or(CurrencyModel {});
    formPaymentType = paymentType;
    editRecord([&](ExpenseModel &e) {
        e.paymen_type_id = paymentType.id;
        e.paymen_type = paymentType.payment_type_name_en;
        e.currency_id = currency.id;
        e.currency_name = currency.currency_name_en;
        e.currency_format = currency.currency_format;
        e.currency_symbol = currency.symbol;
        e.exchange_rate = currency.exchange_rate.value_or(0.0);
    });
}

void ExpenseController::onNoteValueChanged(const QString &text)
{
    editRecord([&](ExpenseModel &e) { e.note = text; });
}

void ExpenseController::onNoteKeyboardPressed(const QString &title, const QString &text)
{
    QPointer<ExpenseController> self(this);
    locator().get<IAppService>().onKeyboardShow(
        translate(title),
        [self](const QString &typed) {
            if (self)
                self->editRecord([&](ExpenseModel &e) { e.note = typed; }, true);
        },
        text);
}

QCoro::Task<bool> ExpenseController::onSaveExpense(bool isDelete)
{
    if (m_savingForms.contains(m_formKey) || !editingExpense())
        co_return false; // a second press of the form while its save is on its way
    QPointer<ExpenseController> self(this);
    if (!isDelete) {
        if (const auto failure = firstFailure(*editingExpense())) {
            App::warning(translate(kTitle), translate(*failure));
            co_return false;
        }
        // A currency without a usable rate would store the expense at a base amount of 0.
        if (!amount_parsing::isUsableRate(editingExpense()->exchange_rate)) {
            const ExpenseModel &e = *editingExpense();
            const auto currency = App::getCurrency(e.currency_id);
            const QString name = currency && currency->id
                ? App::textTranslate(currency->currency_name_en, currency->currency_name_kh)
                : e.currency_name.value_or(QString());
            App::warning(translate(kTitle), cash_drawer::rateNotSetMessage(name));
            co_return false;
        }
    }

    const QString userName = saveUserName();
    const bool adding = uuid::isEmpty(editingExpense()->id.value_or(QString()));
    const DateTime now = clock_source::now();
    auto stamp = [&](ExpenseModel &e) {
        stampContext(e);
        e.last_modified_by = userName;
        // The creator is written once, on the first save; a change is stamped so that other stations see it.
        if (adding)
            e.created_by = userName;
        else
            e.last_modified_date = now;
        e.get_base_currency_amount();
    };
    // A delete works on its own copy: the listed record never carries deletion fields that were not sent.
    if (isDelete)
        stamp(*editingExpense.raw());
    else
        editRecord(stamp);
    const ExpenseModel form = *editingExpense();

    // The post goes in the one order of a write: this form's kept post settled (others told), the period and a
    // saved expense read fresh, the post, and a read back when its outcome is not known. The form stays meanwhile.
    const QString formKey = m_formKey;
    m_savingForms.insert(formKey);
    auto fresh = std::make_shared<std::optional<ExpenseModel>>();
    record_write::Write<ExpenseModel> w = expense_check::writeOf(translate(kTitle), form, formKey, m_readCopy, fresh);
    w.foundEarlier = [self](const unsettled::Post &post, const ExpenseModel &found) {
        if (self)
            self->keptFound(post, found);
    };
    w.carry = record_write::carryBy<ExpenseModel>(
        expense_check::fields(),
        [self, formKey]() -> std::optional<ExpenseModel> {
            if (!self || self->m_formKey != formKey || !self->editingExpense())
                return std::nullopt;
            return *self->editingExpense();
        },
        [](const QString &body) { return unsettled::recordOf<ExpenseModel>(body); });
    auto writing = record_write::write(std::move(w), this);
    const writes::Outcome<ExpenseModel> written = co_await writing;
    if (!self)
        co_return false;
    m_savingForms.remove(formKey);
    // The cashier may have left this form for another meanwhile: what follows is this form's, not the one open now.
    const bool sameForm = formKey == m_formKey;

    using Kind = writes::Ended;
    switch (written.kind) {
    case Kind::Saved:
    case Kind::Earlier: {
        const ExpenseModel sent = unsettled::recordOf<ExpenseModel>(written.body).value_or(form);
        const ExpenseModel saved = uuid::isEmpty(written.record.id.value_or(QString())) ? sent : written.record;
        const bool deleted = sent.is_deleted == true;
        const unsettled::Post post = found_steps::postOf(QString::fromUtf16(expense_check::kKind), written);
        if (!sameForm) {
            keptFound(post, saved);
            if (written.kind == Kind::Saved)
                App::alert(translate(kTitle), translate(QStringLiteral("save_success")));
            co_return true;
        }
        if (written.carried) {
            tookCarried(written);
            co_return false;
        }
        afterSaved(post, saved, deleted);
        co_return true;
    }
    case Kind::Stale:
        if (sameForm)
            staleRecord(written.verdict, *fresh, isDelete);
        else
            App::error(translate(kTitle), translate(written.verdict.message));
        co_return false;
    case Kind::Refused:
        if (!written.told)
            App::warning(translate(kTitle), translate(written.message));
        co_return false;
    case Kind::Unknown:
        break;
    }
    co_return false;
}

void ExpenseController::tookCarried(const writes::Outcome<ExpenseModel> &written)
{
    const ExpenseModel saved = written.compareWith.value_or(written.record);
    found_steps::expense(found_steps::postOf(QString::fromUtf16(expense_check::kKind), written), saved);
    expenseOnRefresh();
    // The form is now an edit of the saved expense, compared on the server with it as posted; what was typed since
    // stays on it.
    m_readCopy = saved;
    editingExpense = written.record;
}

void ExpenseController::staleRecord(
    const SaleFreshness &verdict, const std::optional<ExpenseModel> &fresh, bool isDelete)
{
    // A read before an edit's post that failed leaves the correction on the form, not saved: said so.
    const bool unread = verdict.kind == SaleFreshness::Kind::ReadFailed && !isDelete && m_readCopy.has_value();
    App::error(
        translate(kTitle), translate(unread ? QStringLiteral("correction_not_saved_unreadable") : verdict.message));
    if (verdict.kind == SaleFreshness::Kind::Changed && fresh && !isDelete) {
        // The form takes the server's copy; what was typed must be typed again over it.
        m_readCopy = *fresh;
        ExpenseModel copy = *fresh;
        _onEditPress(copy, isFromDetail, false);
    } else if (verdict.kind == SaleFreshness::Kind::Closed || verdict.kind == SaleFreshness::Kind::Changed) {
        // Deleted elsewhere, or a delete of a copy changed since: the list shows what the server holds now.
        closeEntry(isDelete);
    }
    expenseOnRefresh();
}

void ExpenseController::keptFound(const unsettled::Post &post, const ExpenseModel &found)
{
    found_steps::expense(post, found);
    expenseOnRefresh();
}

void ExpenseController::afterSaved(const unsettled::Post &post, const ExpenseModel &saved, bool isDelete)
{
    expenseOnRefresh();
    found_steps::expense(post, saved);
    const bool formShown = ui_port::isInstalled() && ui_port::get().currentRoute() == expense_routes::addScreen;
    closeEntry(isDelete);
    if (isDelete) {
        expenseOnRefresh();
    } else {
        selectedExpense = saved;
        if (!isFromDetail && formShown)
            ui_port::get().navigate(expense_routes::detailScreen, {});
    }
    App::alert(translate(kTitle), translate(QStringLiteral("save_success")));
}

void ExpenseController::closeEntry(bool isDelete)
{
    if (isDelete) {
        if (m_deleteSource == DeleteSource::Reason) {
            if (ui_port::isInstalled())
                ui_port::get().back();
        } else {
            App::onCloseDialog();
        }
        m_deleteSource = DeleteSource::None;
    } else if (ui_port::isInstalled() && ui_port::get().currentRoute() == expense_routes::addScreen) {
        ui_port::get().back(); // the form, unless the cashier left it while its save was on its way
    }
}

QT_WARNING_POP
