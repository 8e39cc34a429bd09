// The message that ends submit and new bill, chosen once the kitchen and waiting-order requests have
// ended: the success when every request got through, else the print error.

#include "core/languages/language.h"
#include "sale_fixture.h"

#include <QDir>
#include <QTemporaryDir>

using namespace sale_fixture;

class TstSaleSubmitPrints : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        station = std::make_unique<SaleStation>();
        QVERIFY(station->startSale());
    }
    void cleanup()
    {
        App::isPrintOnLocal = false;
        station.reset();
    }

    // Submit and new bill name the kitchen ticket sent only once its request got through; otherwise the one
    // snackbar is the print error (a success shown first would keep the error off the screen).
    void theSubmitMessageWaitsForTheKitchenTicket_data()
    {
        QTest::addColumn<QString>("action"); // "submit" or "new bill" (table mode)
        QTest::addColumn<QString>("target"); // "post fails", "no folder", "folder", "server"
        QTest::addColumn<bool>("delivered");
        for (const char *action : { "submit", "new bill" }) {
            QTest::addRow("%s, the print request post fails", action) << action << "post fails" << false;
            QTest::addRow("%s, local printing without its folder", action) << action << "no folder" << false;
            QTest::addRow("%s, local printing into the folder", action) << action << "folder" << true;
            QTest::addRow("%s, the server takes it", action) << action << "server" << true;
        }
    }
    void theSubmitMessageWaitsForTheKitchenTicket()
    {
        QFETCH(QString, action);
        QFETCH(QString, target);
        QFETCH(bool, delivered);
        setSetting(99, QStringLiteral("1"));
        setSetting(44, QStringLiteral("1")); // a waiting order as well
        QTemporaryDir watcher;
        QVERIFY(watcher.isValid());
        App::isPrintOnLocal = target == "folder" || target == "no folder";
        App::localPath = target == "folder" ? watcher.path() : watcher.filePath(QStringLiteral("missing"));
        if (target == "post fails")
            station->bo->setFault(QStringLiteral("PrintRequest"), BackOffice::Fault::withStatus(500));
        SaleController *c = station->openSale(uuid::kEmpty, tableNamed(QStringLiteral("T1")),
            saleTypeNamed(QStringLiteral("Dine in")), QStringLiteral("2"));
        QVERIFY(c);
        const QString type = QStringLiteral("Dine in");
        SaleProductModel l = line(101);
        c->saleService.saleProductPrintQueue(type, QStringLiteral("T1"), product(101), l, type, QStringLiteral("T1"),
            c->sessionId);
        c->sale.update([&](SaleModel &b) { b.get_sale_products().push_back(l); });
        run(action == "submit" ? c->onSubmitPressed() : c->onNewBillPressed());
        QCOMPARE(station->saves().size(), 1);

        FakeUi &ui = station->fakeUi();
        const auto shown = [&](const QString &key) {
            return std::any_of(ui.snackbars.begin(), ui.snackbars.end(),
                [&](const FakeUi::Snack &s) { return s.message == translate(key); });
        };
        QVERIFY(QTest::qWaitFor([&] { return shown("sale_was_submited") || shown("print_error"); }, 10000));
        QTest::qWait(50);
        QCOMPARE(shown(QStringLiteral("sale_was_submited")), delivered);
        QCOMPARE(shown(QStringLiteral("print_error")), !delivered);
        QCOMPARE(ui.count(SnackbarKind::Success), delivered ? 1 : 0);
        QCOMPARE(ui.count(SnackbarKind::Error), delivered ? 0 : 1);
        if (!delivered)
            QCOMPARE(ui.lastSnackbar().title, translate(QStringLiteral("print")));
        if (target == "folder")
            QCOMPARE(QDir(watcher.path()).entryList({ QStringLiteral("*.json") }, QDir::Files).size(),
                action == "submit" ? 2 : 1);
        station->bo->clearFaults();
    }

private:
    std::unique_ptr<SaleStation> station;
};

ORLIX_REGISTER_TEST(TstSaleSubmitPrints)
#include "tst_sale_submit_prints.moc"
