/*
 * Drives controllers of the point of sale against a test back office, one page class for one kind
 * of post, and lets a test compare what the server holds with what the cashier sees.
 * plainPageFor() turns a kind's name into its page. From there prepare(), where a page has one,
 * plants or alters server rows that open() then relies on, open() brings up the controller, and
 * press() sets off the post. Afterwards done() looks the row up in the back office's collections,
 * while endedAsSaved() judges the station's side, for instance by the controller's state or the
 * message shown. The two are kept apart because a lost answer can leave them disagreeing.
 */
#pragma once

// The pages of the plain-post test: the posts that are not kept among the unsettled posts because posting one
// again makes no second record (closing the day or the shift, deleting a drawer movement, a voucher, notes or a
// customer, editing a customer, a receipt's guest count). For each: how its page is opened, its press, whether
// the server holds the post done, and how the page looks after a post that went through.

#include "core/controllers/customer_controller/customer_detail_controller.h"
#include "core/controllers/customer_controller/customer_routes.h"
#include "core/controllers/receipt_controllers/sale_receipt_detail_controller.h"
#include "core/controllers/table_plan_controllers/table_plan_routes.h"
#include "core/controllers/working_day_controllers/close_working_day_controller.h"
#include "lost_answer_page.h"
#include "lost_answer_voucher_pages.h"

