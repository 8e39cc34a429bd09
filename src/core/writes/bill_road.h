#pragma once

// Roads that write several bills one after the other: a merge and a move onto an occupied table (the merged-away
// bill, a pause, the target) and a split (bill after bill). What the first posts took off one bill stands on the
// other bills only once the last post is known, so before its first post a road keeps one intent among the
// unsettled posts (unsettled_posts.h): every bill it changes as read, and which of its posts are done. The intent is
// dropped once every post is known saved.
//
// When a later post is refused (the bill closed or changed, the period closed), read back not there, or its reads
// fail, and at the opening after a restart while the intent is still kept, every bill the road already changed is
// put back as read, each through the bill write as a repair of the station's own post. A put-back restores only what
// is still the road's: what the first posts gave back to records other bills share (a voucher's credit, a parked
// line's redeem) is read again with the bill, and another station may have taken it meanwhile. A coupon goes back
// held to what the voucher still has, the rest named (the bill owes it); a redeem whose parked line another bill
// redeemed meanwhile is left out and named. The cashier is told which bills were saved and which were put back, and,
// where a put-back was refused (another station changed that bill since, or the server refused it outright), exactly
// which lines and payments are on no bill. A put-back that cannot be known yet (the server could not be read) keeps
// the intent, and it is put right at the next opening of the table plan or the sale screen, or before the next write
// of one of its bills; one the server refused outright ends it, never blocking those bills for good.

#include "core/models/sale_models/sale_model.h"
#include "core/writes/bill_write.h"
#include "core/writes/unsettled_posts.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace bill_road {

// The roads, as the intent names them.
inline const QString kMerge = QStringLiteral("merge");
inline const QString kMove = QStringLiteral("move");
inline const QString kSplit = QStringLiteral("split");

enum class State {
    Pending, // its post is not known saved: the bill stands as read
    Done, // the road's post of it is known saved
    Back, // put back as read
    Lost, // saved, and its put-back refused: another station changed it since
    Refused, // saved, and its put-back refused outright by the server
};

// A copy of a bill the road holds, with the text its kept intent holds it as, made once when the copy is set: the
// intent is kept again after every step of the road, its copies mostly as they were.
class Copy
{
public:
    Copy() = default;
    Copy(const SaleModel &sale) : m_sale(sale), m_text(bill_write::asKept(sale)) { }
    Copy(std::optional<SaleModel> sale)
        : m_sale(std::move(sale)), m_text(m_sale ? bill_write::asKept(*m_sale) : Json(nullptr))
    {
    }
    // As a kept intent holds it: its text kept as it came (a station before texts kept the copy itself).
    static Copy ofKept(const Json &kept);

    void reset() { *this = Copy(); }
    explicit operator bool() const { return m_sale.has_value(); }
    const SaleModel &operator*() const { return *m_sale; }
    const SaleModel *operator->() const { return &*m_sale; }
    const std::optional<SaleModel> &sale() const { return m_sale; }
    // Its kept text; null when there is no copy.
    const Json &text() const { return m_text; }

private:
    std::optional<SaleModel> m_sale;
    Json m_text;
};

struct Bill
{
    QString name; // the road's own name for it: the split's column, "away", "target"
    QString id; // empty while a bill the road makes has no id
    QString number; // its sale number, as the cashier knows it
    QString table; // its table's name, for a new bill
    // The body that puts it back as read; none for a bill the road makes, which is put back deleted.
    std::optional<QString> restore;
    // A bill the road makes is put back deleted with this status and note.
    int deletedStatus = 0;
    QString deletedNote;
    QString kind; // what its post is kept under among the unsettled posts
    QString key;
    State state = State::Pending;
    Copy posted; // the server's copy after the road's post
    // The copy a read back found (its answer lost) holds more than the road's post: another station saved the bill
    // since. Its put-back never posts over that save; `sent` is what the road's post carried.
    bool elsewhere = false;
    Copy sent;
    bool carried = false; // put back with what another station saved since kept on it
    // Not posted by the road, but what it gave to a bill left as another station saved it stays there: written without
    // it (deleted when that was all it held).
    bool gaveAway = false;
    Copy back; // the server's copy after its put-back
    // The redeem lines its put-back left out: another bill redeemed their parked lines meanwhile.
    QStringList redeemedElsewhere;
};

struct Intent
{
    QString id;
    QString road;
    std::vector<Bill> bills; // in the order of their posts
    bool backing = false; // a put-back has begun: the road is never taken up again

    Bill *find(const QString &name);
    const Bill *find(const QString &name) const;
};

