#pragma once

// The sale screens' roads a bill is saved by, and the ways the answer of their post is lost: the server kept the
// bill and answered too late, cut its answer or kept it only after the first check, the connection dropped before
// it kept anything, a server error, and the same with the check with the server failing too.

#include "core/app/local_store.h"
#include "core/controllers/sale_merge_bill_controller/sale_merge_steps.h"
#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "core/languages/language.h"
#include "core/services/api_service/api.h"
#include "core/writes/unsettled_posts.h"
#include "sale/changed_elsewhere.h"
#include "sale_split/split_fixture.h"

#include <QMap>
#include <QSet>
#include <algorithm>
#include <chrono>

using namespace split_fixture;
using namespace std::chrono_literals;

namespace lost_answer {

// How the aimed post ends, and whether the server can be asked about it afterwards.
enum class Loss {
    Kept, // committed, the answer comes after the deadline
    KeptThenDropped, // committed, then the connection closed without an answer
    KeptCut, // committed, the answer of success cut halfway
    KeptLate, // committed only after the check's first read said it was not there
    KeptNotRecord, // committed, answered 200 with a body that is not the bill (a proxy's page)
    Dropped, // the connection dropped before anything was kept
    ServerError, // a 500 with the server's message, nothing kept
    KeptUnchecked, // committed, answer lost, and the reads that would check it fail too
    DroppedUnchecked, // nothing kept, and the reads that would check it fail too
};

inline bool isKept(Loss loss)
{
    return loss == Loss::Kept || loss == Loss::KeptThenDropped || loss == Loss::KeptCut || loss == Loss::KeptLate
        || loss == Loss::KeptNotRecord || loss == Loss::KeptUnchecked;
}

// The check finds the post on its own reads: the page goes on as after a success without a second press.
inline bool isFoundAtOnce(Loss loss)
{
    return isKept(loss) && loss != Loss::KeptUnchecked;
}

inline bool isUnchecked(Loss loss)
{
    return loss == Loss::KeptUnchecked || loss == Loss::DroppedUnchecked;
}

// One road a bill is saved by.
struct Road
{
    // One press of the cashier, run to its end.
    std::function<void()> press;
    // The post whose answer is lost.
    std::function<bool(const Json &body)> isAimed = [](const Json &) { return true; };
    // What is wrong with the server and the page after the presses; empty when they are as after a success.
    std::function<QString()> faults;
};

inline int linesOf(const Json &bill, int productId)
{
    int n = 0;
    for (const Json &l : bill.value("sale_products", Json::array())) {
        if (l.value("product_id", Json()) == Json(productId))
            ++n;
    }
    return n;
}

inline bool isTrue(const Json &row, const char *key)
{
    return row.value(key, Json(false)) == Json(true);
}

// Collects the faults a road finds: `check(condition, what)` notes `what` when the condition fails.
struct Faults
{
    QStringList found;
    void check(bool condition, const QString &what)
    {
        if (!condition)
            found << what;
    }
    QString text() const { return found.join(QStringLiteral("; ")); }
};

} // namespace lost_answer

Q_DECLARE_METATYPE(lost_answer::Loss)

namespace lost_answer {

// A station on the sale screen, the roads a bill is saved by, and the faults aimed at their posts.
struct LostAnswerStation
{

    std::unique_ptr<SplitStation> station;
    SaleController *c = nullptr;
    QSet<QString> billsBefore;
    bool armed = false;
    int aimedPosts = 0;
    bool failsNextBillRead = false; // the check's first read of bills fails, and only that read
    QList<Json> keptPosts; // the bodies of the posts the server kept, in order
    ChangeInTheWindow window; // what another station changes on the aimed post's bill before it is read back

    BackOffice &bo() { return *station->bo; }
    FakeUi &ui() { return station->fakeUi(); }

    // The split page over the fixture's open bill, whose sale screen becomes `c`; nothing when it did not open.
    SaleSplitBillController *openSplit()
    {
        if (!station->openSplit())
            return nullptr;
        c = station->sale;
        return station->split;
    }

