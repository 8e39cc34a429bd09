#pragma once

// Writing one bill to the server, in the one order of steps every road shares:
//
//   1. settle: a post of this bill kept unsettled earlier (its answer lost, its page left, the terminal started
//      again) is read back first. Found, nothing is posted now; not readable, nothing may be posted in its place.
//   2. read fresh: the working day and shift, the bill by its id, the table a new or moved bill goes onto, and
//      whatever else the road must read before it posts. A change elsewhere refuses the post.
//   3. post, kept among the unsettled posts while it is on its way.
//   4. read back when the outcome is not known: a time-out, a dropped connection, a 5xx, or a 2xx whose body is
//      not the record.
//
// Roads that write several bills (split, merge, pay all, print all) call it bill by bill, so that each bill is
// read just before its own post. A road only maps the outcome to what it shows.

#include "core/models/organisation_models/outlet_model.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/table_models/table_model.h"
#include "core/models/working_period_models/cashier_shift_model.h"
#include "core/writes/sale_save_freshness.h"
#include "core/writes/save_check.h"
#include "core/writes/unsettled_posts.h"
#include "core/writes/write_outcome.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The record kinds of the bill posts kept as unsettled (core/writes/unsettled_posts.h), and what names the bill a
// post belongs to: a saved bill by its id, a new bill by a key of its own that follows it whatever table the page
// shows, the next check-in of a table by the table.
namespace sale_posts {
inline const QString kBill = QStringLiteral("sale");
inline const QString kMergeSource = QStringLiteral("sale_merge_source");
inline const QString kCheckIn = QStringLiteral("check_in");
// The table plan's roads that post a listed bill: its receipt or its payment follows only once the post is known.
inline const QString kPrintAll = QStringLiteral("sale_print_all");
inline const QString kPayAll = QStringLiteral("sale_pay_all");
// A bill's print cancelled, and every printed bill of a table cancelled at once.
inline const QString kCancelPrint = QStringLiteral("sale_cancel_print");
inline const QString kCancelPrintTable = QStringLiteral("sale_cancel_print_table");
// The intent of a road that writes several bills one after the other (bill_road.h): every bill it changes as read.
inline const QString kRoad = QStringLiteral("sale_road");

// Every kind above, in the order a page settles them when it opens.
const std::vector<QString> &all();

// A saved bill by its id; a new bill by `newBillKey`, the key the page gave it when it was put on screen.
QString billKey(const QString &billId, const QString &newBillKey = QString());
// A fresh key for a new bill on a page.
QString newBillKey();
QString tableKey(std::optional<int> tableId);
} // namespace sale_posts

namespace bill_write {

// How the bill read by its id must stand for the post to go.
enum class BillState {
    Open, // not closed, not deleted, not saved elsewhere since this station read it
    Edit, // a receipt opened for editing: closed on purpose, only a change or a deletion counts
    Own, // the station's own copy of a post it just made: only the stamp counts, deleted or closed alike
};

// What is read just before the post, in this order. Each road names its reads by one of the constructors below.
struct Reads
{
    bool period = true; // the station's working day with its cashier shift
    std::optional<SaleModel> bill; // read by its id and compared with this copy
    BillState state = BillState::Open;
    std::optional<CashierShiftModel> shift; // the shift the bill is read as opened into
    std::optional<TableModel> table; // the table's open bills: any the page did not see refuses the post
    QStringList seen; // the bills the page showed on that table
    OutletModel outlet;
    // Reads a road needs before the post (a voucher, a parked line, ...), each of which may refuse it.
    std::vector<std::function<QCoro::Task<SaleFreshness>()>> more;