// What became of a road that did not finish as it ran, as the cashier is told it.
struct Ended
{
    QString road;
    bool finished = false; // every post was found saved after all
    bool kept = false; // something is not known yet: the intent stays kept
    QStringList saved; // a finished road's bills
    QStringList putBack;
    QStringList keptTheirs; // put back with another station's later save kept on them
    QStringList gaveAway; // written without what they gave to a bill left as another station saved it
    QStringList notPutBack; // saved, and their put-back refused: changed elsewhere since
    QStringList refused; // saved, and their put-back refused outright by the server
    QStringList later; // changed, and to be put back once the server can be asked
    QStringList onNoBill; // "Fried rice x2", "Cash USD $5.00"
    QStringList onTwoBills;
    QStringList couponsShort; // "#S-000001 CPV1001 $1.00": put back with less coupon, the bill owes it
    QStringList redeemedElsewhere; // "Angkor Beer x6": left out of a put-back, redeemed on another bill
    std::map<QString, SaleModel> copies; // by the road's name of the bill: the server's copy after its put-back

    // Nothing was changed and nothing is kept: there is nothing to tell.
    bool isQuiet() const;
    QString text() const;
};

namespace detail {
struct Running;
}

// A road run by a page. Copies share one intent.
class Road
{
public:
    Road() = default;
    // A new road of `road`, run by `page`; kept once its first bill is added.
    static Road begin(const QString &road, QObject *page);
    // The road this page left kept (`id`) taken up again; invalid when it is no longer kept or its put-back began.
    static Road resume(const QString &id, QObject *page);

    bool isValid() const;
    QString id() const;
    const Intent &intent() const;
    // Adds a bill as read before its post and keeps the intent; a bill it already holds keeps what it held.
    void add(Bill bill);
    bool holds(const QString &name) const;
    bool isDone(const QString &name) const;
    // The post of one of its bills through the bill write: kept as this road's, and done once known saved.
    QCoro::Task<bill_write::Outcome> write(QString name, bill_write::Write w);
    // A bill of the road found saved as it would be posted now (`copy`, the server's, found for the post `body`): done
    // without a post of its own.
    void saved(const QString &name, const SaleModel &copy, const QString &body);
    // A bill of the road saved by a post whose answer was heard (`copy`, the server's answer): what the road's own
    // write notes, for a post made outside it.
    void answered(const QString &name, const SaleModel &copy);
    // Every post is known saved: the intent is dropped.
    void finish();
    // Puts back every bill the road changed (after a later post was refused, read back not there or could not
    // read); the intent is dropped unless a put-back is not known yet.
    QCoro::Task<Ended> putBack(QString title);

private:
    std::shared_ptr<detail::Running> m;
};

// A bill of a road as it was read, from the body that puts it back; none for a bill the road makes.
std::optional<SaleModel> asRead(const Bill &b);
// How the cashier knows a bill of a road: "#S-000001", or a new bill on its table.
QString nameOf(const Bill &b);

// The translation key of a road's title ("merge_bills", "merge_tables", "split_bills").
QString titleKey(const QString &road);

// Every kept intent no page is running, settled at the opening of the table plan or the sale screen: the lines the
// cashier is told.
QCoro::Task<QStringList> settleKept();
// Before a write of the bill kept under `kind` and `key`: a kept intent of another road than `road` that changed
// it, or whose kept post this is, is settled first and told. False when it is still not known (the write waits).
QCoro::Task<bool> settleBefore(QString kind, QString key, QString road, QString title);
// The road a kept post belongs to (empty: none).
QString roadOf(const unsettled::Post &post);
// An intent of this id is kept.
bool isKept(const QString &id);
// The server's copy of a bill carries a stamp that one of this station's roads got for it (its post answered, or its
// put-back): a save refused by that stamp was refused by this station's own road, not by another device.
bool stampedByOwnRoad(const QString &billId, const std::optional<DateTime> &stamp);
// Tells what became of a road under `title`, in a dialog the cashier closes.
void tell(const Ended &ended, const QString &title);
// The page running a road was closed before the road's last post (the station taken to another screen, as when
// another station closed the working day or shift): nothing more is posted, every bill it changed is put back at once
// (in the period it belongs to, not waiting for a page to open again), and what became of it is told on whatever
// screen the station now shows.
QCoro::Task<void> abandon(Road road);

// What the start of a road and its bills now hold, line by line and payment by payment: what is on no bill and what
// is on two (bill_road_lines.cpp).
void countWhatIsLeft(const Intent &intent, Ended &ended);

} // namespace bill_road
