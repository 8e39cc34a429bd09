// Roads of several posts on the real window: a merge whose shift another station closes in the pause between its
// posts.

#pragma once

#include "walk_sale.h"

#include "ui/screens/bill_move_screens/sale_merge_modal_widgets.h"
#include "ui/screens/table_plan_screens/choose_sale_modal_widget.h"

#include <QJsonArray>
#include <QJsonObject>

class RoadWalk : public SaleWalk
{
protected:
    int servedCount(const QString &prefix) const
    {
        int n = 0;
        for (const QString &line : backOffice.served)
            n += line.startsWith(prefix) ? 1 : 0;
        return n;
    }
    QJsonObject storedBill(const QString &id) { return backOffice.bill(id); }
    static int dishesOn(const QJsonObject &bill)
    {
        int n = 0;
        for (const QJsonValue &l : bill.value(QStringLiteral("sale_products")).toArray())
            n += l.toObject().value(QStringLiteral("is_deleted")).toBool() ? 0 : 1;
        return n;
    }
    TableViewWidget *tableBox(int id) const
    {
        auto *plan = visibleIn<TablePlanLargeScreen>(ui()->topScreen());
        return plan ? plan->table(id) : nullptr;
    }

    // A bill of one Fish Amok sent from a free table; back on the plan, the table shows it.
    void sendABillFrom(int id, const QString &tableName)
    {
        WALK(openTable(id, tableName));
        WALK(addProduct(QStringLiteral("F03 - Fish Amok")));
        click(saleScreen()->largeScreen()->submitButton());
        QVERIFY2(waitUntil([this] { return ui()->currentRoute() == sale_routes::tablePlanScreen; }, 15000),
            qPrintable(state()));
        QVERIFY(waitUntil([&] { return tableBox(id) && tableBox(id)->summary().billCount == 1; }, 15000));
    }

    // Another station closes the open cashier shift, as the close of a shift leaves it on the server.
    void anotherStationClosesTheShift()
    {
        const QJsonArray open = backOffice.read(QStringLiteral("CashierShift?$filter=is_closed eq false"))
                                    .value(QStringLiteral("value"))
                                    .toArray();
        QVERIFY2(open.size() == 1, qPrintable(QString::number(open.size()) + QStringLiteral(" shifts open")));
        QJsonObject shift = open[0].toObject();
        shift.insert(QStringLiteral("is_closed"), true);
        shift.insert(QStringLiteral("closed_by"), QStringLiteral("sokha"));
        QVERIFY(backOffice.post(QStringLiteral("CashierShift/Save"), shift));
    }

    // At the desktop size, in English: the bill of T1 merged into the bill of T2 with the merge-bill dialog, and
    // submitted. Once the merged-away bill is stored, another station closes the shift. The target is never written;
    // the merged-away bill is put back at once, without waiting for a shift to start again, and the home screen the
    // station goes to tells what became of the merge, under the name of what was pressed.
    void aMergeCutByAShiftClosedElsewhere()
    {
        round = QStringLiteral("large, English");
        phone = false;
        signedOut();
        windowSize = QSize(1280, 800);
        startup->root()->resize(windowSize);
        QVERIFY(waitUntil([&] { return startup->root()->size() == windowSize; }, 5000));
        WALK(signIn());
        WALK(enterTablePlan());
        WALK(sendABillFrom(2, QStringLiteral("T2")));
        WALK(sendABillFrom(1, QStringLiteral("T1")));

        click(tableBox(1)->box());
        QVERIFY(waitUntil([&] { return saleReady() && !uuid::isEmpty(sale()->sale().id.value_or(QString())); }, 15000));
        const QString awayId = *sale()->sale().id;
        const QString awayNumber = sale()->sale().sale_number.value_or(QString());
        tap(QStringLiteral("more_options"));
        WALK(choose(t("merge_bills")));
        SaleMergeBillModalWidget *list = nullptr;
        QVERIFY2(waitUntil(
                     [&] {
                         list = visible<SaleMergeBillModalWidget>();
                         return list && !list->isBusy() && list->tiles().size() == 1;
                     },
                     15000),
            qPrintable(state()));
        expectPage(QStringLiteral("merge bills"), t("bill_list"));
        click(list->tiles().first());
        WALK(acceptIfAsked(QStringLiteral("merge bills: confirm")));
        QVERIFY2(waitUntil([&] { return saleReady() && sale()->mergeSale(); }, 15000), qPrintable(state()));
        const QString targetId = sale()->sale().id.value_or(QString());
        QVERIFY(targetId != awayId);

        const int saves = servedCount(QStringLiteral("POST Sale/Save"));
        const qsizetype served = backOffice.served.size();
        click(saleScreen()->largeScreen()->submitButton());
        // The merged-away bill is stored; in the pause before the target's post, the other station closes the shift.
        QVERIFY2(waitUntil([&] { return servedCount(QStringLiteral("POST Sale/Save")) == saves + 1; }, 15000),
            qPrintable(state()));
        QVERIFY(storedBill(awayId).value(QStringLiteral("is_deleted")).toBool());
        WALK(anotherStationClosesTheShift());

        // Home, where the station is told in notices that stay until closed: the pages were left, and the merge did
        // not finish, the merged-away bill put back as it was. The one on top is closed until the merge's shows.
        const QString notFinished = translate(QStringLiteral("road_not_finished"))
                                        .replace(QStringLiteral("@road"), translate(QStringLiteral("merge_bills")));
        const QString putBack
            = translate(QStringLiteral("road_put_back")).replace(QStringLiteral("@bills"), u'#' + awayNumber);
        const auto mergeOnTop = [&] {
            return ui()->currentRoute().isEmpty() && ui()->currentNotice()
                && top() == ui()->currentNotice()->parentWidget() && showsText(ui()->currentNotice(), notFinished)
                && showsText(ui()->currentNotice(), putBack);
        };
        for (int notices = 0; notices < 3 && !mergeOnTop(); ++notices) {
            if (!waitUntil(
                    [&] { return mergeOnTop() || (ui()->currentRoute().isEmpty() && ui()->isNoticeOpen()); }, 20000))
                break;
            if (mergeOnTop())
                break;
            pages << QStringLiteral("home: ") + textsIn(ui()->currentNotice());
            tap(QStringLiteral("noticeClose"));
        }
        QVERIFY2(waitUntil(mergeOnTop, 20000),
            qPrintable(QStringLiteral("served: ") + backOffice.served.mid(served).join(u'|') + QStringLiteral(" / ")
                + state()));
        expectPage(QStringLiteral("home: the merge put back"), notFinished);
        // Written at once: both bills stand as they were read, the target never posted.
        const QJsonObject away = storedBill(awayId);
        QVERIFY(!away.value(QStringLiteral("is_deleted")).toBool());
        QCOMPARE(dishesOn(away), 1);
        QCOMPARE(dishesOn(storedBill(targetId)), 1);
        QCOMPARE(servedCount(QStringLiteral("POST Sale/Save")), saves + 2);
        QVERIFY(home() && !home()->isCashierShiftOpened());
        // Closed, and any notice beneath it.
        while (ui()->isNoticeOpen()) {
            const int open = int(ui()->host()->findChildren<QWidget *>(QStringLiteral("noticeDialog")).size());
            tap(QStringLiteral("noticeClose"));
            QVERIFY(waitUntil(
                [&] {
                    return int(ui()->host()->findChildren<QWidget *>(QStringLiteral("noticeDialog")).size()) < open;
                },
                5000));
        }
        QVERIFY(waitUntil([&] { return !ui()->topLayer(); }, 5000));
    }
};
