// The report detail against the back office: how an opener points it at a working day or one of its
// shifts, what the summary reads and asks the server for, and the failures that end with an empty
// summary.

#include "core/app/setup_locator.h"
#include "core/controllers/report_controllers/report_detail_controller.h"
#include "core/controllers/report_controllers/report_detail_opening.h"
#include "core/controllers/report_controllers/sale_product_summary.h"
#include "home/home_fixture.h"
#include "models/test_registry.h"

#include <QRegularExpression>
#include <tuple>

using namespace home_fixture;

namespace {

// The ids of the day and shift the station starts with. The tests use them both as arguments and
// inside the exact query texts they expect.
const QString kDay = QString::fromLatin1(backoffice::kWorkingDayId);
const QString kShift = QString::fromLatin1(backoffice::kCashierShiftId);

// Keeps the order of the rows and gives an empty string for a missing title, so a comparison
// checks order and count as well as the texts.
QStringList titles(const std::vector<TransactionModel> &rows)
{
    QStringList out;
    for (const TransactionModel &r : rows)
        out << r.title.value_or(QString());
    return out;
}

// A row of a sale-product summary: group, category, name, revenue group, free flag (null: absent),
// quantity, sub-total, total amount, item discount, tax 1, tax 3.
Json row(const char *group, const char *category, const char *name, const char *revenue, Json isFree, double qty,
    double subTotal, double total, double itemDiscount = 0, double tax1 = 0, double tax3 = 0)
{
    Json r = { { "product_group_en", group }, { "product_category_en", category }, { "product_name_en", name },
        { "revenue_group_name", revenue }, { "quantity", qty }, { "sub_total", subTotal }, { "total_amount", total },
        { "sale_product_discount_amount", itemDiscount }, { "total_tax_1_amount", tax1 },
        { "total_tax_3_amount", tax3 } };
    // Absent is a third state beside true and false: a row without the flag belongs neither to the
    // normal nor to the free rows, so it must not be written as false here.
    if (!isFree.is_null())
        r["is_free"] = isFree;
    return r;
}

QString rows(std::initializer_list<Json> list)
{
    // Going through array_t makes the result a JSON array for any number of rows, including none:
    // rows({}) gives "[]". It is returned as text because the panel test parses it with
    // listFromText.
    return QString::fromStdString(Json(Json::array_t(list)).dump());
}

// The panels of the tab, one line per thing drawn.
QStringList describe(const std::vector<sale_product_summary::Panel> &panels)
{
    // Turns the nested panels into flat lines that can be compared and filtered. Each line starts
    // with its kind, which the patterns of the panel test select by, and a total follows the
    // entries it sums: items, then cat-total, then group-total.
    QStringList out;
    auto line = [](const sale_product_summary::Line &l) -> QString {
        return l.name + QLatin1Char('|') + l.quantity + QLatin1Char('|') + l.amount;
    };
    for (const auto &p : panels) {
        // The suffixes make two states of a panel visible: " empty" for one with nothing to list
        // and " no-amount" for one without an amount heading. A panel can lack the heading and
        // still give amounts in its lines, as the free rows show.
        out << QStringLiteral("panel ") + p.titleKey + (p.isEmpty ? QStringLiteral(" empty") : QString())
                + (p.hasAmountHeader ? QString() : QStringLiteral(" no-amount"));
        for (const auto &g : p.groups) {
            out << QStringLiteral("group ") + g.name;
            for (const auto &c : g.categories) {
                out << QStringLiteral("cat ") + c.name;
                for (const auto &i : c.items)
                    out << QStringLiteral("item ") + line(i);
                out << QStringLiteral("cat-total ") + line(c.total);
            }
            out << QStringLiteral("group-total ") + line(g.total);
        }
        for (const auto &r : p.revenueLines)
            out << QStringLiteral("revenue ") + line(r);
        // A divider has neither label nor value, so it gets a fixed text of its own and its place
        // among the footer lines is compared too.
        for (const auto &f : p.footer)
            out << (f.isDivider ? QStringLiteral("footer ---")
                                : QStringLiteral("footer ") + f.label + QLatin1Char('|') + f.value);
    }
    return out;
}

// "{n:2}" and "{m:2.5}" in the numbers' and the main currency's format; "{t}" the translated "total",
// "{tax1}" the first tax's name.
QString expand(QString text)
{
    // Each pass replaces the first number token left, at its own position, until none matches.
    // "item Fried Rice|{n:2}|{m:0}" first gets numberFormat(2) for {n:2}, then
    // mainCurrencyFormat(0) for {m:0}. The pattern needs "n:" or "m:" and a number, so word tokens
    // such as {t} are left for the replacements below.
    static const QRegularExpression token(QStringLiteral("\\{(n|m):(-?[0-9.]+)\\}"));
    QRegularExpressionMatch m;
    while ((m = token.match(text)).hasMatch()) {
        const double v = m.captured(2).toDouble();
        text.replace(m.capturedStart(), m.capturedLength(),
            m.captured(1) == QStringLiteral("n") ? App::numberFormat(v) : App::mainCurrencyFormat(v));
    }
    text.replace(QStringLiteral("{t}"), translate(QStringLiteral("total")));
    // The tax name comes from the running station's tax rule, so this must be expanded inside a
    // test and not while its data rows are being made.
    text.replace(QStringLiteral("{tax1}"), App::taxRule.tax_1_name.value_or(QString()));
    text.replace(QStringLiteral("{tq}"), translate(QStringLiteral("total_quantity")));
    text.replace(QStringLiteral("{ta}"), translate(QStringLiteral("total_amount")));
    text.replace(QStringLiteral("{st}"), translate(QStringLiteral("sub_total")));
    text.replace(QStringLiteral("{id}"), translate(QStringLiteral("total_item_discount")));
    return text;
}

} // namespace

