// The report detail against the back office: how an opener points it at a working day or one of its
// shifts, what the summary reads and asks the server for, and the failures that end with an empty
// summary.

#include "core/app/setup_locator.h"
#include "core/controllers/report_controllers/report_detail_controller.h"
#include "core/controllers/report_controllers/report_detail_opening.h"
#include "home/home_fixture.h"

using namespace home_fixture;

namespace {

const QString kDay = QString::fromLatin1(backoffice::kWorkingDayId);
const QString kShift = QString::fromLatin1(backoffice::kCashierShiftId);

QStringList titles(const std::vector<TransactionModel> &rows)
{
    QStringList out;
    for (const TransactionModel &r : rows)
        out << r.title.value_or(QString());
    return out;
}

} // namespace

class TstReportDetailController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        station = std::make_unique<Station>();
        QVERIFY(station->start());
    }
    void cleanup() { station.reset(); }

    void aDayThenOneOfItsShifts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Khmer") << "kh";
    }
    void aDayThenOneOfItsShifts()
    {
        QFETCH(QString, language);
        App::currentLanguage = language;

        ReportDetailController *c = report_detail::open(kDay, QStringLiteral("WD-000001"));
        QVERIFY(c);
        QCOMPARE(Registry::instance().find<ReportDetailController>(), c);
        // Pointed before the screen opens, with the summary on its way.
        QCOMPARE(station->fakeUi().routeStack(), QStringList { report_detail::route });
        QCOMPARE(c->workingDayId(), std::optional<QString>(kDay));
        QCOMPARE(c->reportWorkingDayId(), std::optional<QString>(kDay));
        QCOMPARE(c->reportNumber(), std::optional<QString>(QStringLiteral("WD-000001")));
        QVERIFY(!c->cashierShiftId() && !c->reportCashierShiftId());
        QCOMPARE(c->tabIndex(), 0);
        QVERIFY(c->isLoading());
        QVERIFY(QTest::qWaitFor([c] { return c->isSummaryLoaded(); }, 10000));
        QVERIFY(!c->isLoading());

        const auto read = station->bo->lastRequest(QStringLiteral("Workingday"));
        QVERIFY(read);
        QCOMPARE(read->query, QStringLiteral("$expand=cashier_shifts&$filter=id eq ") + kDay);
        const auto summary = station->bo->lastRequest(QStringLiteral("GetData"));
        QVERIFY(summary);
        QCOMPARE(text(summary->json(), "procedure_name"), QStringLiteral("sp_get_close_working_day_summary"));
        QCOMPARE(text(summary->json(), "procedure_parameter"),
            QStringLiteral("'") + kDay + QStringLiteral("','json','") + language + QStringLiteral("'"));
        QCOMPARE(c->workingDay()->id, std::optional<QString>(kDay));
        QVERIFY(!c->cashierShift());
        // The rows as the server gave them.
        QCOMPARE(titles(c->summaryList()).mid(0, 3), (QStringList { "Total Bills", "Sub Total", "VAT" }));
        QCOMPARE(int(c->summaryList().size()), 11);

        // The day's shift tab re-points the same controller at one shift; it starts over on tab 0.
        c->tabIndex = 2;
        c->isSaleProductLoaded = true;
        station->bo->clear();
        ReportDetailController *again = report_detail::open(kDay, QStringLiteral("CS-000001"), kShift);
        QCOMPARE(again, c);
        QCOMPARE(c->workingDayId(), std::optional<QString>(kDay));
        QCOMPARE(c->reportWorkingDayId(), std::optional<QString>(kDay));
        QCOMPARE(c->cashierShiftId(), std::optional<QString>(kShift));
        QCOMPARE(c->reportCashierShiftId(), std::optional<QString>(kShift));
        QCOMPARE(c->reportNumber(), std::optional<QString>(QStringLiteral("CS-000001")));
        QCOMPARE(c->tabIndex(), 0);
        QVERIFY(!c->isSummaryLoaded() && !c->isSaleProductLoaded());
        QVERIFY(QTest::qWaitFor([c] { return c->isSummaryLoaded(); }, 10000));
        QVERIFY(!c->isSaleProductLoaded());
        QVERIFY(!c->isLoading());

        QVERIFY(!station->bo->lastRequest(QStringLiteral("Workingday")));
        const auto shiftRead = station->bo->lastRequest(QStringLiteral("CashierShift"));
        QVERIFY(shiftRead);
        QCOMPARE(shiftRead->query, QStringLiteral("$filter=id eq ") + kShift);
        const auto shiftSummary = station->bo->lastRequest(QStringLiteral("GetData"));
        QCOMPARE(text(shiftSummary->json(), "procedure_name"), QStringLiteral("sp_get_close_cashier_shift_summary"));
        QCOMPARE(text(shiftSummary->json(), "procedure_parameter"),
            QStringLiteral("'") + kShift + QStringLiteral("','json','") + language + QStringLiteral("'"));
        QCOMPARE(c->cashierShift()->id, std::optional<QString>(kShift));
        // The day the shift belongs to stays.
        QCOMPARE(c->workingDay()->id, std::optional<QString>(kDay));
    }

    void aShiftReportOnANewControllerReadsNoDay()
    {
        ReportDetailController *c = report_detail::open(kDay, QStringLiteral("CS-000001"), kShift);
        QVERIFY(QTest::qWaitFor([c] { return c->isSummaryLoaded(); }, 10000));
        QVERIFY(!c->workingDay());
        QVERIFY(c->cashierShift());
        QVERIFY(!station->bo->lastRequest(QStringLiteral("Workingday")));
    }

    void failuresEndWithAnEmptySummary_data()
    {
        QTest::addColumn<bool>("shiftReport");
        QTest::addColumn<QString>("failing"); // "procedure", "not a list", "empty" or "read"
        for (const bool shift : { false, true }) {
            const char *kind = shift ? "shift" : "day";
            QTest::addRow("%s, procedure fails", kind) << shift << "procedure";
            QTest::addRow("%s, reply not a list", kind) << shift << "not a list";
            QTest::addRow("%s, empty reply", kind) << shift << "empty";
            QTest::addRow("%s, record read fails", kind) << shift << "read";
        }
    }
    void failuresEndWithAnEmptySummary()
    {
        QFETCH(bool, shiftReport);
        QFETCH(QString, failing);
        const QString procedure = shiftReport ? QStringLiteral("sp_get_close_cashier_shift_summary")
                                              : QStringLiteral("sp_get_close_working_day_summary");
        if (failing == QStringLiteral("procedure"))
            station->bo->removeProcedure(procedure);
        else if (failing == QStringLiteral("not a list"))
            station->bo->setProcedure(procedure, Json { { "rows", 3 } });
        else if (failing == QStringLiteral("empty"))
            station->bo->setProcedure(procedure, Json::array());
        else
            station->bo->setFault(shiftReport ? QStringLiteral("CashierShift") : QStringLiteral("Workingday"),
                BackOffice::Fault::withStatus(500));

        ReportDetailController *c = report_detail::open(
            kDay, QStringLiteral("N"), shiftReport ? std::optional<QString>(kShift) : std::nullopt);
        QVERIFY(QTest::qWaitFor([c] { return c->isSummaryLoaded(); }, 10000));
        QVERIFY(!c->isLoading());
        // The summary is asked for even when the record could not be read.
        QVERIFY(station->bo->lastRequest(QStringLiteral("GetData")));
        if (failing == QStringLiteral("read")) {
            QVERIFY(!c->workingDay() && !c->cashierShift());
            QCOMPARE(int(c->summaryList().size()), 11);
            QCOMPARE(station->fakeUi().snackbars.size(), 0);
            return;
        }
        QVERIFY(c->summaryList().empty());
        // Only the failed call shows an error.
        QCOMPARE(station->fakeUi().count(SnackbarKind::Error), failing == QStringLiteral("procedure") ? 1 : 0);
    }

    void rePointingDropsTheRecordOfTheOldDay()
    {
        ReportDetailController *c = report_detail::open(kDay, QStringLiteral("WD-000001"));
        QVERIFY(QTest::qWaitFor([c] { return c->isSummaryLoaded(); }, 10000));
        QVERIFY(c->workingDay());

        // Another day whose record cannot be read: nothing of the first day is left to show or print.
        const QString other = QStringLiteral("da000002-0000-4000-8000-000000000002");
        station->bo->setFault(QStringLiteral("Workingday"), BackOffice::Fault::withStatus(500));
        report_detail::open(other, QStringLiteral("WD-000002"));
        QVERIFY(!c->workingDay());
        QVERIFY(QTest::qWaitFor([c] { return c->isSummaryLoaded(); }, 10000));
        QVERIFY(!c->workingDay());
        QCOMPARE(c->workingDayId(), std::optional<QString>(other));
    }

    void anIdThatIsNotAnIdIsNotRead()
    {
        const QString injected = QStringLiteral("1 or 1 eq 1");
        station->bo->clear();
        ReportDetailController *c = report_detail::open(injected, QStringLiteral("WD"));
        QVERIFY(QTest::qWaitFor([c] { return c->isSummaryLoaded(); }, 10000));
        QVERIFY(!station->bo->lastRequest(QStringLiteral("Workingday")));
        // Inside quotes it is only text.
        const auto summary = station->bo->lastRequest(QStringLiteral("GetData"));
        QCOMPARE(text(summary->json(), "procedure_parameter"),
            QStringLiteral("'1 or 1 eq 1','json','") + App::currentLanguage + QStringLiteral("'"));
    }

    void theStartLeavesNothingLoadingAndNoIds()
    {
        auto *c = Registry::instance().put<ReportDetailController>();
        QVERIFY(!c->isLoading());
        QVERIFY(!c->workingDayId() && !c->cashierShiftId());
        QCOMPARE(c->tabKeys, (QStringList { "summary_information", "sale_receipt", "sale_product", "cashier_shift" }));
        QVERIFY(station->bo->requests().isEmpty());
    }

private:
    std::unique_ptr<Station> station;
};

QTEST_GUILESS_MAIN(TstReportDetailController)
#include "tst_report_detail_controller.moc"
