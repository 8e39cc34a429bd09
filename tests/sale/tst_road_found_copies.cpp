// A road's post stored with its answer lost, and another station's save of that bill (a payment, a dish, a guest
// count, a delete, a merge into another bill) made through the terminal's own save before the post is read back:
// while the terminal runs, or the terminal down once the post was stored and the plan's opening settling the road.
// The roads: the four kinds of split (lines onto a new bill and onto the held bill, onto two new bills, the held bill
// taken off, the held bill's one line moved onto a new bill), whose later post is then refused, and a merge and a move
// onto an occupied table. The copy the read back found is the road's own only as far as its post went: the put-back
// never undoes, removes or doubles what the other station saved, every line and payment of the starting bills is on
// one live bill at most, and what is on none is named.

#include "core/reads/coupon_voucher_rules.h"
#include "road_pause_fixture.h"

using namespace road_pause;

namespace {

const QString kTheirPayer = QStringLiteral("dara");
const QString kVoucherCode = QStringLiteral("CPV1001");
constexpr double kTheirCash = 5.0;

bool isTheirCash(const Json &p)
{
    return str(p.value("created_by", Json())) == kTheirPayer && !isTrue(p, "is_deleted")
        && qAbs(number(p, "payment_amount") - kTheirCash) < 0.005;
}

} // namespace

class TstRoadFoundCopies : public QObject, public RoadPauseStation
{
    Q_OBJECT

    QMetaObject::Connection m_hook;
    bool m_theyDeletedThePayment = false; // the bill another station deleted held the open bill's cash payment
    QMap<int, double> m_theyTookOff; // units another station voided or deleted on purpose
    Json m_printedLines; // the lines of the bill another station printed, as it printed them

    // The open bill holds a cash payment, booked as a server books it.
    void openBillPaid()
    {
        SalePaymentModel paid = cashPayment(2.0);
        paid.id = kPaymentId;
        paid.sale_id = kOpenBill;
        (*row(bo(), kOpenBill))["sale_payments"] = Json::array({ paid.toJson() });
    }