    void noteBillsBefore()
    {
        for (const Json &s : bo().collection(QStringLiteral("Sale")))
            billsBefore.insert(str(s["id"]));
    }
    // The bills the server holds that it did not hold when the road was set out.
    QList<Json> newBills()
    {
        QList<Json> out;
        for (const Json &s : bo().collection(QStringLiteral("Sale"))) {
            if (!billsBefore.contains(str(s["id"])))
                out << s;
        }
        return out;
    }
    // What the bills the server holds carry of each product (units on lines not voided, of bills not deleted), on
    // one table or all.
    QMap<int, double> unitsOnBills(std::optional<int> tableId = std::nullopt)
    {
        QMap<int, double> units;
        for (const Json &bill : bo().collection(QStringLiteral("Sale"))) {
            if (isTrue(bill, "is_deleted") || (tableId && bill["table_id"] != Json(*tableId)))
                continue;
            for (const Json &l : bill.value("sale_products", Json::array())) {
                if (!isTrue(l, "is_deleted"))
                    units[l["product_id"].get<int>()] += l["quantity"].get<double>();
            }
        }
        return units;
    }
    int printRequests(const QString &action, const QString &saleId = {})
    {
        int n = 0;
        for (const auto &r : bo().requestsTo(QStringLiteral("PrintRequest"))) {
            const Json body = r.json();
            if (str(body["action"]) == action && (saleId.isEmpty() || str(body["sale_id"]) == saleId))
                ++n;
        }
        return n;
    }
    bool onSaleScreen() { return ui().routeStack().contains(sale_routes::saleScreen); }
    bool showed(SnackbarKind kind, const QString &message)
    {
        for (const FakeUi::Snack &s : ui().snackbars) {
            if (s.kind == kind && s.message == message)
                return true;
        }
        return false;
    }
    SaleController *newBillOn(const QString &tableName, const QString &type = kT1Dine)
    {
        return station->openSale(
            uuid::kEmpty, tableName.isEmpty() ? TableModel {} : tableNamed(tableName), saleTypeNamed(type), "2");
    }
    SaleController *savedBill(const QString &id)
    {
        return station->openSale(id, tableNamed(QStringLiteral("T1")), saleTypeNamed(kT1Dine));
    }
    // What a press started has reached the back office (a check-in table's clock loop never rests).
    void settle() { QVERIFY(waitNetworkIdle()); }

    // --- the roads

    Road submitNewBill(bool phone)
    {
        if (phone)
            ui().navigate(sale_routes::tablePlanScreen, {});
        c = newBillOn(QStringLiteral("T4"));
        if (phone)
            ui().navigate(sale_routes::saleOrderItemScreen, {});
        addQueuedLine(c, 101);
        Road road;
        road.press = [this, phone] { run(c->onSubmitPressed(phone)); };
        road.faults = [this, phone] {
            Faults f;
            const QList<Json> made = newBills();
            f.check(made.size() == 1, QStringLiteral("%1 bills made").arg(made.size()));
            if (made.size() == 1)
                f.check(waitUntil(
                            [&] { return printRequests(QStringLiteral("print_to_kitchen"), str(made[0]["id"])) == 1; }),
                    QStringLiteral("no kitchen ticket"));
            f.check(!onSaleScreen(), QStringLiteral("still on the sale screen"));
            f.check(!phone || (c->isClosed() && !ui().routeStack().contains(sale_routes::saleOrderItemScreen)),
                QStringLiteral("the phone screens stay"));
            f.check(waitUntil(
                        [&] { return showed(SnackbarKind::Success, translate(QStringLiteral("sale_was_submited"))); }),
                QStringLiteral("no success"));
            return f.text();
        };
        return road;
    }

    // A held bill: fresh one on screen.
    QString heldAndFresh()
    {
        Faults f;
        const QList<Json> made = newBills();
        f.check(made.size() == 1, QStringLiteral("%1 bills made").arg(made.size()));
        if (made.size() == 1)
            f.check(made[0]["status_id"] == Json(2), QStringLiteral("not held"));
        f.check(waitUntil([&] { return c->sale().get_sale_products().empty() && !c->isSaleSaved(); }),
            QStringLiteral("no fresh bill"));
        f.check(showed(SnackbarKind::Success,
                    translate(QStringLiteral("hold_bill")) + u' ' + translate(QStringLiteral("success")) + u'.'),
            QStringLiteral("no success"));
        return f.text();
    }

