// Paying a bill that already holds payments (taken elsewhere, or before a receipt was opened for editing): the payment
// page shows what they paid, what remains, and what the bill holds beyond its total as change to give back or to
// refund, and the settle records it there; screenshots in English and Khmer, desktop and phone.

#include "core/services/sale_service/sale_surplus.h"
#include "models/test_registry.h"
#include "payment_screens_fixture.h"
#include "ui/screens/payment_screens/sale_payment_widgets.h"
#include "ui/widgets/icon_button_theme_widget.h"

using namespace payment_screens;

class TstPaymentHeldScreens : public QObject, PaymentScreensFixture
{
    Q_OBJECT

    // The bill on screen holds this much in cash, taken elsewhere (not at a terminal) and saved.
    static void holdPaidElsewhere(double amount)
    {
        SaleModel bill = saleController()->sale();
        SalePaymentModel held = cashPayment(amount);
        held.id = uuid::v4();
        held.is_payment_from_pos = false;
        bill.sale_payments = std::vector<SalePaymentModel> { held };
        saleController()->replaceSale(bill);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(startTestCase()); }
    void init() { QVERIFY(start()); }
    void cleanup() { stop(); }

    // A bill lowered below what it holds: 0.58 with 2.00 paid elsewhere. Before any payment is entered the payment
    // page shows what the bill holds and the 1.42 to give back, and the settle records it as given back: as change on
    // a cash payment of this close, the payment held keeping what it paid; or, where the cash type gives no change,
    // as refunded on the payment held, which then keeps 0.58.
    void aBillHoldingMoreThanItsTotalShowsTheChange_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<bool>("inCash");
        for (const char *language : { "en", "kh" }) {
            QTest::addRow("%s, desktop", language) << QString::fromLatin1(language) << false << true;
            QTest::addRow("%s, phone", language) << QString::fromLatin1(language) << true << true;
            QTest::addRow("%s, desktop, refunded", language) << QString::fromLatin1(language) << false << false;
        }
    }
    void aBillHoldingMoreThanItsTotalShowsTheChange()
    {
        QFETCH(QString, language);
        QFETCH(bool, phone);
        QFETCH(bool, inCash);
        QVERIFY(openSaleScreen(language, phone ? 400 : 1280, 0.58));
        typeRef(1).allow_change = inCash;
        holdPaidElsewhere(2.0);
        SalePaymentSummaryWidget *summary = nullptr;
        IconButtonThemeWidget *pay = nullptr;
        if (phone) {
            saleController()->onSmallScreenPaymentPressed();
            QVERIFY(QTest::qWaitFor([&] { return qobject_cast<SalePaymentScreen *>(widgetUi->topScreen()); }, 5000));
            auto *page = qobject_cast<SalePaymentScreen *>(widgetUi->topScreen());
            summary = page->summary();
            pay = page->withoutPrintButton();
        } else {
            SalePaymentModalWidget *dialog = openDialogAgain();
            QVERIFY(dialog);
            summary = dialog->summary();
            pay = dialog->actions()->withoutPrintButton();
        }
        QVERIFY(summary && summary->isVisible());
        const QStringList rows = summary->rows();
        QCOMPARE(rows.first(), translate("already_paid") + "|" + App::mainCurrencyFormat(2).trimmed());
        const QString change = translate(phone ? "change_amount" : "changed_amount") + "|";
        QCOMPARE(rows.contains(change + App::mainCurrencyFormat(1.42).trimmed()), inCash);
        QCOMPARE(rows.contains(translate("refund_amount") + "|" + App::mainCurrencyFormat(1.42).trimmed()), !inCash);
        // In riel, given out of the main currency: at the change rate.
        const CurrencyModel riel = *App::getCurrency(2);
        if (!phone && inCash)
            QVERIFY(rows.contains(translate("changed_amount") + " ("
                + App::textTranslate(riel.currency_name_en, riel.currency_name_kh) + ")|"
                + App::currencyFormat(2, 1.42 * riel.change_exchange_rate.value_or(1.0)).trimmed()));
        QVERIFY(saveScreenshotAt(host,
            QStringLiteral("payment_surplus_%1_%2%3")
                .arg(language, QString::fromLatin1(phone ? "phone" : "large"),
                    QString::fromLatin1(inCash ? "" : "_refunded")),
            QSize(phone ? 400 : 1280, 800)));

        station->bo->clear();
        click(pay);
        QVERIFY(QTest::qWaitFor([&] { return station->saves().size() == 1; }, 10000));
        const Json body = station->lastSaveBody();
        JCOMPARE(body["is_closed"], Json(true));
        QCOMPARE(body["sale_payments"].size(), size_t(inCash ? 2 : 1));
        const Json &kept = body["sale_payments"][0];
        QVERIFY(std::abs(kept["payment_amount"].get<double>() - (inCash ? 2 : 0.58)) < 1e-9);
        QCOMPARE(kept["change_amount"].get<double>(), 0.0);
        if (inCash) {
            const Json &given = body["sale_payments"][1];
            JCOMPARE(given["payment_type_id"], Json(1));
            QCOMPARE(given["payment_amount"].get<double>(), 0.0);
            QVERIFY(std::abs(given["change_amount"].get<double>() - 1.42) < 1e-9);
        }
        QVERIFY(std::abs(body["paid_amount"].get<double>() - 0.58) < 1e-9);
    }

    // A bill part-paid elsewhere (2.00 of 5.58) shows what it already holds, and what remains, before a payment.
    void aPartPaidBillShowsWhatIsAlreadyPaid_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("kh") << "kh";
    }
    void aPartPaidBillShowsWhatIsAlreadyPaid()
    {
        QFETCH(QString, language);
        QVERIFY(openSaleScreen(language, 1280, 5.58));
        holdPaidElsewhere(2.0);
        SalePaymentModalWidget *dialog = openDialogAgain();
        QVERIFY(dialog);
        const QStringList rows = dialog->summary()->rows();
        QCOMPARE(rows.value(0), translate("already_paid") + "|" + App::mainCurrencyFormat(2).trimmed());
        QCOMPARE(rows.value(1), translate("remaining_amount") + "|" + App::mainCurrencyFormat(3.58).trimmed());
        QVERIFY(saveScreenshotAt(host, QStringLiteral("payment_part_paid_%1_large").arg(language), QSize(1280, 800)));
    }

    // A paid receipt opened for editing and raised to 30.00: the 20.00 it was paid is carried, 10.00 is due. The
    // header says 10.00 in every box and calls it the balance due, on the phone page and on the dialog's boxes (a
    // third currency); a bill that holds nothing still calls it the total.
    void anEditedReceiptsHeaderTellsTheAmountDue_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<bool>("held");
        for (const char *language : { "en", "kh" }) {
            QTest::addRow("%s, phone", language) << QString::fromLatin1(language) << true << true;
            QTest::addRow("%s, desktop, three currencies", language) << QString::fromLatin1(language) << false << true;
        }
        QTest::newRow("en, phone, nothing held") << "en" << true << false;
        QTest::newRow("en, desktop, three currencies, nothing held") << "en" << false << false;
    }
    void anEditedReceiptsHeaderTellsTheAmountDue()
    {
        QFETCH(QString, language);
        QFETCH(bool, phone);
        QFETCH(bool, held);
        if (!phone)
            addBaht();
        QVERIFY(openSaleScreen(language, phone ? 400 : 1280, 30.0));
        const double due = held ? 10.0 : 30.0;
        if (held) {
            SaleModel bill = saleController()->sale();
            SalePaymentModel paid = cashPayment(20.0);
            paid.id = uuid::v4();
            paid.is_payment_from_pos = true;
            bill.sale_payments = std::vector<SalePaymentModel> { paid };
            sale_surplus::removeTerminalPayments(bill);
            saleController()->isEdit = true;
            saleController()->replaceSale(bill);
        }
        QStringList header;
        if (phone) {
            saleController()->onSmallScreenPaymentPressed();
            QVERIFY(QTest::qWaitFor([&] { return qobject_cast<SalePaymentScreen *>(widgetUi->topScreen()); }, 5000));
            header = qobject_cast<SalePaymentScreen *>(widgetUi->topScreen())->headerTexts();
        } else {
            SalePaymentModalWidget *dialog = openDialogAgain();
            QVERIFY(dialog);
            header = dialog->headerTexts();
        }
        const QString title = translate(held ? "balance_due" : "total_amount");
        const QString main = App::mainCurrencyFormat(due);
        const QString riel = App::currencyFormat(2, due * 4100);
        if (phone)
            QCOMPARE(header, QStringList({ title.toUpper(), main, riel }));
        else
            QCOMPARE(header, QStringList({ main, title, riel, App::currencyFormat(3, due * 35) }));
        QVERIFY(saveScreenshotAt(host,
            QStringLiteral("payment_edited_receipt_%1_%2%3")
                .arg(language, QString::fromLatin1(phone ? "phone" : "large"),
                    QString::fromLatin1(held ? "" : "_nothing_held")),
            QSize(phone ? 400 : 1280, 800)));
    }
};

ORLIX_REGISTER_GUI_TEST(TstPaymentHeldScreens)
#include "tst_payment_held_screens.moc"