    // Another station opens the bill as its sale screen reads it, makes its change, and saves it through the
    // terminal's own save body and post.
    void theySave(const QString &id, const QString &theirs)
    {
        OtherStation other;
        SaleModel bill = other.open(id);
        QVERIFY(bill.id.has_value());
        if (theirs == u"a payment") {
            SalePaymentModel p = cashPayment(kTheirCash);
            p.sale_id = id;
            p.created_by = kTheirPayer;
            p.created_date = clock_source::now();
            if (!bill.sale_payments)
                bill.sale_payments.emplace();
            bill.sale_payments->push_back(p);
        } else if (theirs == u"a dish") {
            SaleProductModel l = line(kTheirDish);
            l.sale_id = id;
            l.created_by = kTheirPayer;
            l.created_date = clock_source::now();
            bill.get_sale_products().push_back(l);
        } else if (theirs == u"a guest count") {
            bill.guest_cover = 7;
        } else if (theirs == u"a coupon") {
            // The voucher looked up by its code and applied as the sale screen applies it: it pays what is left.
            const GETResponse r = run(API::GET(App::localApi, coupon_voucher_rules::lookupPath(kVoucherCode)));
            const std::optional<CouponVoucherModel> v = coupon_voucher_rules::voucherOf(r.content);
            QVERIFY(v);
            QVERIFY(!sale_coupon::applyVoucher(bill, *v, coupon_voucher_rules::availableCredit(v, bill)));
        } else if (theirs == u"a print") {
            // Printed for the guests as the sale screen prints it: locked at status 3 with its receipt layout.
            const std::vector<ReceiptModel> receipts = App::getReceiptList();
            bill.status_id = 3;
            bill.is_print_invoice = true;
            if (!receipts.empty())
                bill.pos_invoice = json::dump(receipts.front().toJson());
        } else if (theirs == u"a void") {
            // The first live line voided whole, as the sale screen voids it.
            for (SaleProductModel &l : bill.get_sale_products()) {
                if (l.is_deleted == true)
                    continue;
                l.status_id = l.status_id == 1 ? 3 : 4;
                l.is_deleted = true;
                l.deleted_by = kTheirPayer;
                l.deleted_date = clock_source::now();
                l.deleted_note = QStringLiteral("Wrong dish");
                m_theyTookOff[l.product_id.value_or(0)] += l.quantity;
                break;
            }
        } else if (theirs == u"a delete") {
            for (const SalePaymentModel &p : bill.sale_payments.value_or(std::vector<SalePaymentModel> {}))
                m_theyDeletedThePayment = m_theyDeletedThePayment || p.id == kPaymentId;
            for (const SaleProductModel &l : bill.get_sale_products()) {
                if (l.is_deleted != true)
                    m_theyTookOff[l.product_id.value_or(0)] += l.quantity;
            }
            bill.is_deleted = true;
            bill.status_id = 5;
            bill.deleted_by = kTheirPayer;
        } else if (theirs == u"a merge") {
            // Merged into the takeaway bill as the merge posts it: the bill deleted as merged away, then the takeaway
            // with its lines and payments.
            SaleModel into = other.open(kTakeawayBill);
            for (SaleProductModel &l : sale_merge::linesForTarget(bill, into, other.service()))
                into.get_sale_products().push_back(std::move(l));
            if (!into.sale_payments)
                into.sale_payments.emplace();
            for (SalePaymentModel p : bill.sale_payments.value_or(std::vector<SalePaymentModel> {})) {
                p.sale_id = kTakeawayBill;
                into.sale_payments->push_back(std::move(p));
            }
            QVERIFY(other.save(sale_merge::mergedAwayBill(bill)).has_value());
            QVERIFY(other.save(into).has_value());
            return;
        }
        QVERIFY(other.save(bill).has_value());
        if (theirs == u"a print")
            m_printedLines = linesAsHeld(station->storedBill(id));
    }

    // A bill's lines as the guests' printed bill shows them: each line's product, quantity and whether it is voided.
    static Json linesAsHeld(const Json &bill)
    {
        Json out = Json::array();
        for (const Json &l : bill.value("sale_products", Json::array()))
            out.push_back(Json::array({ l.value("id", Json()), l.value("product_id", Json()),
                l.value("quantity", Json()), isTrue(l, "is_deleted") }));
        return out;
    }

    // The line of a road's dialog that starts as the text of `key` does, up to its place `place`; empty when none.
    QString toldLine(const char *key, const char *place)
    {
        const QString lead = translate(QString::fromLatin1(key)).section(QString::fromLatin1(place), 0, 0);
        for (const FakeUi::Snack &r : ui().notices) {
            for (const QString &l : r.message.split(u'\n')) {
                if (l.startsWith(lead))
                    return l;
            }
        }
        return QString();
    }

    int theirPaymentsOnLiveBills()
    {
        int n = 0;
        for (const Json &bill : bo().collection(QStringLiteral("Sale"))) {
            if (isTrue(bill, "is_deleted"))
                continue;
            for (const Json &p : bill.value("sale_payments", Json::array()))
                n += isTheirCash(p) ? 1 : 0;
        }
        return n;
    }

    // The split set out on the open bill: one fried rice into a new bill, one soft drink into the held bill.
    bool splitOut()
    {
        SaleSplitBillController *s = openSplit();
        if (!s)
            return false;
        run(s->onNewBillPressed());
        s->_onItemPressed(kOpenBill, 0);
        s->onSaleProductItemMoved(0, 0, 0, 1);
        s->_onItemPressed(kOpenBill, 4);
        s->onSaleProductItemMoved(4, 0, 1, 2);
        return true;
    }