    Road holdNewBill(bool fromBack)
    {
        c = newBillOn(QStringLiteral("T4"));
        addQueuedLine(c, 101);
        Road road;
        if (fromBack) {
            road.press = [this] {
                run(c->onNavigationBackPressed());
                QVERIFY(!ui().confirms.isEmpty());
                ui().confirms.last().actions->first().onPressed();
                QVERIFY(waitUntil([this] { return !c->isSaveInFlight(); }, 15000));
                settle();
            };
        } else {
            road.press = [this] { run(c->onHoldBillPressed()); };
        }
        road.faults = [this] { return heldAndFresh(); };
        return road;
    }

    Road newBillPressed()
    {
        c = newBillOn(QStringLiteral("T4"));
        addQueuedLine(c, 101);
        Road road;
        road.press = [this] { run(c->onNewBillPressed()); };
        road.faults = [this] {
            Faults f;
            const QList<Json> made = newBills();
            f.check(made.size() == 1, QStringLiteral("%1 bills made").arg(made.size()));
            f.check(!station->history(QStringLiteral("Submit to New Bill")).is_null(), QStringLiteral("no history"));
            f.check(c->sale().get_sale_products().empty() && !c->isSaleSaved() && onSaleScreen(),
                QStringLiteral("no fresh bill"));
            return f.text();
        };
        return road;
    }

    Road printNewBill()
    {
        c = newBillOn(QStringLiteral("T4"));
        addQueuedLine(c, 101);
        Road road;
        road.press = [this] { run(c->onPrintBillPressed()); };
        road.faults = [this] {
            Faults f;
            const QList<Json> made = newBills();
            f.check(made.size() == 1, QStringLiteral("%1 bills made").arg(made.size()));
            if (made.size() == 1) {
                f.check(made[0]["status_id"] == Json(3), QStringLiteral("not printed"));
                f.check(waitUntil([&] {
                    return printRequests(QStringLiteral("print_request_bill"), str(made[0]["id"])) == 1;
                }),
                    QStringLiteral("no bill printed"));
            }
            f.check(!onSaleScreen(), QStringLiteral("still on the sale screen"));
            return f.text();
        };
        return road;
    }

    Road payNewBillAtTheCounter(bool unrounded = false)
    {
        setSetting(99, QStringLiteral("0"));
        c = newBillOn(QString(), QStringLiteral("Takeaway"));
        addQueuedLine(c, 301);
        // A total past the cent, posted as it is: the server keeps cents of it.
        if (unrounded) {
            c->sale.raw().get_sale_products().back().price = 3.3333;
            c->sale.refresh();
        }
        Road road;
        // The dialog's entries end with its press: every press is made on the dialog opened again.
        road.press = [this] {
            c->payments = std::vector<SalePaymentModel> { cashPayment(c->sale().get_total_amount()) };
            c->paymentBalance = 0.0;
            run(c->onPaymentProcces(QStringLiteral("no_print")));
        };
        road.faults = [this] {
            Faults f;
            const QList<Json> made = newBills();
            f.check(made.size() == 1, QStringLiteral("%1 bills made").arg(made.size()));
            if (made.size() == 1) {
                f.check(isTrue(made[0], "is_closed"), QStringLiteral("not closed"));
                f.check(ownPayments(made[0]) == 1, QStringLiteral("payments taken more than once"));
            }
            // At the counter the page goes on to the next bill at once: the drawer and that next bill show the
            // payment went on as after a success.
            f.check(waitUntil([&] { return printRequests(QStringLiteral("open_cashdrawer")) == 1; }),
                QStringLiteral("no drawer"));
            f.check(waitUntil([&] { return c->sale().get_sale_products().empty() && !c->isSaleSaved(); }),
                QStringLiteral("no next bill"));
            return f.text();
        };
        return road;
    }

