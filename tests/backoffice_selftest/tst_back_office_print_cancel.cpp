// Cancelling printed bills over real HTTP: one bill by its id, and every open printed bill of a table in a shift,
// each un-printed and stamped as a save stamps it.

#include "back_office.h"
#include "fixture_ids.h"

#include "http_client.h"

#include <QNetworkAccessManager>
#include <QTest>

#include <memory>

using namespace http_client;

namespace {

// Each test saves its bills through Sale/Save and keeps the replies as the state before the
// cancel. It then sends the cancel, by table through GetData or by id through
// Sale/CancelPrintBill, and reads the same bills straight from the server's store to compare. The
// bills must be saved before the cancel goes out, because the replies supply both the ids to look
// up and the old stamps.
const char *const kOtherShiftId = "c5000002-0000-4000-8000-000000000002";

} // namespace

// Qt Test runs init() and cleanup() around each data row, so every row has its own server and
// client.
class TstBackOfficePrintCancel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        bo = std::make_unique<BackOffice>();
        QVERIFY(bo->listen() != 0);
        nam = std::make_unique<QNetworkAccessManager>();
    }
    void cleanup()
    {
        // The client goes first, while the server it talks to still exists.
        nam.reset();
        bo.reset();
    }

    // Beside a printed open bill of table 2 in the shift (always cancelled), one other bill; the table's cancel
    // takes it or leaves it as it was.
    void theTablesCancelTakesItsOpenPrintedBillsOfTheShift_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<bool>("printed");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<bool>("cancelled");
        const QString shift = QString::fromLatin1(backoffice::kCashierShiftId);
        const QString other = QString::fromLatin1(kOtherShiftId);
        // This row meets every condition of the cancel, and each later row changes just one of
        // them, so a failing row names the condition that broke.
        QTest::newRow("a second printed bill of the table") << 2 << shift << true << false << false << true;
        QTest::newRow("another table") << 3 << shift << true << false << false << false;
        QTest::newRow("another shift") << 2 << other << true << false << false << false;
        QTest::newRow("a closed bill") << 2 << shift << true << true << false << false;
        QTest::newRow("a deleted bill") << 2 << shift << true << false << true << false;
        QTest::newRow("a bill not printed") << 2 << shift << false << false << false << false;
    }
    void theTablesCancelTakesItsOpenPrintedBillsOfTheShift()
    {
        QFETCH(int, table);
        QFETCH(QString, shift);
        QFETCH(bool, printed);
        QFETCH(bool, closed);
        QFETCH(bool, deleted);
        QFETCH(bool, cancelled);
        // This bill matches in every row, which proves that the cancel ran even where the other
        // bill must stay untouched.
        const Json target = save(bill(2, QString::fromLatin1(backoffice::kCashierShiftId), true, false, false));
        const Json beside = save(bill(table, shift, printed, closed, deleted));

        // The parameter is one string, the shift id in quotes and then the bare table number:
        // '<shift id>',2.
        const Http h = send(*nam, url(QStringLiteral("GetData")), "POST",
            procedure(QStringLiteral("'%1',2").arg(QString::fromLatin1(backoffice::kCashierShiftId))));
        QCOMPARE(h.status, 200);

        const Json after = stored(target);
        JCOMPARE(after["is_print_invoice"], Json(false));
        JCOMPARE(after["status_id"], Json(1));
        // The stamps are compared as text and must be strictly later; an equal stamp fails.
        QVERIFY(str(after["last_modified_date"]) > str(target["last_modified_date"]));
        const Json other = stored(beside);
        if (cancelled) {
            JCOMPARE(other["is_print_invoice"], Json(false));
            JCOMPARE(other["status_id"], Json(1));
            QVERIFY(str(other["last_modified_date"]) > str(beside["last_modified_date"]));
        } else {
            // For the bill not printed, the flag and status already equal what a cancel would
            // leave (false and 1), so only the stamp can show that it was wrongly touched.
            for (const char *field : { "is_print_invoice", "status_id", "last_modified_date" })
                JCOMPARE(other[field], beside[field]);
        }
    }

    // The one bill's cancel does the same to that bill; an unknown bill and an unreadable table are refused.
    void oneBillsCancelAndRefusals()
    {
        const Json printed = save(bill(2, QString::fromLatin1(backoffice::kCashierShiftId), true, false, false));
        const QString id = str(printed["id"]);
        QCOMPARE(send(*nam, url(QStringLiteral("Sale/CancelPrintBill/") + id), "POST").status, 200);
        const Json after = stored(printed);
        JCOMPARE(after["is_print_invoice"], Json(false));
        JCOMPARE(after["status_id"], Json(1));
        QVERIFY(str(after["last_modified_date"]) > str(printed["last_modified_date"]));

        QCOMPARE(
            send(*nam, url(QStringLiteral("Sale/CancelPrintBill/5b000099-0000-4000-8000-000000000099")), "POST").status,
            404);
        // In turn: no table, a table that is not a number, and an empty shift. The last has no %1,
        // so arg() leaves it unchanged.
        for (const QString &parameter : { QStringLiteral("'%1'"), QStringLiteral("'%1',T2"), QStringLiteral("'',2") })
            QCOMPARE(send(*nam, url(QStringLiteral("GetData")), "POST",
                         procedure(parameter.arg(QString::fromLatin1(backoffice::kCashierShiftId))))
                         .status,
                400);
    }

private:
    std::unique_ptr<BackOffice> bo;
    std::unique_ptr<QNetworkAccessManager> nam;
    QString url(const QString &path) const { return bo->baseUrl() + path; }

    static Json bill(int table, const QString &shift, bool printed, bool closed, bool deleted)
    {
        Json b = Json::object();
        b["id"] = "00000000-0000-0000-0000-000000000000";
        b["table_id"] = table;
        b["cashier_shift_id"] = shift.toStdString();
        // A printed bill starts at status 3 and any other at 1, the status the tests expect after
        // a cancel.
        b["status_id"] = printed ? 3 : 1;
        b["is_print_invoice"] = printed;
        b["is_closed"] = closed;
        b["is_deleted"] = deleted;
        b["sale_products"] = Json::array();
        return b;
    }
    Json save(const Json &b)
    {
        const Http h
            = send(*nam, url(QStringLiteral("Sale/Save?is_edit=false")), "POST", QByteArray::fromStdString(b.dump()));
        return h.json();
    }
    // Looks the bill up in the server's own store by the id from the save's reply, without a
    // request; a bill not found gives a null Json.
    Json stored(const Json &saved) const
    {
        return bo->store().findById(QStringLiteral("Sale"), str(saved["id"])).value_or(Json(nullptr));
    }
    static QByteArray procedure(const QString &parameter)
    {
        Json body = Json::object();
        body["procedure_name"] = "sp_cancel_print_bill_by_table";
        body["procedure_parameter"] = parameter.toStdString();
        return QByteArray::fromStdString(body.dump());
    }
};

QTEST_GUILESS_MAIN(TstBackOfficePrintCancel)
#include "tst_back_office_print_cancel.moc"