    // The road set out on the starting bills, up to its press (nothing when a step of it failed).
    std::function<void()> setOut(const QString &road)
    {
        if (road.startsWith(u"split")) {
            SaleSplitBillController *s = openSplit();
            if (!s)
                return {};
            run(s->onNewBillPressed());
            // The columns: the open bill, the new bill, the held bill.
            s->_onItemPressed(kOpenBill, 0);
            if (road == u"split onto two new bills") {
                // A second new bill takes the second column: the fried rice goes to the first, a drink to the second.
                run(s->onNewBillPressed());
                s->onSaleProductItemMoved(0, 0, 0, 2);
                s->_onItemPressed(kOpenBill, 4);
                s->onSaleProductItemMoved(4, 0, 0, 1);
            } else {
                s->onSaleProductItemMoved(0, 0, 0, 1);
                if (road == u"split") {
                    s->_onItemPressed(kOpenBill, 4);
                    s->onSaleProductItemMoved(4, 0, 1, 2);
                } else if (road == u"split, the held bill taken off") {
                    s->onRemoveBillPressed(kHeldBill);
                } else {
                    s->_onItemPressed(kHeldBill, 0);
                    s->onSaleProductItemMoved(0, 2, 1, 1);
                }
            }
            return [this] { run(station->split->onSavePressed()); };
        }
        return mergeOut(road.startsWith(u"move"));
    }