    // A saved bill saved again; `check` looks at its stored copy.
    Road savedBillAgain(const QString &action)
    {
        c = savedBill(action == u"submit" ? kHeldBill : kOpenBill);
        const QString id = c->sale().id.value_or(QString());
        Road road;
        if (action == u"submit") {
            addQueuedLine(c, 201);
            road.press = [this] { run(c->onSubmitPressed()); };
        } else if (action == u"pay") {
            road.press = [this] {
                c->payments = std::vector<SalePaymentModel> { cashPayment(c->sale().get_total_amount()) };
                c->paymentBalance = 0.0;
                run(c->onPaymentProcces(QStringLiteral("no_print")));
            };
        } else if (action == u"print") {
            road.press = [this] { run(c->onPrintBillPressed()); };
        } else {
            road.press = [this] { run(c->_onDeleteBillProcess(QStringLiteral("Wrong table"))); };
        }
        road.faults = [this, action, id] {
            Faults f;
            f.check(newBills().isEmpty(), QStringLiteral("a bill made"));
            const Json stored = station->storedBill(id);
            // The server adds what comes with an all-zero id: a second post of it would add it again.
            if (action == u"submit") {
                f.check(linesOf(stored, 201) == 1, QStringLiteral("%1 new lines").arg(linesOf(stored, 201)));
                const int adding = keptPostsAdding(id, "sale_products");
                f.check(adding == 1, QStringLiteral("the new line added %1 times").arg(adding));
                f.check(waitUntil([&] { return printRequests(QStringLiteral("print_to_kitchen"), id) == 1; }),
                    QStringLiteral("%1 kitchen tickets").arg(printRequests(QStringLiteral("print_to_kitchen"), id)));
            }
            if (action == u"pay") {
                f.check(isTrue(stored, "is_closed"), QStringLiteral("not closed"));
                f.check(ownPayments(stored) == 1, QStringLiteral("payments taken more than once"));
                const int adding = keptPostsAdding(id, "sale_payments");
                f.check(adding == 1, QStringLiteral("the payment added %1 times").arg(adding));
                f.check(App::isPaymentDone, QStringLiteral("no payment done"));
                f.check(waitUntil([&] { return printRequests(QStringLiteral("open_cashdrawer")) == 1; }),
                    QStringLiteral("no drawer"));
            }
            if (action == u"print")
                f.check(waitUntil([&] {
                    return printRequests(QStringLiteral("print_request_bill"), str(stored["id"])) == 1;
                }),
                    QStringLiteral("no bill printed"));
            if (action == u"delete")
                f.check(isTrue(stored, "is_deleted"), QStringLiteral("not deleted"));
            f.check(!onSaleScreen(), QStringLiteral("still on the sale screen"));
            return f.text();
        };
        return road;
    }

    // The bill on screen merged into the held bill (moved to T2 first for a merge of tables), then submitted.
    Road merge(bool otherTable)
    {
        c = savedBill(kOpenBill);
        if (otherTable) {
            for (Json &s : bo().collection(QStringLiteral("Sale"))) {
                if (str(s["id"]) == kHeldBill) {
                    s["table_id"] = 2;
                    s["table_name"] = "T2";
                }
            }
        }
        const int moved = linesOf(station->storedBill(kOpenBill), 101);
        const SaleModel target = run(station->service().onLoadSale(std::nullopt, false, kHeldBill));
        const bool merged = run(
            sale_merge::mergeInto(c, target, otherTable ? QStringLiteral("Merge Table") : QStringLiteral("Merge Bill"),
                translate(QStringLiteral("merge_bills")), 1));
        if (!merged || !c->mergeSale())
            qFatal("the merge did not start");
        Road road;
        road.press = [this] { run(c->onSubmitPressed()); };
        road.isAimed = [](const Json &body) { return str(body["id"]) == kOpenBill; };
        road.faults = [this, moved] {
            Faults f;
            const Json source = station->storedBill(kOpenBill);
            f.check(isTrue(source, "is_deleted") && source["status_id"] == Json(6), QStringLiteral("not merged away"));
            const int onTarget = linesOf(station->storedBill(kHeldBill), 101);
            f.check(onTarget == moved, QStringLiteral("%1 of %2 lines moved").arg(onTarget).arg(moved));
            f.check(!c->mergeSale(), QStringLiteral("the merge is still pending"));
            f.check(!onSaleScreen(), QStringLiteral("still on the sale screen"));
            return f.text();
        };
        return road;
    }

