#pragma once

// The page of the lost-answer test, as each kind of record's page fills it in, and what they share.

#include "core/controllers/cash_drawer_controllers/cash_drawer_controller.h"
#include "core/controllers/cashier_shift_controllers/close_cashier_shift_controller.h"
#include "core/controllers/cashier_shift_controllers/start_cashier_shift_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_add_edit_transaction_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_refund_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_routes.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_transaction_item_state.h"
#include "core/controllers/customer_controller/customer_detail_controller.h"
#include "core/controllers/expense_controllers/expense_routes.h"
#include "core/controllers/note_controllers/note_controller.h"
#include "core/controllers/sale_controllers/sale_open_item_controller.h"
#include "core/controllers/working_day_controllers/start_working_day_controller.h"
#include "core/languages/language.h"
#include "core/services/api_service/api.h"
#include "core/services/load_data_service/i_load_data_service.h"
#include "coupon_vouchers/coupon_voucher_fixture.h"
#include "expenses/expense_fixture.h"
#include "working_period/close_fixture.h"

#include <functional>
#include <memory>

namespace lost_answer_pages {

using namespace period_fixture;

inline int countRows(const BackOffice &bo, const QString &entity, const std::function<bool(const Json &)> &wanted)
{
    int n = 0;
    for (const Json &row : bo.store().collectionRows(entity))
        n += wanted(row) ? 1 : 0;
    return n;
}

inline bool has(const Json &row, const char *key, const Json &value)
{
    const auto it = row.find(key);
    return it != row.end() && *it == value;
}

// A snackbar or a notice (what stays until closed) said this.
inline bool saidExactly(const FakeUi &ui, const QString &message)
{
    for (const QList<FakeUi::Snack> *told : { &ui.snackbars, &ui.notices }) {
        for (const FakeUi::Snack &s : *told) {
            if (s.message == message)
                return true;
        }
    }
    return false;
}

// What the page said, for a failure's message.
inline QByteArray shownOn(const FakeUi &ui)
{
    QStringList out;
    for (const FakeUi::Snack &s : ui.snackbars)
        out << QString::number(int(s.kind)) + u' ' + s.title + QStringLiteral(": ") + s.message;
    for (const FakeUi::Snack &n : ui.notices)
        out << QStringLiteral("notice ") + n.title + QStringLiteral(": ") + n.message;
    return out.join(QStringLiteral(" | ")).toUtf8();
}

inline bool said(const FakeUi &ui, const QString &key)
{
    return saidExactly(ui, translate(key));
}

// The page said the save went through: its own success, or, when a post kept earlier was found, that the earlier
// save went through (which takes the place of the page's own success).
inline bool saidSaved(const FakeUi &ui, const QString &key)
{
    const QString kept = translate(QStringLiteral("kept_post_saved"));
    const QString prefix = kept.left(kept.indexOf(u'@'));
    for (const FakeUi::Snack &s : ui.snackbars) {
        if (s.message == translate(key) || (s.kind == SnackbarKind::Success && s.message.startsWith(prefix)))
            return true;
    }
    return false;
}

// The cashier was told that an earlier save did not reach the server.
inline bool saidKeptNotThere(const FakeUi &ui)
{
    const QString text = translate(QStringLiteral("kept_post_not_there"));
    for (const FakeUi::Snack &s : ui.snackbars) {
        if (s.message.startsWith(text.left(text.indexOf(u'@'))))
            return true;
    }
    return false;
}

// The confirmation that tells the cashier whether a kept save went through cannot be told (a record made alike that
// differs from what was typed), with its actions: keep checking, set aside. Nothing when none was asked.
inline const ConfirmRequest *askedCannotTell(const FakeUi &ui)
{
    const QString text = translate(QStringLiteral("kept_post_cannot_tell_set_aside"));
    const QString head = text.left(text.indexOf(u'@'));
    for (const ConfirmRequest &c : ui.confirms) {
        if (c.message.startsWith(head) && c.actions && c.actions->size() == 2)
            return &c;
    }
    return nullptr;
}

// Presses the action labelled `key` of a confirmation.
inline void pressAction(const ConfirmRequest &asked, const char *key)
{
    for (const DialogAction &a : *asked.actions) {
        if (a.label == translate(QString::fromLatin1(key)))
            a.onPressed();
    }
}

// The end of a check whose read failed (the back office answers 503): what that read answered and what is kept,
// never that the server could not be reached.
inline bool saidCouldNotRead(const FakeUi &ui, const QString &what = QString())
{
    return ui.saidCheckCouldNotRead(QStringLiteral("(503 "), what);
}

// A station of the test back office that keeps times and money as a real server does (to 1/300 s, to the cent),
// its clock at a moment with microseconds, which such a server does not keep. No server says in which zone it reads
// a date-time literal, and one that wants a zone on it refuses it: this one refuses it, so no read here depends on it.
inline std::unique_ptr<Station> realServerStation()
{
    auto station = std::make_unique<Station>();
    station->clock.set(DateTime::local(2026, 1, 15, 9, 30, 0, 123, 457));
    station->bo->setKeepsOwnPrecision(true);
    station->bo->setRefusesDateTimeLiterals(true);
    return station;
}

// Whether a server keeping times at `precision` keeps the millisecond of realServerStation's clock (.123): to the
// millisecond it does, and to 1/300 s as well (37/300 s, written .123); to the whole second it does not.
inline bool keepsItsMillisecond(BackOffice::TimePrecision precision)
{
    return precision != BackOffice::TimePrecision::WholeSeconds;
}

// One page that creates a record: how it is opened and filled in, its save press, how many of its records
// the server holds, and how the page looks after a save that went through.
class Page
{
public:
    explicit Page(Station &s) : station(s) { }
    virtual ~Page() = default;
    virtual QString savePath() const = 0;
    // The read by which the page checks a post whose outcome is not known, and the entities its post writes.
    virtual QString checkPath() const = 0;
    virtual QStringList entities() const = 0;
    // The back office's data the page starts from, set once; open() may run again over it (a restart).
    virtual bool prepare() { return true; }
    virtual bool open() = 0;
    virtual void press() = 0;
    // The cashier's next try after a save that did not go through (a closed dialog is opened again).
    virtual void retry() { press(); }
    // The cashier's next try while the save is not known: a form still open is corrected first.
    virtual void tryAgain() { retry(); }
    // The cashier leaves the page whose save is kept (nothing when the page stays open under the next one).
    virtual void leave() { }
    virtual int records() const = 0;
    virtual bool endedAsSaved() const = 0;