namespace lost_answer_pages {

// CustomerPageBase::open() waits for the record with this id to load, so it must match a customer
// the fixture holds.
inline const QString kCustomer = QStringLiteral("c0000001-0000-4000-8000-000000000001");

// Scans the collection and returns the first row whose id equals the given text exactly, case
// included; a row without an id compares as null and does not match. The pointer leads into the
// back office's own rows, not a copy, so use it before anything adds or removes rows.
inline const Json *rowOf(BackOffice &bo, const QString &entity, const QString &id)
{
    for (const Json &row : bo.collection(entity)) {
        if (row.value("id", Json()) == Json(id.toStdString()))
            return &row;
    }
    return nullptr;
}

// A row that is gone and a row flagged is_deleted both count as deleted. An id that was never
// there therefore counts too, so the result means something only if the row existed before the
// press.
inline bool isDeletedRow(BackOffice &bo, const QString &entity, const QString &id)
{
    const Json *row = rowOf(bo, entity, id);
    return !row || has(*row, "is_deleted", true);
}

// Base for posts that cannot be judged by counting new records: a subclass answers done() from the
// state of the row it changes instead.
class PlainPage : public Page
{
public:
    using Page::Page;
    // Zero before and after the post, since nothing new is created; done() carries the evidence.
    int records() const override { return 0; }
    // The server holds the post done.
    virtual bool done() const = 0;
    // Its answer is read as the record, so a 2xx with another body is an outcome not known.
    virtual bool readsItsAnswer() const { return false; }
    // What the cashier is told when the post is read back not there.
    virtual const char *notThereKey() const { return "save_not_reached_server"; }
};

// Success here takes the controller away, so the page is judged by its absence as well as by the
// message.
class CloseDayPage : public PlainPage
{
public:
    using PlainPage::PlainPage;
    QString savePath() const override { return QStringLiteral("WorkingDay/Save"); }
    QString checkPath() const override { return QStringLiteral("Workingday"); }
    QStringList entities() const override { return { QStringLiteral("WorkingDay") }; }
    bool readsItsAnswer() const override { return true; }
    bool open() override
    {
        // Registered before the station starts and the controller is made, so a lookup during
        // either can already find it.
        locator().registerInstance<IReportPrintService>(std::make_shared<close_fixture::RecordingReportPrints>());
        if (!startInPeriod())
            return false;
        // The station's shift is closed before its day: a shift still open refuses the day's close.
        if (const Json *shift = rowOf(bo(), QStringLiteral("CashierShift"), close_fixture::kShift))
            (*const_cast<Json *>(shift))["is_closed"] = true;
        // Set before press(), so that a confirmation raised by the close is answered yes at once.
        ui().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        page = loaded<CloseWorkingDayController>(10000);
        return page;
    }
    void press() override
    {
        if (page)
            page->onCloseWorkingDayPressed();
    }
    bool done() const override
    {
        // Reads the server's row rather than the controller, which may be gone by now. A missing
        // day counts as not closed.
        const Json *day = rowOf(bo(), QStringLiteral("WorkingDay"), close_fixture::kDay);
        return day && has(*day, "is_closed", true);
    }
    bool endedAsSaved() const override
    {
        return !Registry::instance().isRegistered<CloseWorkingDayController>()
            && saidSaved(ui(), "working_day_was_closed");
    }

private:
    // A QPointer turns null when its controller is destroyed, as a successful close may cause;
    // press() then does nothing instead of reaching a dead object.
    QPointer<CloseWorkingDayController> page;
};

// Passes PlainPage to the template as its base, so the shared shift-closing behaviour and the
// plain-post overrides end up in one class. open() and press() are not defined here and are
// inherited.
class CloseShiftPage : public ShiftClosePage<PlainPage>
{
public:
    using ShiftClosePage::ShiftClosePage;
    QString savePath() const override { return QStringLiteral("CashierShift/Save"); }
    QString checkPath() const override { return QStringLiteral("CashierShift"); }
    QStringList entities() const override { return { QStringLiteral("CashierShift") }; }
    bool readsItsAnswer() const override { return true; }
    // The count the close stored before it is kept and not sent again: nothing else was saved.
    const char *notThereKey() const override { return "cashier_shift_not_closed_count_stored"; }
    bool done() const override
    {
        const Json *shift = rowOf(bo(), QStringLiteral("CashierShift"), close_fixture::kShift);
        return shift && has(*shift, "is_closed", true);
    }
    bool endedAsSaved() const override { return closedTheShift(); }
};

// A cash-in of 7.25 made earlier in the shift is deleted.
class DeleteMovementPage : public PlainPage
{
public:
    using PlainPage::PlainPage;
    // Shared by prepare(), which plants the row, listed(), which finds it in the drawer, and
    // done(), which looks for its deletion.
    static inline const QString kMovement = QStringLiteral("ca000079-0000-4000-8000-000000000079");
    QString savePath() const override { return QStringLiteral("CashDrawerAmount/delete"); }
    QString checkPath() const override { return QStringLiteral("GetData"); }
    QStringList entities() const override { return { QStringLiteral("CashDrawerAmount") }; }
    bool prepare() override
    {
        Json &rows = bo().collection(QStringLiteral("CashDrawerAmount"));
        // A copy of an existing movement serves as the pattern, so fields not overwritten below
        // keep plausible values. The collection must already hold a row, as at(0) throws on an
        // empty one. Being a copy, it is not disturbed when push_back moves the array's storage.
        Json row = rows.at(0);
        row["id"] = kMovement.toStdString();
        // Ties the movement to the fixture's shift.
        row["cashier_shift_id"] = close_fixture::kShift.toStdString();
        row["transaction_type_name"] = "Cash In";
        row["amount"] = 7.25;
        row["base_currency_amount"] = 7.25;
        row["created_date"] = "2026-01-15T09:00:00.000";
        rows.push_back(row);
        return true;
    }
    bool open() override
    {
        drawer = openDrawer();
        ui().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        // The drawer is tested first because listed() dereferences it. Requiring the movement to
        // be listed now gives its later absence in endedAsSaved() a meaning.
        return drawer && listed();
    }
    void press() override
    {
        // As the confirmation's "yes" does when no reason is asked for.
        if (const std::optional<CashDrawerAmountInfoModel> row = listed())
            drawer->_onApiDelete(*row, QString());
    }
    bool done() const override { return isDeletedRow(bo(), QStringLiteral("CashDrawerAmount"), kMovement); }
    bool endedAsSaved() const override { return drawer && !listed() && saidSaved(ui(), "delete_success_description"); }

private:
    // Searches what the drawer shows, not the server's rows. Ids are compared without regard to
    // case, and a row without an id is treated as having an empty one, which cannot match. The
    // result is a copy, so it outlives a reload of the drawer's list.
    std::optional<CashDrawerAmountInfoModel> listed() const
    {
        for (const CashDrawerAmountInfoModel &row : drawer->cashDrawerAmountInfos()) {
            if (row.id.value_or(QString()).compare(kMovement, Qt::CaseInsensitive) == 0)
                return row;
        }
        return std::nullopt;
    }