    Road split()
    {
        SaleSplitBillController *s = openSplit();
        if (!s)
            qFatal("the split did not open");
        run(s->onNewBillPressed());
        s->_onItemPressed(kOpenBill, 0);
        s->onSaleProductItemMoved(0, 0, 0, 1);
        s->_onItemPressed(kOpenBill, 4);
        s->onSaleProductItemMoved(4, 0, 1, 2);
        Road road;
        road.press = [this] { run(station->split->onSavePressed()); };
        road.isAimed = [](const Json &body) { return uuid::isEmpty(str(body["id"])); };
        road.faults = [this] {
            Faults f;
            // A new bill read back not there: the bills the split saved before it were put back as read.
            const bool putBack = toldPutBack();
            const QList<Json> made = newBills();
            f.check(made.size() == (putBack ? 0 : 1), QStringLiteral("%1 bills made").arg(made.size()));
            int rice = 0;
            for (const Json &bill : bo().collection(QStringLiteral("Sale"))) {
                if (!isTrue(bill, "is_deleted"))
                    rice += linesOf(bill, 101);
            }
            f.check(rice == (putBack ? 1 : 2), QStringLiteral("%1 fried rice lines").arg(rice));
            f.check(ui().routeStack().isEmpty(), QStringLiteral("the split stays"));
            return f.text();
        };
        return road;
    }

    // A road of several posts told the cashier it put bills back as they were.
    bool toldPutBack()
    {
        const QString lead = translate(QStringLiteral("road_put_back")).section(QStringLiteral("@bills"), 0, 0);
        return ui().noticed(lead);
    }

    Road checkIn()
    {
        c = newBillOn(QStringLiteral("VIP 1"));
        addQueuedLine(c, 101);
        Road road;
        road.press = [this] { run(c->onNewBillPressed()); };
        road.isAimed = [](const Json &body) { return !body["check_in_by"].is_null(); };
        road.faults = [this] {
            Faults f;
            const QList<Json> made = newBills();
            QStringList checkedIn;
            for (const Json &bill : made) {
                if (!bill["check_in_by"].is_null() && bill["sale_products"].empty())
                    checkedIn << str(bill["id"]);
            }
            f.check(made.size() == 2, QStringLiteral("%1 bills made").arg(made.size()));
            f.check(checkedIn.size() == 1, QStringLiteral("%1 check-ins").arg(checkedIn.size()));
            if (checkedIn.size() == 1)
                f.check(c->saleId() == checkedIn[0] && c->sale().id == checkedIn[0],
                    QStringLiteral("the check-in is not on screen"));
            return f.text();
        };
        return road;
    }

    Road road(const QString &name)
    {
        if (name == u"submit")
            return submitNewBill(false);
        if (name == u"submit on the phone")
            return submitNewBill(true);
        if (name == u"hold")
            return holdNewBill(false);
        if (name == u"back, then hold")
            return holdNewBill(true);
        if (name == u"new bill")
            return newBillPressed();
        if (name == u"print bill")
            return printNewBill();
        if (name == u"counter mode: pay")
            return payNewBillAtTheCounter();
        if (name == u"counter mode: pay an unrounded total")
            return payNewBillAtTheCounter(true);
        if (name.startsWith(u"saved bill: "))
            return savedBillAgain(name.mid(12));
        if (name == u"merge bill")
            return merge(false);
        if (name == u"merge table")
            return merge(true);
        if (name == u"split, then save the rest")
            return split();
        if (name == u"check-in")
            return checkIn();
        qFatal("no road %s", qPrintable(name));
    }