    // Nothing but what the road adds to `more`.
    static Reads none();
    // The working day and shift the bill goes into, and nothing else (a new bill).
    static Reads ofPeriod();
    // A bill on a screen: the period, and the bill by its id as `state` asks.
    static Reads onScreen(SaleModel bill, BillState state = BillState::Open);
    // A bill of a table's list written by a run over the list (pay all, print all): the period before each bill,
    // and the bill as the list showed it, read as opened into this station's shift.
    static Reads listed(SaleModel bill);
    // A new bill onto a table: the period, and the table's open bills, of which the page saw `seen`.
    static Reads ontoTable(TableModel table, QStringList seen, OutletModel outlet);
    // These reads, and the open bills of the table a bill is moved onto, of which the page saw `seen`.
    Reads andOntoTable(TableModel table, QStringList seen, OutletModel outlet) const;
    // Before a repair of the station's own post, `posted` as the server answered it: only a save elsewhere since
    // that post stops it (no period read: a repair only gives back what the server held).
    static Reads afterOwnPost(SaleModel posted);
};

struct Fresh
{
    SaleFreshness verdict;
    SaleModel bill; // the server's copy when the bill was read
    bool isFresh() const { return verdict.isFresh(); }
};

// The reads of step 2 alone, for a road that must look before it starts a write of several posts.
QCoro::Task<Fresh> readFresh(Reads reads);

struct Write
{
    QString title; // what the cashier is told while a post is read back, and its failure
    QString kind; // one of sale_posts
    QString key;
    QString path; // "Sale/Save?is_edit=false", ...
    Reads reads;
    // The body to post, made from the bill the reads handed over (empty when no bill was read); none for a post
    // without a body. A body function that gives nothing refuses the post.
    std::function<std::optional<QString>(const SaleModel &read)> body;
    // What else the check of the kept post, and the steps after it is found on a later page, need.
    Json context = Json::object();
    // The failure the cashier is told when the post is refused or read back not there; empty: the server's message,
    // or, read back not there after no answer of the server, that the save did not reach it.
    QString failure;
    // A road that tells its failures itself (once for a run of several bills) has nothing said when a post is read
    // back not there.
    bool saysNotThere = true;
    // While the server is asked about a post of this bill, the page starts no other post of it.
    std::function<void(bool)> asking;
    // A page that opened tells the cashier about its kept posts first (kept_bill_posts.h); its own repairs do not wait.
    bool waitsForKeptPosts = true;
    // The road of several posts this write belongs to (bill_road.h): its intent is not settled before this write.
    QString road;

    // A write of `kind` under `key` to `path`, told under `title`; it reads the working period and nothing else
    // until its road names its reads.
    static Write of(QString title, QString kind, QString key, QString path);
    // Posts `text` whatever the reads handed over.
    void postsBody(QString text);
};

// What a write ended in, as every record's write ends (write_outcome.h); the bill is `sale`.
using Outcome = writes::Outcome<SaleModel>;

QCoro::Task<Outcome> write(Write w);

// Step 1 alone, for a road that must know what became of a bill's kept post before it decides what to write
// (a split's bill taken off the page): nothing when no post of `kind` and `key` was kept or it was not there (it
// is dropped), else the outcome Earlier (found; its body is what that post sent) or Unknown (the server could not be
// asked, or the kept post could not be read and was set aside; the cashier was told). A road of several posts other
// than `road` that changed the bill, or kept this post, is settled first.
QCoro::Task<std::optional<Outcome>> settleKept(QString kind, QString key, QString title,
    std::function<void(bool)> asking = {}, bool waitsForKeptPosts = true, QString road = QString());

// A bill as a kept post holds it beside its body (the copy read before the post, a road's copies): as text, as the
// body is, so that keeping it neither builds nor copies a tree. fromKept reads it back, or the tree an earlier
// version of the station kept; nothing when it is neither, and JsonError when it is not a bill.
Json asKept(const SaleModel &bill);
std::optional<SaleModel> fromKept(const Json &kept);
// Keeps in a bill post's context the copy of the bill this station read just before posting it: its check compares
// the post's own changes with it.
void keepReadBefore(Json &context, const SaleModel &read);
// That copy, as a bill post's context keeps it; nothing when none was kept or it cannot be read.
std::optional<SaleModel> readBefore(const Json &context);

// The check of a kept post of any of sale_posts' kinds, from the post alone (its body and context: the copy of the
// bill read just before it was posted, the bills the page already knew), so that a post kept before a restart is
// checked the same way.
QCoro::Task<server_read::Answer<SaleModel>> check(unsettled::Post post);
// Whether a kept post of sale_posts' kinds can be read as the post it was (its check has a bill to look for). One that
// cannot is set aside (unsettled::setAside), never checked.
bool readsAsPost(const unsettled::Post &post);

} // namespace bill_write
