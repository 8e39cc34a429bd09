// The hourly time charge: spans cut into segments and minutes per portion by the back office's hour
// table (day rate from 08:00, night rate from 18:00, both hours break points), and by a flat table and
// one with hours missing.

#include "backoffice/back_office.h"
#include "core/app/app.h"
#include "core/services/sale_time_charge_service/sale_time_charge_service.h"
#include "fake_clock.h"
#include "models/test_registry.h"

#include <QTest>

namespace {

// Puts an hour table into App::hourTimeChargeList, which the service reads, then asks it for the
// segments and the totals of a span. Spans are written as short texts that at() turns into dates,
// and the results are turned back into one line of text, so a data row shows input and outcome
// side by side. The table must be set before the service is called, and both service calls take
// the end before the start.
constexpr int kDay = 5001; // "Day Rate" of the time-charge product
constexpr int kNight = 5002; // "Night Rate"

HourTimeChargeModel hourRow(int hour, int portion, bool isBreakPoint)
{
    HourTimeChargeModel row;
    row.hour = hour;
    row.portion_id = portion;
    row.is_break_point = isBreakPoint;
    return row;
}

// Reads the table from a back office of its own, so these tests need no running station.
std::vector<HourTimeChargeModel> fixtureTable()
{
    BackOffice bo;
    const std::optional<QString> text = bo.setting(113);
    // Ends the whole test program. An empty table would otherwise show up as many confusing
    // failures, with portions missing in every row.
    if (!text)
        qFatal("the back office has no hour table");
    return json::toList<HourTimeChargeModel>(json::parse(*text), "setting 113");
}

// A name other than "flat" or "day only" gives the full fixture table, so a misspelt name is not
// reported.
std::vector<HourTimeChargeModel> tableNamed(const QString &name)
{
    std::vector<HourTimeChargeModel> rows;
    if (name == QLatin1String("flat")) {
        // All 24 hours have the same portion and no break point, which leaves midnight as the only
        // place to cut.
        for (int h = 0; h < 24; ++h)
            rows.push_back(hourRow(h, kNight, false));
    } else if (name == QLatin1String("day only")) {
        for (const HourTimeChargeModel &row : fixtureTable()) {
            // Keeps 10 rows, 08 to 17. The break point at 18 goes with its row, while the one at
            // 08 stays.
            if (row.hour >= 8 && row.hour <= 17)
                rows.push_back(row);
        }
    } else {
        rows = fixtureTable();
    }
    return rows;
}

// "D" + June's day number + " HH:mm[:ss]".
DateTime at(const QString &text)
{
    // value() gives an empty string for a part that is absent and toInt() makes that 0, so "1
    // 16:30" means 16:30:00 on 1 June.
    const QStringList parts = text.split(QLatin1Char(' '));
    const QStringList hms = parts.value(1).split(QLatin1Char(':'));
    return DateTime::local(
        2024, 6, parts.value(0).toInt(), hms.value(0).toInt(), hms.value(1).toInt(), hms.value(2).toInt());
}

QString portionName(int portion)
{
    // Hours without a row come back with portion 0, which is printed as the plain number "0".
    return portion == kDay ? QStringLiteral("D") : portion == kNight ? QStringLiteral("N") : QString::number(portion);
}

QString hhmm(const DateTime &t)
{
    // Drops the date and the seconds. A full day therefore reads 00:00-00:00, and only its 1440
    // minutes tell it from an empty segment.
    return t.toLocal().toQDateTime().toString(QStringLiteral("HH:mm"));
}

// "D 16:30-18:00 90 | N 18:00-20:10 130"
QString describe(const std::vector<TimeChargeGroupModel> &segments)
{
    QStringList out;
    for (const TimeChargeGroupModel &s : segments) {
        // A segment without an end prints "open". No expected text contains that, so a segment
        // left unclosed fails its row.
        out << portionName(s.portionId) + QLatin1Char(' ') + hhmm(s.startDate) + QLatin1Char('-')
                + (s.endDate ? hhmm(*s.endDate) : QStringLiteral("open")) + QLatin1Char(' ')
                + QString::number(s.minutes);
    }
    return out.join(QStringLiteral(" | "));
}

// Keeps the order the service returned, so the expected texts check that order too.
QString describe(const std::vector<TimeChargeTotalByPortoinModel> &totals)
{
    QStringList out;
    for (const TimeChargeTotalByPortoinModel &t : totals)
        out << portionName(t.portionId) + QLatin1Char(' ') + QString::number(t.totalMinutes);
    return out.join(QStringLiteral(" | "));
}

} // namespace