    // Every post the road aims at loses its answer in the way asked, until disarmed; they are counted all along.
    void arm(const Road &road, Loss loss)
    {
        aimedPosts = 0;
        keptPosts.clear();
        armed = true;
        failsNextBillRead = false;
        QObject::connect(&bo(), &BackOffice::requestReceived, &bo(),
            [this, aimed = road.isAimed, loss](const BackOffice::Request &r) {
                // Another station acts in the window between the aimed post and the read that checks it.
                if (window.open)
                    window.reading(bo(), r, billsBefore);
                // Aimed at the bill reads alone, so that no other read of the screen takes the fault first.
                if (failsNextBillRead && r.method == BackOffice::Method::Get
                    && (r.path == QStringLiteral("Sale") || r.path.startsWith(QStringLiteral("Sale(")))) {
                    failsNextBillRead = false;
                    bo().failNext(r.path, BackOffice::Fault::withStatus(503), BackOffice::Method::Get);
                    return;
                }
                if (r.method != BackOffice::Method::Post || r.path != QStringLiteral("Sale/Save"))
                    return;
                const bool isAimed = aimed(r.json());
                const bool losesAnswer = armed && isAimed;
                aimedPosts += isAimed ? 1 : 0;
                if (losesAnswer && aimedPosts == 1)
                    window.posted(r.json());
                if (!losesAnswer || isKept(loss))
                    keptPosts << r.json();
                if (!losesAnswer)
                    return;
                // The back office takes the fault right after it reports the request.
                BackOffice::Fault fault = BackOffice::Fault::drop();
                if (loss == Loss::KeptThenDropped)
                    fault = BackOffice::Fault::keepThenDrop();
                else if (loss == Loss::KeptCut)
                    fault = BackOffice::Fault::cutBody();
                else if (loss == Loss::KeptLate)
                    fault = BackOffice::Fault::lateCommit();
                else if (loss == Loss::KeptNotRecord)
                    fault = BackOffice::Fault::keepThenStatus(200, QByteArrayLiteral("<html>Bad gateway</html>"));
                else if (isKept(loss))
                    fault = BackOffice::Fault::delay(4000);
                else if (loss == Loss::ServerError)
                    fault = BackOffice::Fault::withStatus(500, QByteArrayLiteral("{\"message\":\"Table.is locked.\"}"));
                bo().failNext(QStringLiteral("Sale/Save"), fault, BackOffice::Method::Post);
                // The read that would check it comes next.
                if (isUnchecked(loss) && aimedPosts == 1)
                    failsNextBillRead = true;
            });
    }
    // The kept posts of this saved bill that carried records new to the server (all-zero ids) of this list.
    int keptPostsAdding(const QString &id, const char *list)
    {
        int n = 0;
        for (const Json &body : keptPosts) {
            if (str(body["id"]) != id)
                continue;
            bool adds = false;
            for (const Json &record : body.value(list, Json::array()))
                adds = adds || uuid::isEmpty(str(record["id"]));
            n += adds ? 1 : 0;
        }
        return n;
    }
    void disarm()
    {
        armed = false;
        failsNextBillRead = false;
        window.open = false;
        bo().clearFaults();
    }

    // One press of the road whose post the server keeps, its answer lost and its check unable to read.
    void pressKeptUnchecked(const Road &road)
    {
        arm(road, Loss::KeptUnchecked);
        road.press();
        disarm();
        settle();
    }

    void start()
    {
        station = std::make_unique<SplitStation>();
        QVERIFY(station->startSale());
        App::isPrintOnLocal = false; // print requests go to the back office, where they can be seen
        App::isPaymentDone = false;
        window = ChangeInTheWindow {};
        // The answers that come late come after this deadline.
        API::setTimeout(1000ms);
        unsettled::setSecondReadDelay(200ms);
        // A server that keeps times to 1/300 s and money to the cent, as a real one does.
        bo().setKeepsOwnPrecision(true);
    }
    void stop()
    {
        API::setTimeout(20s);
        unsettled::setSecondReadDelay(1500ms);
        station.reset();
        c = nullptr;
        App::isPaymentDone = false;
    }
};

} // namespace lost_answer