    QPointer<CashDrawerController> drawer;
};

// Deletes a voucher that prepare() puts straight into the server's rows, from the page that edits
// it.
class DeleteVoucherPage : public PlainPage
{
public:
    using PlainPage::PlainPage;
    // The voucher's id is part of the path, so a fault or a count set on this path concerns this
    // voucher's deletion alone.
    QString savePath() const override { return QStringLiteral("CouponVoucher/delete/") + kVoucher; }
    QString checkPath() const override { return QStringLiteral("CouponVoucher"); }
    QStringList entities() const override { return { QStringLiteral("CouponVoucher") }; }
    bool prepare() override
    {
        bo().collection(QStringLiteral("CouponVoucher"))
            .push_back(coupon_voucher_fixture::voucherRow(kVoucher, QStringLiteral("LA1"), 0));
        return true;
    }
    bool open() override
    {
        if (!coupon_voucher_fixture::startStation(station) || !coupon_voucher_fixture::startController(station))
            return false;
        // The text and the id are the ones prepare() gave the row; change them in both places
        // together.
        page = Registry::instance().put<CouponVoucherAddEditTransactionController>(QStringLiteral("LA1"), kVoucher);
        ui().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        // The controller must finish loading before the station is settled; if the wait runs out,
        // open() fails and settle() is not called.
        return waitUntil([this] { return !page->isLoading(); }, 8000) && station.settle();
    }
    void press() override
    {
        if (page)
            page->onDeleteCouponPressed();
    }
    bool done() const override { return isDeletedRow(bo(), QStringLiteral("CouponVoucher"), kVoucher); }
    // Unlike the day's close, the page has to be still alive here, with its changed mark set,
    // besides the message.
    bool endedAsSaved() const override
    {
        return page && page->isChanged() && saidSaved(ui(), "coupon_number_was_deleted");
    }

private:
    QPointer<CouponVoucherAddEditTransactionController> page;
};

// A note typed and saved earlier at this station is chosen and deleted.
class DeleteNotePage : public PlainPage
{
public:
    using PlainPage::PlainPage;
    // The same id goes into the planted row, picks the note in open() and is looked up by done().
    static inline const QString kNote = QStringLiteral("0e000079-0000-4000-8000-000000000079");
    QString savePath() const override { return QStringLiteral("note/delete"); }
    QString checkPath() const override { return QStringLiteral("Note"); }
    QStringList entities() const override { return { QStringLiteral("Note") }; }
    bool prepare() override
    {
        Json note = Json::object();
        note["id"] = kNote.toStdString();
        note["note_id"] = 0;
        note["category_note_id"] = 1;
        note["note"] = "Leave at the door";
        note["product_id"] = 0;
        note["is_predefine_note"] = false;
        note["status"] = true;
        note["created_date"] = "2026-01-15T09:00:00.000";
        bo().collection(QStringLiteral("Note")).push_back(note);
        return true;
    }
    bool open() override
    {
        page = openNotes();
        if (!page)
            return false;
        ui().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        for (const NoteModel &n : page->notes()) {
            if (n.id == kNote)
                page->onNotePressed(n);
        }
        // Exactly one selection is required: none means the planted note was not listed, and more
        // would make the press delete other notes too.
        return page->selectedNotes().size() == 1;
    }
    void press() override
    {
        if (page)
            page->onDeleteNotePressed();
    }
    // Stricter than isDeletedRow(): the row must have left the collection, so one that is merely
    // flagged as deleted does not count.
    bool done() const override { return rowOf(bo(), QStringLiteral("Note"), kNote) == nullptr; }
    bool endedAsSaved() const override
    {
        const bool listed
            = std::any_of(page->notes().begin(), page->notes().end(), [](const NoteModel &n) { return n.id == kNote; });
        // Either wording is accepted: the translated words for "delete" and "success" joined by a
        // space, or the single message delete_success.
        return page && !listed
            && (saidExactly(ui(), translate(QStringLiteral("delete")) + u' ' + translate(QStringLiteral("success")))
                || saidSaved(ui(), QStringLiteral("delete_success")));
    }

private:
    QPointer<NoteController> page;
};

// The fixture's first customer, opened on its detail page.
class CustomerPageBase : public PlainPage
{
public:
    using PlainPage::PlainPage;
    CustomerDetailController *controller() const { return page; }
    // Gives customer(c0000001-0000-4000-8000-000000000001), which names one record by its key
    // instead of the whole collection.
    QString checkPath() const override { return QStringLiteral("customer(") + kCustomer + u')'; }
    QStringList entities() const override { return { QStringLiteral("Customer") }; }
    bool open() override
    {
        if (!startWithCustomerGroups())
            return false;
        QVariantMap args;
        args.insert(customer_routes::argCustomerId, kCustomer);
        args.insert(customer_routes::argNextRoute, QString());
        page = Registry::instance().put<CustomerDetailController>(args);
        // Both conditions are needed: the loading flag alone could be down before the customer has
        // arrived, and the customer could be set while other loading goes on.
        return waitUntil([this] { return page->currentCustomer().has_value() && !page->isLoading(); });
    }

protected:
    QPointer<CustomerDetailController> page;
};

// Shares the opened detail page with EditCustomerPage and differs in the post it makes from there.
class DeleteCustomerPage : public CustomerPageBase
{
public:
    using CustomerPageBase::CustomerPageBase;
    QString savePath() const override { return QStringLiteral("customer/delete/") + kCustomer; }
    void press() override
    {
        // Goes straight to the controller's delete step, which is why no confirmation answer is
        // set for this page.
        if (page)
            page->_onDeleteProcess(QString());
    }
    bool done() const override { return isDeletedRow(bo(), QStringLiteral("Customer"), kCustomer); }
    bool endedAsSaved() const override { return saidSaved(ui(), "delete_customer_success"); }
};

// The customer's phone is changed on its edit form.
class EditCustomerPage : public CustomerPageBase
{
public:
    using CustomerPageBase::CustomerPageBase;
    static inline const QString kPhone = QStringLiteral("097 555 0179");
    QString savePath() const override { return QStringLiteral("customer/Save"); }
    bool readsItsAnswer() const override { return true; }
    bool open() override
    {
        if (!CustomerPageBase::open())
            return false;
        // Waits for the edit form to be filled before typing, as a load finishing later could
        // overwrite the new phone. The return below confirms that the form took it.
        QCoro::waitFor(page->_onLoadEditCustomer());
        page->onPhone1ValueChanged(kPhone);
        return page->editCustomer().phone_1 == kPhone;
    }
    void press() override
    {
        if (page)
            page->onSaveCustomerPressed();
    }
    // Compares the server's row with the typed phone, so a customer that is missing or still has
    // the old number is not done.
    bool done() const override
    {
        const Json *row = rowOf(bo(), QStringLiteral("Customer"), kCustomer);
        return row && has(*row, "phone_1", kPhone.toStdString());
    }
    // The detail page itself must show the new phone, not just the form that was edited, and the
    // save message must have appeared.
    bool endedAsSaved() const override
    {
        return page && page->currentCustomer() && page->currentCustomer()->phone_1 == kPhone
            && saidSaved(ui(), "save_success");
    }
    // The cashier deletes the customer from its page.
    bool pressDelete() override
    {
        if (!page)
            return false;
        page->_onDeleteProcess(QString());
        return true;
    }
    // Asks that the deletion did not lose the edit. A row that has vanished passes the first test
    // but fails done(), so the row must still be there, flagged as deleted and holding the new
    // phone.
    bool deletedWithEdit() const override
    {
        return isDeletedRow(bo(), QStringLiteral("Customer"), kCustomer) && done();
    }
};

// The guest count of the fixture's closed bill, 2, becomes 5 on the receipt's detail.
class GuestCoverPage : public PlainPage
{
public:
    using PlainPage::PlainPage;
    QString savePath() const override
    {
        // The trailing 5 is the new guest count; it must agree with the key typed in press() and
        // the values tested in done() and endedAsSaved().
        return QStringLiteral("Sale/UpdateGuestCover/") + QString::fromLatin1(backoffice::kClosedBillId)
            + QStringLiteral("/5");
    }
    QString checkPath() const override
    {
        return QStringLiteral("Sale(") + QString::fromLatin1(backoffice::kClosedBillId) + u')';
    }
    QStringList entities() const override { return { QStringLiteral("Sale") }; }
    bool prepare() override
    {
        // Comes before the loop, which can only change sales already in the collection. If the
        // closed bill is not among them this still returns true, and open() then fails for want of
        // it.
        bo().loadOpenBills();
        for (Json &sale : bo().collection(QStringLiteral("Sale"))) {
            if (sale.value("id", Json()) == Json(backoffice::kClosedBillId))
                sale["guest_cover"] = 2;
        }
        return true;
    }
    bool open() override
    {
        if (!station.start())
            return false;
        page = Registry::instance().put<SaleReceiptDetailController>();
        const Json *bill = rowOf(bo(), QStringLiteral("Sale"), QString::fromLatin1(backoffice::kClosedBillId));
        if (!bill)
            return false;
        // The controller is given a model built from the server's row as prepare() left it, and
        // its start is awaited. Seeing 2 guests here ensures that a later 5 comes from the press.
        QCoro::waitFor(page->onInitState(SaleModel::fromJson(*bill)));
        return page->sale().guest_cover == 2;
    }
    void press() override
    {
        if (!page)
            return;
        page->onGuestCoverPressed();
        // Clears the entry before typing; without this the 5 could be added behind the existing 2
        // instead of replacing it.
        page->onGuestCoverClearPressed();
        page->onGuestCoverKeyPressed(QStringLiteral("5"));
        page->onGuestCoverAcceptPressed();
    }
    bool done() const override
    {
        const Json *bill = rowOf(bo(), QStringLiteral("Sale"), QString::fromLatin1(backoffice::kClosedBillId));
        return bill && has(*bill, "guest_cover", 5);
    }
    // Looks for a "Change Guest Cover" history entry on the server instead of a message, together
    // with the new count on the page.
    bool endedAsSaved() const override
    {
        return page && page->sale().guest_cover == 5
            && !histories(bo(), QStringLiteral("Change Guest Cover")).isEmpty();
    }

private:
    QPointer<SaleReceiptDetailController> page;
};

// Kinds are matched exactly, case and spaces included. An unknown one gives nullptr, so a caller
// has to check the result, and a new page class needs its own branch here to be reachable by name.
inline std::unique_ptr<PlainPage> plainPageFor(const QString &kind, Station &s)
{
    if (kind == u"close working day")
        return std::make_unique<CloseDayPage>(s);
    if (kind == u"close cashier shift")
        return std::make_unique<CloseShiftPage>(s);
    if (kind == u"delete a cash in")
        return std::make_unique<DeleteMovementPage>(s);
    if (kind == u"delete a voucher")
        return std::make_unique<DeleteVoucherPage>(s);
    if (kind == u"delete a note")
        return std::make_unique<DeleteNotePage>(s);
    if (kind == u"delete a customer")
        return std::make_unique<DeleteCustomerPage>(s);
    if (kind == u"edit a customer")
        return std::make_unique<EditCustomerPage>(s);
    if (kind == u"guest cover")
        return std::make_unique<GuestCoverPage>(s);
    return nullptr;
}

} // namespace lost_answer_pages