    // Every record of the page's kind on the server, whatever its amount or text: what the page saves is there once.
    virtual int made() const { return records(); }
    // The page edits a record the server holds: it makes none.
    virtual bool isEdit() const { return false; }

    // A new record of the page is kept under the key its form was given when it opened: a form opened afresh (after
    // a restart too) is another record, and the page reads the kept post back and tells it when the form opens.
    virtual bool keyedPerForm() const { return false; }
    // A page opened again after a restart posts its record again as a replacement of the one kept (a shift's count
    // is for the close it was taken for).
    virtual bool repostsAfterRestart() const { return false; }
    // The cashier leaves the form of a kept post and keys a different record in a form opened afresh, then saves it.
    void pressAnotherAfresh()
    {
        openAnotherAfresh();
        keying();
        pressOther();
    }
    // The form left (not saved again) and another opened afresh and filled in; its save.
    virtual void openAnotherAfresh() { }
    virtual void pressOther() { }
    // That other record on the server, and the page after its save.
    virtual int otherRecords() const { return 0; }
    virtual bool endedAsSavedOther() const { return false; }

    // Another station changes the record this page posted, on the server, before the page's check reads it:
    // "amount" or "note" (a customer's name, a note's text). The page then expects what the other station left.
    // False when the record has no such field.
    virtual bool changeElsewhere(const QString &) { return false; }
    // Every record the page's post made, deleted since or not.
    virtual int madeEver() const { return made(); }
    // The kind the page's posts are kept under.
    virtual QString keptKind() const { return QString(); }
    // Another station deletes the record this page posted, through its own page; false when it cannot.
    virtual bool deleteElsewhere() { return false; }
    // The note the server holds on the record this page posted.
    virtual QString noteHeld() const { return QString(); }
    // The texts of the form typed with a blank after them, which the server stores trimmed; false when it has none.
    virtual bool typeWithBlanks() { return false; }
    // The cashier corrects the form of a kept post (another amount, text or name): records() then counts the
    // corrected record. False when the form cannot be corrected (its record is known by what was typed).
    virtual bool correct() { return false; }
    // The same in one field of the kind's field list (its name there); false when the form has no entry for it.
    virtual bool correctField(const QString &) { return false; }
    // The server holds the field corrected as it was typed.
    virtual bool holdsCorrection() const { return true; }
    // The cashier deletes the record this page edits, from its list or page; false when the page deletes nothing.
    virtual bool pressDelete() { return false; }
    // The server holds that record deleted, with the edit this page made on it.
    virtual bool deletedWithEdit() const { return false; }

protected:
    BackOffice &bo() const { return *station.bo; }
    // The newest note holding `text`.
    Json *newestNote(const QString &text) const
    {
        const std::string wanted = text.toStdString();
        return newestRow(QStringLiteral("Note"), [&wanted](const Json &n) { return has(n, "note", wanted); });
    }
    // The newest row of `entity` that `wanted` takes: the one the page's post made.
    Json *newestRow(const QString &entity, const std::function<bool(const Json &)> &wanted) const
    {
        Json *found = nullptr;
        for (Json &row : bo().collection(entity)) {
            if (wanted(row))
                found = &row;
        }
        return found;
    }
    // The cashier keys a form opened afresh: what its opening told has been read and is gone.
    void keying()
    {
        station.settle();
        ui().finishSnackbars();
        m_keyedAt = ui().snackbars.size();
    }
    // Said since the cashier keyed the form opened afresh.
    bool saidSinceKeying(const char *key) const
    {
        const QString text = translate(QString::fromLatin1(key));
        for (qsizetype i = m_keyedAt; i < ui().snackbars.size(); ++i) {
            if (ui().snackbars[i].message == text)
                return true;
        }
        return false;
    }
    FakeUi &ui() const { return station.fakeUi(); }
    // The shift's close page with 120 dollars counted, its confirmations answered yes; nothing when it did not load.
    CloseCashierShiftController *openShiftClose()
    {
        // The close reports are recorded, not printed.
        locator().registerInstance<IReportPrintService>(std::make_shared<close_fixture::RecordingReportPrints>());
        if (!startInPeriod())
            return nullptr;
        auto *page = loaded<CloseCashierShiftController>(10000);
        if (!page)
            return nullptr;
        page->onCurrencyValueChanged(0, QStringLiteral("120"));
        ui().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        return page;
    }
    // The controller of the page, put once the station is up; nothing when it did not finish loading in time.
    template <class Controller> Controller *loaded(int timeoutMs = 5000)
    {
        auto *page = Registry::instance().put<Controller>();
        return waitUntil([page] { return !page->isLoading(); }, timeoutMs) ? page : nullptr;
    }
    // The drawer's page in the open period, loaded.
    CashDrawerController *openDrawer() { return startInPeriod() ? loaded<CashDrawerController>(10000) : nullptr; }
    // The note page of the first category, loaded.
    NoteController *openNotes()
    {
        if (!station.start())
            return nullptr;
        auto *page = Registry::instance().put<NoteController>();
        QCoro::waitFor(page->onInitState(1, QString(), 0));
        return page;
    }
    // The station started with the customer groups read, as the customer's detail page needs them.
    bool startWithCustomerGroups()
    {
        if (!station.start() || !QCoro::waitFor(locator().get<ILoadDataService>().getCustomerGroupList()))
            return false;
        App::authUserName = QStringLiteral("admin");
        return true;
    }
    bool startInPeriod()
    {
        if (!station.start() || !readOpenPeriod(station))
            return false;
        App::authUser = App::currentUser;
        App::authUserName = QStringLiteral("admin");
        App::cashDrawerUser = App::currentUser;
        App::cashDrawerUserName = QStringLiteral("admin");
        App::expenseUser = App::currentUser;
        App::expenseUserName = QStringLiteral("admin");
        return true;
    }

    Station &station;
    qsizetype m_keyedAt = 0;
};

// A page whose save is the close of the shift (openShiftClose), on a Page or a page of another kind of post.
template <class Base> class ShiftClosePage : public Base
{
public:
    using Base::Base;
    bool open() override
    {
        page = this->openShiftClose();
        return page;
    }
    void press() override
    {
        if (page)
            page->onOffShiftPressed();
    }

protected:
    // The close page is gone and said the shift was closed.
    bool closedTheShift() const
    {
        return !Registry::instance().isRegistered<CloseCashierShiftController>()
            && saidSaved(this->ui(), "cashier_shift_was_closed");
    }

    QPointer<CloseCashierShiftController> page;
};

} // namespace lost_answer_pages