    QString productName(int productId)
    {
        const ProductModel &p = product(productId);
        return App::textTranslate(p.product_name_en, p.product_name_kh);
    }

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        start();
        Language::setCurrent(QStringLiteral("en"));
    }
    void cleanup()
    {
        if (!m_liveApi.isEmpty())
            App::localApi = std::exchange(m_liveApi, QString());
        disconnect(m_hook);
        m_plan.clear();
        stop();
    }

    void aPutBackNeverUndoesALaterSaveElsewhere_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("aimed"); // the bill whose post's answer is lost
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<bool>("restart"); // the terminal down once the post was stored; the plan's opening settles
        const char *const theirs[]
            = { "a payment", "a dish", "a guest count", "a coupon", "a print", "a void", "a delete", "a merge" };
        const auto rows = [&theirs](const char *road, const char *aimed, const char *prefix) {
            for (const char *what : theirs) {
                QTest::addRow("%s%s bill's post lost, %s elsewhere", prefix, aimed, what)
                    << QString::fromLatin1(road) << QString::fromLatin1(aimed) << QString::fromLatin1(what) << false;
                QTest::addRow("%s%s bill's post lost, %s elsewhere while the terminal is down", prefix, aimed, what)
                    << QString::fromLatin1(road) << QString::fromLatin1(aimed) << QString::fromLatin1(what) << true;
            }
        };
        // Lines onto a new bill and onto the held bill; the new bill's post refused.
        rows("split", "open", "");
        rows("split", "held", "");
        // Onto two new bills; the second new bill's post refused.
        rows("split onto two new bills", "first new", "split onto two new bills, ");
        // The held bill taken off (its line onto the open bill, the bill deleted); the new bill's post refused.
        rows("split, the held bill taken off", "open", "split, the held bill taken off, ");
        // The held bill's one line moved onto a new bill: the held bill carries the new bill's lines instead; its post
        // refused.
        rows("split, the held bill's line moved away", "open", "split, the held bill's line moved away, ");
        // A merge and a move post the merged-away bill, then the target: the target's post is the road's last, so a
        // found copy of it ends the road (nothing is put back). The merged-away bill's post deletes it, and a deleted
        // bill takes no save from another station's sale screen, so its found copy is always the road's own.
        rows("merge", "target", "merge, ");
        rows("move onto an occupied table", "target", "move onto an occupied table, ");
    }
    void aPutBackNeverUndoesALaterSaveElsewhere()
    {
        QFETCH(QString, road);
        QFETCH(QString, aimed);
        QFETCH(QString, theirs);
        QFETCH(bool, restart);
        const bool isSplit = road.startsWith(u"split");
        const bool aimsAtNew = aimed == u"first new";
        const QString aimedId = aimed == u"open" ? kOpenBill : aimsAtNew ? QString() : kHeldBill;
        // The later post the server refuses: a new bill's, or the held bill's; none for a merge or a move.
        const bool refusesHeld = road == u"split, the held bill's line moved away";
        if (road.startsWith(u"move")) {
            Json &held = *row(bo(), kHeldBill);
            held["table_id"] = 2;
            held["table_name"] = "T2";
        }
        openBillPaid();
        bo().loadCardsAndVouchers(0);
        m_theyDeletedThePayment = false;
        m_theyTookOff.clear();
        m_printedLines = Json();
        QMap<int, double> expected = unitsOnBills();
        noteBillsBefore();

        const std::function<void()> press = setOut(road);
        QVERIFY(press);
        ui().finishSnackbars();
        ui().snackbars.clear();
        ui().confirms.clear();
        ui().notices.clear();
        bo().clear();

        // The bill the other station saves: the aimed one, or the new bill the aimed post made.
        const auto theirBill = [this, aimedId] {
            if (!aimedId.isEmpty())
                return aimedId;
            const QList<Json> made = newBills();
            return made.isEmpty() ? QString() : str(made.front()["id"]);
        };
        auto aimedSeen = std::make_shared<bool>(false);
        auto refused = std::make_shared<bool>(false);
        m_hook = connect(&bo(), &BackOffice::requestReceived, this, [=, this](const BackOffice::Request &r) {
            if (r.method != BackOffice::Method::Post || r.path != QStringLiteral("Sale/Save"))
                return;
            const QString id = str(r.json()["id"]);
            if (!*aimedSeen && (aimsAtNew ? uuid::isEmpty(id) : id == aimedId)) {
                *aimedSeen = true;
                if (restart) {
                    // Stored, its answer lost, and the terminal stops: the check cannot read.
                    bo().failNext(
                        QStringLiteral("Sale/Save"), BackOffice::Fault::keepThenDrop(), BackOffice::Method::Post);
                    terminalStops();
                    return;
                }
                // Stored at once; its answer never comes within the station's time-out. Another station saves the
                // bill before the road reads its post back.
                bo().failNext(QStringLiteral("Sale/Save"), BackOffice::Fault::commitThenAnswer(50, 4000),
                    BackOffice::Method::Post);
                QTimer::singleShot(300, this, [this, theirBill, theirs] { theySave(theirBill(), theirs); });
                return;
            }
            if (*aimedSeen && !*refused && isSplit && (refusesHeld ? id == kHeldBill : uuid::isEmpty(id))) {
                // The split's later post: the server will not have it.
                *refused = true;
                refuseNextSave();
            }
        });
        press();
        settle();
        disconnect(m_hook);
        ui().finishSnackbars();
        QVERIFY(*aimedSeen);
        QString theirId = theirBill();
        if (restart) {
            QVERIFY(!unsettled::all(sale_posts::kRoad).empty());
            restartTerminal();
            // While the terminal is down, another station saves the bill.
            theirId = theirBill();
            theySave(theirId, theirs);
            openThePlan();
        } else if (isSplit) {
            QVERIFY2(*refused, qPrintable(dialogs()));
        }
        QVERIFY(!theirId.isEmpty());
        QVERIFY(unsettled::all(sale_posts::kRoad).empty());

        // What the other station saved stands.
        const Json saved = station->storedBill(theirId);
        if (theirs == u"a payment")
            QCOMPARE(theirPaymentsOnLiveBills(), 1);
        if (theirs == u"a dish")
            QCOMPARE(unitsOnBills().value(kTheirDish), expected.value(kTheirDish) + 1);
        if (theirs == u"a guest count")
            QCOMPARE(saved.value("guest_cover", Json(0)).get<int>(), 7);
        if (theirs == u"a delete" || theirs == u"a merge")
            QVERIFY(isTrue(saved, "is_deleted"));
        if (theirs == u"a dish")
            expected[kTheirDish] += 1;
        // What the other station voided or deleted is its save: off every bill, and never the road's loss.
        for (auto it = m_theyTookOff.begin(); it != m_theyTookOff.end(); ++it)
            expected[it.key()] -= it.value();
        // The open bill's payment on exactly one live bill, unless the other station deleted the bill that held it.
        QVERIFY2(billsHolding(kPaymentId) == (m_theyDeletedThePayment ? 0 : 1), qPrintable(dialogs()));
        // The payment the other station deleted with its bill is its own doing, not the road's.
        if (m_theyDeletedThePayment)
            QVERIFY2(
                !toldLine("road_on_no_bill", "@lines").contains(QStringLiteral("Cash USD")), qPrintable(dialogs()));
        voucherAddsUp();

        // Every unit of the starting bills on one live bill at most; what is on none is named with how many, and
        // nothing else is.
        const QMap<int, double> now = unitsOnBills();
        const QString onNoBill = toldLine("road_on_no_bill", "@lines");
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            const double there = now.value(it.key());
            const QString name = productName(it.key()) + QStringLiteral(" \u00d7");
            QVERIFY2(there < it.value() + 1e-6,
                qPrintable(QStringLiteral("%1 on two bills\n").arg(productName(it.key())) + dialogs()));
            if (there < it.value() - 1e-6)
                QVERIFY2(onNoBill.contains(named(it.key(), it.value() - there)),
                    qPrintable(QStringLiteral("%1 on no bill, not named so\n").arg(productName(it.key())) + dialogs()));
            else
                QVERIFY2(!onNoBill.contains(name),
                    qPrintable(QStringLiteral("%1 named on no bill\n").arg(productName(it.key())) + dialogs()));
        }

        const QString theirNumber = u'#' + str(saved.value("sale_number", Json()));
        if (theirs == u"a coupon" && !isTrue(saved, "is_deleted")) {
            // Their coupon stays on their bill, however the road ended.
            QVERIFY2(str(saved.value("coupon_voucher_id", Json())) == kVoucherId
                    && number(saved, "coupon_voucher_amount") > 0.005,
                qPrintable(dialogs()));
        }
        if (theirs == u"a print") {
            // The guests hold the printed bill: it stays printed with the lines it was printed with, and is never said
            // to be put back.
            QVERIFY(isTrue(saved, "is_print_invoice"));
            QVERIFY2(linesAsHeld(saved) == m_printedLines, qPrintable(dialogs()));
            QVERIFY2(!toldLine("road_put_back", "@bills").contains(theirNumber)
                    && !toldLine("road_put_back_with_theirs", "@bills").contains(theirNumber),
                qPrintable(dialogs()));
        }
        if (road == u"split, the held bill taken off" && restart && (theirs == u"a delete" || theirs == u"a merge")) {
            // The held bill's line went with the open bill the other station took; the split never posted the held
            // bill, which then held it too. It gives it up (and, with nothing left, goes as the split meant it to).
            QVERIFY(isTrue(station->storedBill(kHeldBill), "is_deleted"));
            QVERIFY2(told(translate(QStringLiteral("road_gave_to_bill_left")).section(QStringLiteral("@bills"), 0, 0)
                         + QStringLiteral("#S-000002")),
                qPrintable(dialogs()));
        }
        if (isSplit) {
            // A bill left standing, or put back with their save kept, is said so.
            QVERIFY2(told(translate(QStringLiteral("road_not_finished")).section(QStringLiteral("@road"), 1)),
                qPrintable(dialogs()));
        } else {
            // The road's last post found: the merge is done, its merged-away bill stays deleted.
            QVERIFY2(isTrue(station->storedBill(kOpenBill), "is_deleted"), qPrintable(dialogs()));
            QVERIFY2(!toldPutBack(QStringLiteral("S-000001")), qPrintable(dialogs()));
        }
    }

    // The later bill paid elsewhere in the pause, so the road puts back its first bill; the server goes away between
    // the put-back's read and its post, which never leaves. Nothing was saved and it is not the server's no: the intent
    // is kept, the cashier told it is put back later, and the plan's opening after a restart puts it back whole.
    void aPutBackThatNeverLeftKeepsItsIntent_data()
    {
        QTest::addColumn<QString>("roadName");
        for (const char *road : { "merge", "move onto an occupied table", "split" })
            QTest::newRow(road) << QString::fromLatin1(road);
    }
    void aPutBackThatNeverLeftKeepsItsIntent()
    {
        QFETCH(QString, roadName);
        if (roadName.startsWith(u"move")) {
            Json &held = *row(bo(), kHeldBill);
            held["table_id"] = 2;
            held["table_name"] = "T2";
        }
        const QMap<int, double> expected = unitsOnBills();
        const std::function<void()> press = setOut(roadName);
        QVERIFY(press);
        ui().finishSnackbars();
        ui().snackbars.clear();
        ui().confirms.clear();
        ui().notices.clear();
        bo().clear();

        auto firstSeen = std::make_shared<bool>(false);
        auto laterRead = std::make_shared<bool>(false);
        m_hook = connect(&bo(), &BackOffice::requestReceived, this, [=, this](const BackOffice::Request &r) {
            const bool post = r.method == BackOffice::Method::Post && r.path == QStringLiteral("Sale/Save");
            const bool read = r.method == BackOffice::Method::Get && r.path.startsWith(QStringLiteral("Sale"));
            if (post && str(r.json()["id"]) == kOpenBill && !*firstSeen) {
                *firstSeen = true;
                // Another station pays the later bill in the pause.
                Json &later = *row(bo(), kHeldBill);
                later["is_closed"] = true;
                later["status_id"] = 4;
                later["last_modified_date"] = "2031-01-01T10:00:01.000";
                return;
            }
            if (*firstSeen && read && r.target().contains(kHeldBill, Qt::CaseInsensitive))
                *laterRead = true;
            if (*laterRead && read && r.target().contains(kOpenBill, Qt::CaseInsensitive) && m_liveApi.isEmpty()) {
                // The put-back's read is answered; its post finds nobody listening.
                m_liveApi = App::localApi;
                App::localApi = QStringLiteral("http://127.0.0.1:1/api/");
            }
        });
        press();
        settle();
        disconnect(m_hook);
        ui().finishSnackbars();
        QVERIFY(*laterRead);
        QVERIFY(!m_liveApi.isEmpty());
        // Not refused by the server: nothing is named as on no bill, the put-back waits.
        QVERIFY2(told(translate(QStringLiteral("road_put_back_later")).section(QStringLiteral("@bills"), 0, 0)),
            qPrintable(dialogs()));
        QVERIFY2(!told(translate(QStringLiteral("road_put_back_refused")).section(QStringLiteral("@bills"), 0, 0)),
            qPrintable(dialogs()));
        QVERIFY(!unsettled::all(sale_posts::kRoad).empty());
        QVERIFY(!unsettled::find(sale_posts::kBill, kOpenBill.toLower()));

        restartTerminal();
        openThePlan();
        QVERIFY(unsettled::all(sale_posts::kRoad).empty());
        QVERIFY2(toldPutBack(QStringLiteral("S-000001")), qPrintable(dialogs()));
        QCOMPARE(unitsOnBills(), expected);
    }

    // A road's later post refused, so it puts the open bill back; the sale screen still holds the open bill as it was
    // before, and its next save is refused by the stamp the put-back left. That is this station's own road, never
    // "changed on another device"; a save by another station after the put-back still is.
    void aSaveRefusedByTheStationsOwnRoadSaysSo_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("elsewhere"); // another station saved the bill after the put-back
        for (const char *road : { "merge", "split" }) {
            QTest::addRow("%s put back", road) << QString::fromLatin1(road) << false;
            QTest::addRow("%s put back, then saved on another station", road) << QString::fromLatin1(road) << true;
        }
    }
    void aSaveRefusedByTheStationsOwnRoadSaysSo()
    {
        QFETCH(QString, road);
        QFETCH(bool, elsewhere);
        // The open bill as a page that read it before the road holds it.
        const SaleModel shown = run(station->service().onLoadSale(std::nullopt, false, kOpenBill));
        const std::function<void()> press = setOut(road);
        QVERIFY(press);
        ui().finishSnackbars();
        ui().snackbars.clear();
        ui().confirms.clear();
        ui().notices.clear();
        auto refused = std::make_shared<bool>(false);
        m_hook = connect(&bo(), &BackOffice::requestReceived, this, [this, refused](const BackOffice::Request &r) {
            // The held bill's post (the merge's target, the split's second bill): the server will not have it.
            if (!*refused && r.method == BackOffice::Method::Post && r.path == QStringLiteral("Sale/Save")
                && str(r.json()["id"]) == kHeldBill) {
                *refused = true;
                refuseNextSave();
            }
        });
        press();
        settle();
        disconnect(m_hook);
        QVERIFY2(toldPutBack(QStringLiteral("S-000001")), qPrintable(dialogs()));
        if (elsewhere)
            theySave(kOpenBill, QStringLiteral("a guest count"));
        const Json before = station->storedBill(kOpenBill);

        // The open bill on the sale screen as that page showed it: a dish, and submit.
        c = savedBill(kOpenBill);
        QVERIFY(c);
        c->replaceSale(shown);
        addQueuedLine(c, kTheirDish);
        ui().finishSnackbars();
        ui().snackbars.clear();
        run(c->onSubmitPressed());
        settle();
        ui().finishSnackbars();
        QCOMPARE(linesOf(station->storedBill(kOpenBill), kTheirDish), linesOf(before, kTheirDish));
        const bool ownRoad = said(translate(QStringLiteral("this_order_was_changed_by_own_road")));
        const bool otherDevice = said(translate(QStringLiteral("this_order_was_modified_new_lines_kept")))
            || said(translate(QStringLiteral("this_order_was_modified_read_again")));
        QVERIFY2(ownRoad != elsewhere, qPrintable(dialogs()));
        QVERIFY2(otherDevice == elsewhere, qPrintable(dialogs()));
    }

    // A bill's first post that never left: told that the server could not be reached, nothing kept.
    void aPostThatNeverLeftIsNotARefusal()
    {
        c = savedBill(kOpenBill);
        QVERIFY(c);
        addQueuedLine(c, kTheirDish);
        ui().finishSnackbars();
        ui().snackbars.clear();
        bo().clear();
        m_hook = connect(&bo(), &BackOffice::requestReceived, this, [this](const BackOffice::Request &r) {
            if (r.method == BackOffice::Method::Get && r.target().contains(kOpenBill, Qt::CaseInsensitive)
                && m_liveApi.isEmpty()) {
                m_liveApi = App::localApi;
                App::localApi = QStringLiteral("http://127.0.0.1:1/api/");
            }
        });
        run(c->onSubmitPressed());
        disconnect(m_hook);
        App::localApi = std::exchange(m_liveApi, QString());
        settle();
        ui().finishSnackbars();
        QVERIFY2(said(translate(QStringLiteral("server_could_not_be_reached"))), qPrintable(dialogs()));
        QVERIFY(!unsettled::find(sale_posts::kBill, kOpenBill.toLower()));
        QVERIFY(bo().requestsTo(QStringLiteral("Sale/Save")).isEmpty());
    }
};

ORLIX_REGISTER_TEST(TstRoadFoundCopies)
#include "tst_road_found_copies.moc"