class TstSaleTimeChargeService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The table is shared state in App; clearing it after each row keeps it from reaching other
    // tests in the same program.
    void cleanup() { App::hourTimeChargeList.clear(); }

    // Guards the expected values below, which rest on this table. It also shows that the rows are
    // in hour order, since index 8 and index 18 are read as those hours.
    void theFixtureTableIsTheDayAndNightTable()
    {
        const std::vector<HourTimeChargeModel> rows = fixtureTable();
        QCOMPARE(rows.size(), size_t(24));
        QCOMPARE(rows[8].is_break_point, std::optional<bool>(true));
        QCOMPARE(rows[18].portion_id, std::optional<int>(kNight));
    }

    void aSpanIsCutIntoSegmentsAndPortionTotals_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("segments");
        QTest::addColumn<QString>("totals");

        const QString f = QStringLiteral("fixture");
        // Both ends are cut to the minute first: 16:30 to 18:00 is 90 and 18:00 to 20:10 is 130,
        // whatever the seconds.
        QTest::newRow("into the night rate at its break point") << f << "1 16:30:45"
                                                                << "1 20:10:10"
                                                                << "D 16:30-18:00 90 | N 18:00-20:10 130"
                                                                << "D 90 | N 130";
        QTest::newRow("less than an hour across the break point") << f << "1 17:40"
                                                                  << "1 18:30"
                                                                  << "D 17:40-18:00 20 | N 18:00-18:30 30"
                                                                  << "D 20 | N 30";
        QTest::newRow("within one rate") << f << "1 10:20"
                                         << "1 11:40"
                                         << "D 10:20-11:40 80"
                                         << "D 80";
        // Midnight cuts a span even when the rate stays the same; the totals then join the pieces,
        // 90 + 10 = 100.
        QTest::newRow("across midnight") << f << "1 22:30"
                                         << "2 00:10"
                                         << "N 22:30-00:00 90 | N 00:00-00:10 10"
                                         << "N 100";
        // The day rate gets 90 + 75 = 165 and the night rate 360 + 480 = 840.
        QTest::newRow("overnight into the next day rate")
            << f << "1 16:30"
            << "2 09:15"
            << "D 16:30-18:00 90 | N 18:00-00:00 360 | N 00:00-08:00 480 | D 08:00-09:15 75"
            << "D 165 | N 840";
        // Night is listed first in the totals although its id is higher: portions appear in the
        // order the span meets them.
        QTest::newRow("from the night rate through the day")
            << f << "1 07:30"
            << "1 19:15"
            << "N 07:30-08:00 30 | D 08:00-18:00 600 | N 18:00-19:15 75"
            << "N 105 | D 600";
        QTest::newRow("zero span") << f << "1 10:20"
                                   << "1 10:20"
                                   << "D 10:20-10:20 0"
                                   << "D 0";
        // With the end a full hour before the start there is no segment at all, whereas the row
        // below, 30 minutes back, still gets one of 0 minutes placed at the end time.
        QTest::newRow("end an hour before the start") << f << "1 10:20"
                                                      << "1 09:20"
                                                      << ""
                                                      << "";
        QTest::newRow("end less than an hour before the start") << f << "1 10:20"
                                                                << "1 09:50"
                                                                << "D 09:50-09:50 0"
                                                                << "D 0";
        QTest::newRow("seconds make no minute") << f << "1 10:00:00"
                                                << "1 10:00:59"
                                                << "D 10:00-10:00 0"
                                                << "D 0";
        // A single second passes here, yet it counts as 1 minute, because 10:00:59 is cut to 10:00
        // before subtracting. The row above has 59 seconds within one minute and gives 0.
        QTest::newRow("a minute started counts from its start") << f << "1 10:00:59"
                                                                << "1 10:01:00"
                                                                << "D 10:00-10:01 1"
                                                                << "D 1";
        // The middle day is a whole one: 90 + 1440 + 75 = 1605.
        QTest::newRow("no break points: one segment per day")
            << "flat"
            << "1 22:30"
            << "3 01:15"
            << "N 22:30-00:00 90 | N 00:00-00:00 1440 | N 00:00-01:15 75"
            << "N 1605";
        // Time without a row is still counted, under portion 0. The cut at 08:00 comes from the
        // break point on the first row that was kept.
        QTest::newRow("hours missing from the table have no portion") << "day only"
                                                                      << "1 07:30"
                                                                      << "1 09:00"
                                                                      << "0 07:30-08:00 30 | D 08:00-09:00 60"
                                                                      << "0 30 | D 60";
    }
    void aSpanIsCutIntoSegmentsAndPortionTotals()
    {
        QFETCH(QString, table);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, segments);
        QFETCH(QString, totals);
        // Has to come before the service calls, since the table is not passed to them.
        App::hourTimeChargeList = tableNamed(table);
        // Segments are closed by their points; the clock must not matter.
        FakeClock clock(DateTime::local(2030, 1, 1, 12, 0));
        // Installs the far-off clock for this scope. It is declared after the clock, so it is
        // destroyed first and never points to a dead one.
        ScopedClock scoped(&clock);
        SaleTimeChargeService service;
        QCOMPARE(describe(service.getTimeChargeItems(at(end), at(start))), segments);
        QCOMPARE(describe(service.getTimeChargeTotalByPortion(at(end), at(start))), totals);
    }

    // From 10:00 on 1 June to 10:00 on 30 June is 29 full days, so each rate is met in full 29
    // times.
    void aThirtyDaySpanCountsEveryMinute()
    {
        App::hourTimeChargeList = fixtureTable();
        SaleTimeChargeService service;
        const auto totals
            = service.getTimeChargeTotalByPortion(at(QStringLiteral("30 10:00")), at(QStringLiteral("1 10:00")));
        int minutes = 0;
        for (const TimeChargeTotalByPortoinModel &t : totals)
            minutes += t.totalMinutes;
        QCOMPARE(minutes, 29 * 24 * 60);
        // A day has 600 minutes from 08:00 to 18:00 and 840 in the rest: 17400 + 24360 = 41760,
        // the same as 29 * 24 * 60.
        QCOMPARE(describe(totals), QStringLiteral("D %1 | N %2").arg(29 * 600).arg(29 * 840));
    }
};

ORLIX_REGISTER_TEST(TstSaleTimeChargeService)
#include "tst_sale_time_charge_service.moc"