// Each case has a station of its own. report_detail::open creates or re-points the one registered
// controller and starts its summary, so what must influence the load (language, procedures,
// faults) is set before that call. What open changes at once is checked directly after it; the
// rest waits for isSummaryLoaded.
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
    // Releases the station before init builds the next one; the assignment there would otherwise
    // construct the new one first and only then destroy the old.
    void cleanup() { station.reset(); }

    // The language is the last argument of the summary procedure, so both cases go through the
    // same steps and differ only in that text.
    void aDayThenOneOfItsShifts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Khmer") << "kh";
    }
    void aDayThenOneOfItsShifts()
    {
        QFETCH(QString, language);
        // Set after the station has started and before the report is opened, because the open
        // already sends the summary request.
        App::currentLanguage = language;

        // Rows in an order the server chose, not sorted by group or sort order.
        Json rows = Json::array();
        // "Cash USD" stands between two rows of the "Sale" group, so grouping the rows would move
        // it and the title check below would fail.
        for (const auto &[group, title, order] : { std::tuple { "Sale", "Total Bills", 1 },
                 std::tuple { "Payment", "Cash USD", 1 }, std::tuple { "Sale", "Grand Total", 2 } })
            rows.push_back(Json { { "group", group }, { "title", title }, { "value", "1" }, { "sort_order", order } });
        station->bo->setProcedure(QStringLiteral("sp_get_close_working_day_summary"), rows);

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
        // Checked before the event loop gets a chance to run, so it shows that open itself starts
        // the load.
        QVERIFY(c->isLoading());
        QVERIFY(QTest::qWaitFor([c] { return c->isSummaryLoaded(); }, 10000));
        QVERIFY(!c->isLoading());

        const auto read = station->bo->lastRequest(QStringLiteral("Workingday"));
        QVERIFY(read);
        QCOMPARE(read->query, QStringLiteral("$expand=cashier_shifts&$filter=id eq ") + kDay);
        const auto summary = station->bo->lastRequest(QStringLiteral("GetData"));
        QVERIFY(summary);
        QCOMPARE(text(summary->json(), "procedure_name"), QStringLiteral("sp_get_close_working_day_summary"));
        // The procedure takes its arguments as one text of quoted values: the id, the word json
        // and the language, as in '<id>','json','en'.
        QCOMPARE(text(summary->json(), "procedure_parameter"),
            QStringLiteral("'") + kDay + QStringLiteral("','json','") + language + QStringLiteral("'"));
        QCOMPARE(c->workingDay()->id, std::optional<QString>(kDay));
        QVERIFY(!c->cashierShift());
        // The rows as the server gave them.
        QCOMPARE(titles(c->summaryList()), (QStringList { "Total Bills", "Cash USD", "Grand Total" }));

        // The day's shift tab re-points the same controller at one shift; it starts over on tab 0.
        c->tabIndex = 2;
        // Sets a flag, and above it a tab, that a fresh controller does not have, so the second
        // open has something visible to reset.
        c->isSaleProductLoaded = true;
        // Empties the request log, so the check further down that no day was read speaks of the
        // second open only. The first one did read the day.
        station->bo->clear();
        ReportDetailController *again = report_detail::open(kDay, QStringLiteral("CS-000001"), kShift);
        // The registered controller is reused, so c stays valid and a screen bound to it goes on
        // with the new ids.
        QCOMPARE(again, c);
        QCOMPARE(c->workingDayId(), std::optional<QString>(kDay));
        QCOMPARE(c->reportWorkingDayId(), std::optional<QString>(kDay));
        QCOMPARE(c->cashierShiftId(), std::optional<QString>(kShift));
        QCOMPARE(c->reportCashierShiftId(), std::optional<QString>(kShift));
        QCOMPARE(c->reportNumber(), std::optional<QString>(QStringLiteral("CS-000001")));
        QCOMPARE(c->tabIndex(), 0);
        // Both flags must drop before any reply arrives, or the rows of the whole day would pass
        // as those of the shift.
        QVERIFY(!c->isSummaryLoaded() && !c->isSaleProductLoaded());
        QVERIFY(QTest::qWaitFor([c] { return c->isSummaryLoaded(); }, 10000));
        // Only the summary loads by itself after the open. The sale products stay unloaded
        // although their flag was true before.
        QVERIFY(!c->isSaleProductLoaded());
        QVERIFY(!c->isLoading());

        // With a shift id, only the shift record is read. The day record seen below is the one the
        // first open left, which is kept because the day id did not change.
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

    // The counterpart to the case above: without an earlier day report there is no day record to
    // keep. The controller was given the day's id, yet workingDay stays empty, so code that shows
    // a shift report must not count on it.
    void aShiftReportOnANewControllerReadsNoDay()
    {
        ReportDetailController *c = report_detail::open(kDay, QStringLiteral("CS-000001"), kShift);
        QVERIFY(QTest::qWaitFor([c] { return c->isSummaryLoaded(); }, 10000));
        QVERIFY(!c->workingDay());
        QVERIFY(c->cashierShift());
        QVERIFY(!station->bo->lastRequest(QStringLiteral("Workingday")));
    }

    // Four failures for each kind of report, eight rows in all. The first three spoil the summary
    // procedure and leave the record read alone; "read" does the opposite.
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
        // Removing the procedure makes the call itself fail. The two replaced replies are
        // successful calls whose content gives no rows: an object instead of a list, and an empty
        // list.
        if (failing == QStringLiteral("procedure"))
            station->bo->removeProcedure(procedure);
        else if (failing == QStringLiteral("not a list"))
            station->bo->setProcedure(procedure, Json { { "rows", 3 } });
        else if (failing == QStringLiteral("empty"))
            station->bo->setProcedure(procedure, Json::array());
        else
            station->bo->setFault(shiftReport ? QStringLiteral("CashierShift") : QStringLiteral("Workingday"),
                BackOffice::Fault::withStatus(500));

        // The fault is in place before the open, since the load starts inside it. Only the shift
        // id decides which record and which procedure are used.
        ReportDetailController *c = report_detail::open(
            kDay, QStringLiteral("N"), shiftReport ? std::optional<QString>(kShift) : std::nullopt);
        QVERIFY(QTest::qWaitFor([c] { return c->isSummaryLoaded(); }, 10000));
        QVERIFY(!c->isLoading());
        // The summary is asked for even when the record could not be read.
        QVERIFY(station->bo->lastRequest(QStringLiteral("GetData")));
        // A failed record read does not stop the summary: its rows arrive, only the record is
        // missing, and no message is shown. The case returns here because the checks below expect
        // an empty summary.
        if (failing == QStringLiteral("read")) {
            QVERIFY(!c->workingDay() && !c->cashierShift());
            QVERIFY(!c->summaryList().empty());
            QCOMPARE(station->fakeUi().snackbars.size(), 0);
            return;
        }
        // All three procedure failures still end with the summary marked as loaded, so the wait
        // above finishes and the tab shows an empty list instead of loading for ever.
        QVERIFY(c->summaryList().empty());
        // Only the failed call shows an error.
        QCOMPARE(station->fakeUi().count(SnackbarKind::Error), failing == QStringLiteral("procedure") ? 1 : 0);
    }

    // The reverse of keeping the day for one of its shifts: when the day id changes, the stored
    // record has to go.
    void rePointingDropsTheRecordOfTheOldDay()
    {
        ReportDetailController *c = report_detail::open(kDay, QStringLiteral("WD-000001"));
        QVERIFY(QTest::qWaitFor([c] { return c->isSummaryLoaded(); }, 10000));
        QVERIFY(c->workingDay());

        // Another day whose record cannot be read: nothing of the first day is left to show or print.
        const QString other = QStringLiteral("da000002-0000-4000-8000-000000000002");
        // Set only after the first day has been read, so there is an old record that could wrongly
        // survive the failed read.
        station->bo->setFault(QStringLiteral("Workingday"), BackOffice::Fault::withStatus(500));
        report_detail::open(other, QStringLiteral("WD-000002"));
        // Checked before waiting: the record goes when the controller is re-pointed, not when the
        // new read ends. The same check after the wait shows that the failed read does not bring
        // it back.
        QVERIFY(!c->workingDay());
        QVERIFY(QTest::qWaitFor([c] { return c->isSummaryLoaded(); }, 10000));
        QVERIFY(!c->workingDay());
        QCOMPARE(c->workingDayId(), std::optional<QString>(other));
    }

    // The record filter holds the id without quotes, so a text with spaces and operators would
    // change the condition; no read is sent for it. The load still goes on to the summary and
    // finishes.
    void anIdThatIsNotAnIdIsNotRead()
    {
        const QString injected = QStringLiteral("1 or 1 eq 1");
        station->bo->clear();
        ReportDetailController *c = report_detail::open(injected, QStringLiteral("WD"));
        QVERIFY(QTest::qWaitFor([c] { return c->isSummaryLoaded(); }, 10000));
        QVERIFY(!station->bo->lastRequest(QStringLiteral("Workingday")));
        // Inside quotes it is only text.
        const auto summary = station->bo->lastRequest(QStringLiteral("GetData"));
        // The text arrives unchanged as the first quoted argument, so the procedure sees a single
        // value that matches no special form.
        QCOMPARE(text(summary->json(), "procedure_parameter"),
            QStringLiteral("'1 or 1 eq 1','json','") + App::currentLanguage + QStringLiteral("'"));
    }

    // Creates the controller without report_detail::open. Nothing here runs the event loop, so the
    // checks speak of creation alone: it neither loads nor sends anything until it is given ids.
    void theStartLeavesNothingLoadingAndNoIds()
    {
        auto *c = Registry::instance().put<ReportDetailController>();
        QVERIFY(!c->isLoading());
        QVERIFY(!c->workingDayId() && !c->cashierShiftId());
        QCOMPARE(c->tabKeys, (QStringList { "summary_information", "sale_receipt", "sale_product", "cashier_shift" }));
        QVERIFY(station->bo->requests().isEmpty());
    }

    // Qt Test runs a data function before init has started a station, so number formats,
    // translations and tax names are not available here. The expected lines therefore hold tokens
    // such as {n:2} and {t}, which the test expands.
    void theSaleProductPanels_data()
    {
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("foc");
        QTest::addColumn<QString>("only"); // the lines compared: those matching this pattern
        QTest::addColumn<QStringList>("expected");
        // Passed as the free flag, it makes row() leave is_free out.
        const Json none = nullptr;
        // The sale product and revenue group panels are there even without rows, marked empty. The
        // free and FOC panels appear only when they have rows.
        QTest::newRow("no rows") << rows({}) << rows({}) << ""
                                 << QStringList { "panel sale_product empty", "panel summary_by_revenue_group empty" };
        // Free rows do not fill the two standard panels, which stay empty. The free panel adds up
        // the quantity 2 and still gives a total amount of 0 in its footer.
        QTest::newRow("free rows only") << rows({ row("Food", "Rice", "Fried Rice", "Food", true, 2, 0, 0) })
                                        << rows({}) << ""
                                        << QStringList { "panel sale_product empty",
                                               "panel summary_by_revenue_group empty",
                                               "panel free_sale_product no-amount", "group Food", "cat Rice",
                                               "item Fried Rice|{n:2}|{m:0}", "cat-total {t} (Rice)|{n:2}|{m:0}",
                                               "group-total {t} (Food)|{n:2}|{m:0}", "footer {tq}|{n:2}",
                                               "footer {ta}|{m:0}" };
        // The row "Mystery" has quantity 9 and amount 9 but no flag. The totals stay at 1 and 3 in
        // both panels, so it is left out of the sums as well as the lines.
        QTest::newRow("a row without the flag is in no panel")
            << rows({ row("Food", "Rice", "Fried Rice", "Food", false, 1, 3, 3),
                   row("Food", "Rice", "Mystery", "Food", none, 9, 9, 9) })
            << rows({}) << "^(panel|item|revenue|footer)"
            << QStringList { "panel sale_product", "item Fried Rice|{n:1}|{m:3}", "footer {tq}|{n:1}",
                   "footer {ta}|{m:3}", "panel summary_by_revenue_group", "revenue Food|{n:1}|{m:3}",
                   "footer {tq}|{n:1}", "footer {ta}|{m:3}" };
        // Categories are matched by name across groups: "Drinks" shows Juice and Beer under Food
        // and again under Bar, each time with 1+2=3 and 2+6=8. Group totals count only the group's
        // own rows: Food has 1+1+1=3 and 2+3+3=8, Bar has 2 and 6. The two equal Fried Rice rows
        // stay separate items.
        QTest::newRow("a category under two groups")
            << rows({ row("Food", "Drinks", "Juice", "Food", false, 1, 2, 2),
                   row("Bar", "Drinks", "Beer", "Bar", false, 2, 6, 6),
                   row("Food", "Rice", "Fried Rice", "Food", false, 1, 3, 3),
                   row("Food", "Rice", "Fried Rice", "Food", false, 1, 3, 3) })
            << rows({}) << "^(group|cat|item)"
            << QStringList { "group Food", "cat Drinks", "item Juice|{n:1}|{m:2}", "item Beer|{n:2}|{m:6}",
                   "cat-total {t} (Drinks)|{n:3}|{m:8}", "cat Rice", "item Fried Rice|{n:1}|{m:3}",
                   "item Fried Rice|{n:1}|{m:3}", "cat-total {t} (Rice)|{n:2}|{m:6}",
                   "group-total {t} (Food)|{n:3}|{m:8}", "group Bar", "cat Drinks", "item Juice|{n:1}|{m:2}",
                   "item Beer|{n:2}|{m:6}", "cat-total {t} (Drinks)|{n:3}|{m:8}", "group-total {t} (Bar)|{n:2}|{m:6}" };
        // The sub-total 10 differs from the total 10.5, so it gets a line, and so does the
        // discount although it is -1. Tax 1 at 1.5 is listed, while tax 3 at -0.5 is not. The six
        // lines come twice, once for the sale product panel and once for the revenue groups.
        QTest::newRow("sub-total, a negative discount and taxes")
            << rows({ row("Food", "Rice", "Fried Rice", "Food", false, 1, 10, 10.5, -1, 1.5, -0.5) }) << rows({})
            << "^footer"
            << QStringList { "footer {tq}|{n:1}", "footer {st}|{m:10}", "footer {id}|{m:-1}", "footer {tax1}|{m:1.5}",
                   "footer ---", "footer {ta}|{m:10.5}", "footer {tq}|{n:1}", "footer {st}|{m:10}",
                   "footer {id}|{m:-1}", "footer {tax1}|{m:1.5}", "footer ---", "footer {ta}|{m:10.5}" };
        // Sub-total and total are both 10 and would read the same, so only the total is listed.
        // With no discount or tax either, the divider goes too.
        QTest::newRow("the same texts hide the sub-total")
            << rows({ row("Food", "Rice", "Fried Rice", "Food", false, 1, 10, 10) }) << rows({}) << "^footer"
            << QStringList { "footer {tq}|{n:1}", "footer {ta}|{m:10}", "footer {tq}|{n:1}", "footer {ta}|{m:10}" };
        // The free row has the same revenue group and quantity 5, yet the revenue line stays at
        // quantity 1 and amount 2.
        QTest::newRow("revenue groups count normal rows only")
            << rows({ row("Food", "Rice", "Fried Rice", "Food", false, 1, 2, 2),
                   row("Food", "Rice", "Fried Rice", "Food", true, 5, 0, 0) })
            << rows({}) << "^(panel|revenue)"
            << QStringList { "panel sale_product", "panel summary_by_revenue_group", "revenue Food|{n:1}|{m:2}",
                   "panel free_sale_product no-amount" };
        // The FOC row carries no free flag and is still shown, because the FOC list is not split
        // by that flag. Its quantity 2 and amount 3 appear only in its own footer, and the revenue
        // groups keep 1 and 2.
        QTest::newRow("FOC rows have their own panel and footer")
            << rows({ row("Food", "Rice", "Fried Rice", "Food", false, 1, 2, 2) })
            << rows({ row("Bar", "Soft", "Cola", "Bar", none, 2, 3, 3) }) << "^(panel|footer)"
            << QStringList { "panel sale_product", "footer {tq}|{n:1}", "footer {ta}|{m:2}",
                   "panel summary_by_revenue_group", "footer {tq}|{n:1}", "footer {ta}|{m:2}", "panel foc",
                   "footer {tq}|{n:2}", "footer {ta}|{m:3}" };
    }
    void theSaleProductPanels()
    {
        QFETCH(QString, summary);
        QFETCH(QString, foc);
        QFETCH(QString, only);
        QFETCH(QStringList, expected);
        auto *c = Registry::instance().put<ReportDetailController>();
        // The lists are set directly, parsed from JSON text, so the case needs no request and
        // tests only how rows become panels.
        c->saleProductSummaryList = json::listFromText<SaleProductReportModel>(summary);
        c->saleProductFOCList = json::listFromText<SaleProductReportModel>(foc);
        QStringList shown
            = describe(sale_product_summary::panels(c->saleProductSummaryList(), c->saleProductFOCList()));
        // An empty pattern means that all lines are compared. Otherwise only the matching lines
        // are, which keeps a case to the kinds of line it is about.
        if (!only.isEmpty())
            shown = shown.filter(QRegularExpression(only));
        // The station is running now, so the tokens get the same formats and names that the panels
        // were built with.
        for (QString &e : expected)
            e = expand(e);
        QCOMPARE(shown, expected);

        // The controller's footer getters agree with the panels'.
        const auto normal = sale_product_summary::sum(
            c->saleProductSummaryList(), [](const SaleProductReportModel &r) { return r.is_free == false; });
        // Quantity and amount are compared as formatted text, the discount below as a plain
        // number, because that is how the getters return them. The normal rows are those whose
        // flag is exactly false, so rows without a flag are left out here as well.
        QCOMPARE(c->getSaleProductSummaryTotalQuantity(), App::numberFormat(normal.quantity));
        QCOMPARE(c->getSaleProductSummaryTotalAmount(), App::mainCurrencyFormat(normal.totalAmount));
        QCOMPARE(c->getSaleProductSummaryItemDiscount(), normal.itemDiscount);
        QCOMPARE(c->isSaleProductSummaryShowSubTotal(), sale_product_summary::showSubTotal(normal));
        QCOMPARE(c->getSaleProductFOCTotalQuantity(),
            App::numberFormat(sale_product_summary::sum(c->saleProductFOCList()).quantity));
    }

private:
    std::unique_ptr<Station> station;
};

ORLIX_REGISTER_TEST(TstReportDetailController)
#include "tst_report_detail_controller.moc"
