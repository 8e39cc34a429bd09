// The split-bill page and its two dialogs on screen, against the back office: the quantity keys, the bill's
// line summary, a line moved by press-and-hold (its quantity asked) and saved bill by bill, a failed second
// post kept for a retry, taps that select, columns reordered and hidden; screenshots in English and Khmer.

#include "core/extensions/hex_color.h"
#include "core/languages/language.h"
#include "routed_window.h"
#include "sale_split/split_fixture.h"
#include "screenshot.h"
#include "ui/app/ui_registrations.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/screens/sale_screens/sale_information_widgets.h"
#include "ui/screens/sale_screens/sale_keypad_widget.h"
#include "ui/screens/sale_screens/sale_order_item_widgets.h"
#include "ui/screens/split_bill_screens/sale_confirm_item_quantity_modal_widget.h"
#include "ui/screens/split_bill_screens/sale_split_bill_columns.h"
#include "ui/screens/split_bill_screens/sale_split_bill_drag.h"
#include "ui/screens/split_bill_screens/sale_split_bill_drawer_widget.h"
#include "ui/screens/split_bill_screens/sale_split_bill_line_widgets.h"
#include "ui/screens/split_bill_screens/sale_split_bill_screen.h"
#include "ui/screens/split_bill_screens/view_sale_product_modal_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/keypad_button_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/text_widget.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>

using namespace split_fixture;

namespace {

// Index of the soft drink (203, three of them) on the fixture's open bill of T1.
constexpr int kSoftDrinkLine = 4;

// Waits up to five seconds for the widget to show, then clicks its centre. A null pointer stops at
// the first check, before the wait reads it. QVERIFY returns only from this helper, so after a
// failed click the calling test still runs on to its next line.
void click(QWidget *w)
{
    QVERIFY(w);
    QVERIFY(QTest::qWaitFor([w] { return w->isVisible(); }, 5000));
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Press-and-hold on a widget, then let go over a point of another: the hold is given by the events' own time.
void holdAndDrop(QWidget *from, QWidget *over, QPoint overPos)
{
    QTest::mousePress(from, Qt::LeftButton, {}, from->rect().center());
    // The move and the release are sent to the widget that was pressed, so the drop point goes
    // through global coordinates into that widget's own. It may well lie outside its rectangle.
    const QPoint at = from->mapFromGlobal(over->mapToGlobal(overPos));
    // The delay is 100 ms longer than the tracker's hold time, so the move comes late enough to
    // count as a drag after a hold. The release that follows is at the same point.
    QTest::mouseMove(from, at, SaleSplitBillDragTracker::holdMs + 100);
    QTest::mouseRelease(from, Qt::LeftButton, {}, at);
}

// "203:2": a bill's lines by product and quantity, as in the controller tests.
QString productsOf(const GroupSaleModel &g)
{
    return contents(g.sale);
}

} // namespace

// Each test function, and each data row, gets its own station from init(). The tests of one widget
// build it directly and leave host null; those that need routes or the Ui port go through
// openHost(), openSaleScreen() or openSplit(), each of which builds on the one before. Since a
// save changes the bills in the back office, no test may count on what an earlier one left.
class TstSplitBillScreens : public QObject
{
    Q_OBJECT

    std::unique_ptr<SplitStation> station;
    // Both pointers are filled in by openRoutedWindow(). Only the window is deleted in cleanup();
    // widgetUi is just set back to null. Tests that open no window leave both null, and deleting a
    // null host does nothing.
    QWidget *host = nullptr;
    WidgetUi *widgetUi = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        setupLocator();
        QVERIFY(registerWidgetFonts());
        // A static setting, made once and kept for the whole run. Tests that tap one card several
        // times wait for its badge between the taps.
        TapSurface::setDoubleTapTimeout(60);
    }
    // Qt Test calls this before every data row too. If the sale cannot be started, the check fails
    // here and the test function itself is not run.
    void init()
    {
        station = std::make_unique<SplitStation>();
        QVERIFY(station->startSale());
        // A static flag that would otherwise carry over from one test to the next.
        App::isPrintOnLocal = false;
    }
    void cleanup()
    {
        // The order matters: the port is handed the station's fake Ui first, so that nothing
        // called while the window is torn down goes to a Ui on its way out. The window goes next,
        // and the station last, as its back office serves the screens in that window.
        if (station)
            ui_port::install(&station->fakeUi());
        delete host;
        host = nullptr;
        widgetUi = nullptr;
        station.reset();
        // The language is held in two global places and both are put back. Without this a Khmer
        // screenshot row would leave its language to later tests, which compare English texts such
        // as "Show data".
        Language::setCurrent(QStringLiteral("en"));
        App::currentLanguage = QStringLiteral("en");
    }

    // --- the quantity dialog

    void quantityKeys_data()
    {
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<QStringList>("keys"); // "<" is the back key
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("canAccept");
        QTest::newRow("the maximum shows first") << "3" << QStringList {} << "3" << true;
        // The maximum on show is only a proposal: with 3 showing, the key 2 gives "2" and not
        // "32".
        QTest::newRow("the first key replaces it") << "3" << QStringList { "2" } << "2" << true;
        QTest::newRow("above the maximum") << "3" << QStringList { "4" } << "4" << false;
        // The second point is ignored, so 1 . . 5 reads "1.5".
        QTest::newRow("one point") << "3" << QStringList { "1", ".", ".", "5" } << "1.5" << true;
        // Back clears the whole entry in one press: "1.5" becomes empty, not "1.", and an empty
        // amount cannot be accepted.
        QTest::newRow("back empties") << "3" << QStringList { "1", ".", "5", "<" } << "" << false;
        QTest::newRow("00 appends") << "300" << QStringList { "1", "00" } << "100" << true;
        // The first zero replaces the 3, the next twenty are appended and the 22nd is dropped. The
        // result is worth 0, which is below the maximum and still cannot be accepted.
        QTest::newRow("21 characters take no more")
            << "3" << QStringList(22, QStringLiteral("0")) << QString(21, QLatin1Char('0')) << false;
        // The separator stays in the amount on show and is dropped only when the amount is handed
        // over. The next row types 1234 against the same maximum, so the limit has to be read as
        // 1234 despite its comma.
        QTest::newRow("grouped maximum") << "1,234" << QStringList {} << "1,234" << true;
        QTest::newRow("typed up to a grouped maximum")
            << "1,234" << QStringList { "1", "2", "3", "4" } << "1234" << true;
        // With a maximum that is no number the keys still work, but no amount can be accepted.
        QTest::newRow("unreadable maximum") << "x" << QStringList { "1" } << "1" << false;
    }
    void quantityKeys()
    {
        QFETCH(QString, maximum);
        QFETCH(QStringList, keys);
        QFETCH(QString, amount);
        QFETCH(bool, canAccept);
        QStringList accepted;
        SaleConfirmItemQuantityModalWidget dialog([&](const QString &a) { accepted << a; }, maximum, [] {});
        dialog.resize(300, 341);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The cast gives both branches of the conditional one type, QWidget pointer, since the
        // back key and the digit keys come from different calls.
        for (const QString &k : keys)
            click(k == u"<" ? static_cast<QWidget *>(dialog.keypad()->backKey()) : dialog.keypad()->key(k));
        QCOMPARE(dialog.amountText(), amount);
        // The dialog and its keypad each report the amount, and the two must agree after every
        // sequence of keys.
        QCOMPARE(dialog.keypad()->value(), amount);
        QCOMPARE(dialog.acceptButton()->isTapEnabled(), canAccept);
        // Accepting all is tied to the typed amount as well: with 4 typed against a maximum of 3,
        // both buttons are off.
        QCOMPARE(dialog.acceptAllButton()->isTapEnabled(), canAccept);
        if (canAccept) {
            click(dialog.acceptButton());
            QVERIFY(QTest::qWaitFor([&] { return accepted.size() == 1; }, 5000));
            // The callback gets the amount without commas: "1,234" on show arrives as "1234".
            QCOMPARE(accepted.first(), QString(amount).remove(u','));
        }
    }

    // Through the Ui port: the dialog is gone before the opener hears the amount, which carries no separator.
    void quantityDialogHandsBackWithoutSeparators_data()
    {
        QTest::addColumn<QString>("button"); // "accept", "all" or "cancel"
        QTest::addColumn<QStringList>("answers");
        QTest::newRow("accept typed") << "accept" << QStringList { "2" };
        QTest::newRow("accept all") << "all" << QStringList { "1234" };
        QTest::newRow("cancel") << "cancel" << QStringList {};
    }
    void quantityDialogHandsBackWithoutSeparators()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, answers);
        QVERIFY(openHost(QStringLiteral("en"), 1280));
        QStringList heard;
        // Starts as true, so the last check passes only if the callback ran and found the dialog
        // closed.
        bool openWhenHeard = true;
        QVariantMap args;
        args.insert(split_bill_quantity_dialog::argTitle, QStringLiteral("Quantity ( 1,234 )"));
        args.insert(split_bill_quantity_dialog::argMaximum, QStringLiteral("1,234"));
        args.insert(
            split_bill_quantity_dialog::argOnAccept, QVariant::fromValue(UiValueCallback([&](const QVariant &v) {
                // Read inside the callback, as that is the moment that counts: asked later, the
                // dialog would be closed in any case.
                openWhenHeard = widgetUi->isDialogOpen();
                heard << v.toString();
            })));
        widgetUi->showDialog(split_bill_quantity_dialog::name, args);
        auto *dialog = quantityDialog();
        QVERIFY(dialog);
        if (button == u"accept") {
            click(dialog->keypad()->key(QStringLiteral("2")));
            click(dialog->acceptButton());
        } else if (button == u"all") {
            // No key is pressed here, so the answer is the whole maximum, "1,234", handed over as
            // "1234".
            click(dialog->acceptAllButton());
        } else {
            click(dialog->cancelButton());
        }
        // The answers are compared as soon as the dialog is seen to be closed, so an amount must
        // have arrived by then. For cancel the list has to be empty: closing without an amount
        // calls nobody.
        QVERIFY(QTest::qWaitFor([&] { return !widgetUi->isDialogOpen(); }, 5000));
        QCOMPARE(heard, answers);
        if (!answers.isEmpty())
            QVERIFY(!openWhenHeard);
    }

    // --- the line summary

    void theSummaryAddsUpLikeLinesAndLeavesOutVoided()
    {
        // Seven lines become three rows. Product 101 in its normal portion comes three times, 1 +
        // 2 + 1 = 4; 201 stands alone with 1; the Large 101 is a group of its own with 5. The
        // voided 202 and the 203 with another status are left out.
        SaleModel bill;
        std::vector<SaleProductModel> lines;
        // The minute sets the order in which the lines were placed. All lines get the same
        // modifier text, so only product and portion can tell the groups apart here.
        const auto at = [](SaleProductModel l, int minute) {
            l.created_date = DateTime::local(2024, 6, 1, 9, minute);
            l.sale_product_modifier_name = QStringLiteral("Less spicy");
            return l;
        };
        lines.push_back(at(line(101, 2, 1), 1));
        lines.push_back(at(line(101, 2, 2), 2));
        lines.push_back(at(line(201, 2, 1), 3));
        lines.push_back(at(line(101, 2, 1), 4));
        // The same product with another portion name must not be added to the 4 of the normal
        // portion.
        SaleProductModel large = at(line(101, 2, 5), 5);
        large.portion_name = QStringLiteral("Large");
        lines.push_back(large);
        SaleProductModel voided = at(line(202, 2, 1), 6);
        voided.is_deleted = true;
        lines.push_back(voided);
        lines.push_back(at(line(203, 3, 1), 7)); // a status that is not shown
        bill.sale_products = lines;

        const std::vector<SaleProductModel> rows = ViewSaleProductModalWidget::summaryLines(bill);
        QStringList got;
        for (const SaleProductModel &r : rows)
            got << QString::number(r.product_id.value_or(0)) + u'/' + r.portion_name.value_or(QString()) + u':'
                    + QString::number(r.quantity);
        // The normal portion's name is taken from the fixture's own line, so the expected text
        // follows the fixture if that name changes.
        const QString normal = line(101).portion_name.value_or(QString());
        // Newest first: each group stands where its first line was ordered.
        QCOMPARE(got,
            QStringList({ QStringLiteral("101/Large:5"),
                QStringLiteral("201/") + line(201).portion_name.value_or(QString()) + QStringLiteral(":1"),
                QStringLiteral("101/") + normal + QStringLiteral(":4") }));
        // The bill itself is left as it was.
        QCOMPARE(bill.get_sale_products()[0].quantity, 1.0);
        ViewSaleProductModalWidget widget(bill);
        QCOMPARE(widget.rows().size(), 3);
        // The last row is the oldest group, the normal 101, and its text has to begin with the sum
        // 4 and not with the 1 of its first line.
        QVERIFY(widget.rows()[2]->texts().first().startsWith(App::numberFormat(4)));
    }

    // --- the column foot: the coupon row shows a bill's coupon, and only when it holds one

    void aColumnFootShowsACouponOnlyWhenTheBillHasOne_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("shown");
        QTest::newRow("no coupon") << QString() << 0.0 << false;
        QTest::newRow("coupon applied") << QStringLiteral("CV-0007") << 2.0 << true;
    }
    void aColumnFootShowsACouponOnlyWhenTheBillHasOne()
    {
        QFETCH(QString, number);
        QFETCH(double, amount);
        QFETCH(bool, shown);
        // The feature list is global. A failed check returns from the test at once, so the copy is
        // put back by a scope guard, which runs on every way out.
        const std::vector<SystemFeatureModel> features = App::systemFeatureList;
        const auto restore = qScopeGuard([features] { App::systemFeatureList = features; });
        // The feature is present for both data rows, so a missing coupon row can only come from
        // the bill and not from the feature being off. It is added only when the list lacks it, to
        // avoid a duplicate.
        if (!App::systemHasFeature(QStringLiteral("CPV"))) {
            SystemFeatureModel cpv;
            cpv.feature_code = QStringLiteral("CPV");
            App::systemFeatureList.push_back(cpv);
        }
        SaleModel bill;
        bill.sale_products = std::vector<SaleProductModel> { line(101, 2, 2) };
        // Without a coupon the number is left unset instead of being set to an empty string.
        if (!number.isEmpty())
            bill.coupon_number = number;
        bill.coupon_voucher_amount = amount;
        SaleSplitBillInvoiceFooterWidget foot(bill);
        // The row is looked up by its object name. A null result means that it was not built at
        // all, which is stricter than being hidden.
        QWidget *row = foot.findChild<QWidget *>(QStringLiteral("couponRow"));
        QCOMPARE(row != nullptr, shown);
        QStringList couponRows;
        // The printed summary is checked along with the widget. Its rows are text with fields
        // parted by "|", and section 0 to 0 keeps the label in front of the first bar. Without a
        // coupon no row may start with COUPON.
        for (const QString &r : foot.summary()->rows()) {
            if (r.startsWith(QStringLiteral("COUPON")))
                couponRows << r.section(u'|', 0, 0);
        }
        QCOMPARE(couponRows,
            shown ? QStringList { QStringLiteral("COUPON: # ") + App::getValueCouponCodeFormat(number) }
                  : QStringList {});
    }

    // --- the line card

    void aLineCardShowsWhatTheLineHolds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("left"); // "{disc}" stands for the discount row
        QTest::addColumn<QStringList>("right"); // "{unit}": 2 x 3.50, "{amount}": 7.00
        QTest::addColumn<bool>("struck");
        const QStringList plain { "{unit}", "{amount}" };
        QTest::newRow("Normal portion adds nothing") << "plain" << QStringList { "Fried Rice" } << plain << false;
        QTest::newRow("other portion") << "large" << QStringList { "Fried Rice Large" } << plain << false;
        QTest::newRow("seat and note") << "seat" << QStringList { "Fried Rice", "SEAT #2", "Note : no ice" } << plain
                                       << false;
        // The amount is before the line discount, which shows on the left.
        QTest::newRow("discounted") << "discount" << QStringList { "Fried Rice", "{disc}" } << plain << false;
        QTest::newRow("free") << "free" << QStringList { "Fried Rice" } << QStringList { "{unit}", "Free" } << false;
        QTest::newRow("voided") << "voided" << QStringList { "Fried Rice" } << plain << true;
    }
    void aLineCardShowsWhatTheLineHolds()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, left);
        QFETCH(QStringList, right);
        QFETCH(bool, struck);
        Language::setCurrent(QStringLiteral("en"));
        // The third argument is the quantity: 2 at the price of 3.50 set below makes 7.00. Ten
        // percent of that is the 0.70 expected in the discount row.
        SaleProductModel l = line(101, 2, 2);
        l.price = 3.5;
        // Set to an empty list so that the line has no modifiers to show and the expected left
        // texts are the name and the rows added below.
        l.sale_product_modifiers = std::vector<SaleProductModifierModel> {};
        if (kind == u"large")
            l.portion_name = QStringLiteral("Large");
        if (kind == u"seat") {
            l.seat_number = QStringLiteral("2");
            l.note = QStringLiteral("no ice");
        }
        if (kind == u"discount") {
            l.sale_product_discount_type = QStringLiteral("Percent");
            l.sale_product_discount_value = 10;
        }
        if (kind == u"free")
            l.is_free = true;
        // Voiding sets both the deleted flag and status 4. The card is checked to be struck
        // through and to wear the colour of that status.
        if (kind == u"voided") {
            l.is_deleted = true;
            l.status_id = 4;
        }
        // Puts the real texts in place of the marks from the data table. Amounts go through the
        // application's own formatters, so the table need not know the currency's sign or
        // decimals.
        const auto fill = [](QStringList texts) {
            for (QString &t : texts) {
                t.replace(QStringLiteral("{unit}"), QStringLiteral("2 x ") + App::mainCurrencyFormat(3.5));
                // Trimmed because the card's amount is expected without the spaces that the
                // formatter may put around it. The unit price and the discount keep theirs.
                t.replace(QStringLiteral("{amount}"), App::mainCurrencyFormat(7.0).trimmed());
                t.replace(QStringLiteral("{disc}"),
                    QStringLiteral("Disc (") + App::percentFormat(10) + QStringLiteral(") =  ")
                        + App::mainCurrencyFormat(0.7));
            }
            return texts;
        };
        left = fill(left);
        right = fill(right);
        SaleSplitBillLineCard card(l, 0, 0);
        QCOMPARE(card.content()->leftTexts(), left);
        QCOMPARE(card.content()->rightTexts(), right);
        QCOMPARE(card.content()->isStruck(), struck);
        QCOMPARE(card.badgeText(), QString());
        if (struck)
            QCOMPARE(card.content()->statusColor(),
                HexColor::fromHex(App::getSaleProductStatus(4)->color.value_or(QString())));
    }

    // --- the split page

    // A line of three is dropped on the second bill without a selection: the dialog asks how many; one goes.
    // The save posts the bill on screen, then the second bill, and closes the split and the sale screen.
    void aLineMovedByHoldIsAskedForAndSavedBillByBill()
    {
        SaleSplitBillScreen *page = openSplit(QStringLiteral("en"), 1280);
        QVERIFY(page);
        SaleSplitBillColumnStrip *strip = page->strip();
        QCOMPARE(strip->columns().size(), 2);
        SaleSplitBillColumnWidget *second = strip->columns()[1];
        // The soft drink is dropped near the top of the second bill's line area, which is why it
        // is expected in front of the 103 already there: "203:1 103:1".
        holdAndDrop(strip->columns()[0]->cards()[kSoftDrinkLine], second->lineArea(), QPoint(20, 5));
        SaleConfirmItemQuantityModalWidget *dialog = quantityDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->amountText(), QStringLiteral("3"));
        QVERIFY(saveScreenshotAt(host, QStringLiteral("split_quantity_en_large"), QSize(1280, 800)));
        // The typed 1 replaces the proposed 3. Of the three drinks, one goes to the second bill
        // and two stay, in their old place at the end of the first.
        click(dialog->keypad()->key(QStringLiteral("1")));
        click(dialog->acceptButton());
        SaleSplitBillController *c = page->controller();
        QVERIFY(QTest::qWaitFor([&] { return !widgetUi->isDialogOpen(); }, 5000));
        QCOMPARE(productsOf(c->bills()[0]), QStringLiteral("101:2 201:1 204:1 202:1 203:2"));
        QCOMPARE(productsOf(c->bills()[1]), QStringLiteral("203:1 103:1"));
        // The columns follow.
        QVERIFY(QTest::qWaitFor(
            [&] { return page->strip()->columns().size() == 2 && page->strip()->columns()[1]->cards().size() == 2; },
            5000));
        QVERIFY(page->strip()->columns()[1]->cards()[0]->content()->rightTexts().first().startsWith(u"1 x "));

        // Empties the back office's record of requests, so that the two posts counted below belong
        // to this save alone.
        station->bo->clear();
        click(page->saveButton());
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentRoute() != sale_split_bill_screen::route; }, 15000));
        const QList<Json> posts = station->saveBodies();
        // Order counts as well as number: the open bill is posted first, then the held one, and
        // each carries its own share of the split drink, 2 and 1.
        QCOMPARE(posts.size(), 2);
        QCOMPARE(str(posts[0]["id"]), kOpenBill);
        QCOMPARE(str(posts[1]["id"]), kHeldBill);
        QCOMPARE(quantityOf(posts[0], 203), 2.0);
        QCOMPARE(quantityOf(posts[1], 203), 1.0);
        QVERIFY(widgetUi->currentRoute() != sale_routes::saleScreen);
    }

    // The second bill's post is lost and the server cannot be asked about it: the page stays with the first bill
    // saved and each head says which bill went through. Closing asks first: "stay" keeps the page; "save the rest"
    // asks about the second bill's post and posts the second bill only.
    void aFailedSecondPostKeepsThePageAndTheRetryPostsTheRest()
    {
        BackOffice *bo = station->bo.get();
        bool failOnce = true;
        // Set before the page opens. The lambda holds failOnce by reference, so the first post of
        // the held bill fails and a later one is stored as usual.
        bo->route(QStringLiteral("Sale/Save"), [&](const BackOffice::Request &r) {
            const Json body = r.json();
            if (str(body["id"]) == kHeldBill && failOnce) {
                failOnce = false;
                // The failing read is armed only when the post fails. Armed earlier, it would be
                // used up by a read of the same bill while the page loads, and the check after the
                // lost post would get its answer.
                bo->failNext(QStringLiteral("Sale(") + kHeldBill + u')', BackOffice::Fault::withStatus(503),
                    BackOffice::Method::Get);
                return BackOffice::Reply::message(QStringLiteral("internal_server_error"), 500);
            }
            // All other posts really are stored, so the first bill is saved in the back office
            // when the second one fails.
            return BackOffice::Reply::json(bo->store().save(QStringLiteral("Sale"), body));
        });
        SaleSplitBillScreen *page = openSplit(QStringLiteral("en"), 1280);
        QVERIFY(page);
        SaleSplitBillController *c = page->controller();
        // One tap selects one of the three; the hold moves what is selected without asking.
        click(page->strip()->columns()[0]->cards()[kSoftDrinkLine]);
        // Cards and columns are looked up again on every try instead of being kept in a variable,
        // since the strip may have built new ones after a change.
        QVERIFY(QTest::qWaitFor(
            [&] { return page->strip()->columns()[0]->cards()[kSoftDrinkLine]->badgeText() == u"1"; }, 5000));
        holdAndDrop(page->strip()->columns()[0]->cards()[kSoftDrinkLine], page->strip()->columns()[1]->lineArea(),
            QPoint(20, 5));
        // The selection of 1 already says how many are to go, so no quantity is asked. Without
        // one, the same drag opens the dialog.
        QVERIFY(!widgetUi->isDialogOpen());
        QCOMPARE(productsOf(c->bills()[1]), QStringLiteral("203:1 103:1"));

        station->bo->clear();
        click(page->saveButton());
        // Waits for both posts to have been sent and for the controller to have finished. The
        // count alone could be reached while the second answer is still being dealt with.
        QVERIFY(QTest::qWaitFor([&] { return station->saves().size() == 2 && !c->isSaving(); }, 15000));
        QCOMPARE(widgetUi->currentRoute(), sale_split_bill_screen::route);
        // False marks a bill with nothing left to save, true one whose changes are still to be
        // posted. The failed bill also keeps the line moved to it.
        QCOMPARE(c->bills()[0].isUpdated, std::optional<bool>(false));
        QCOMPARE(c->bills()[1].isUpdated, std::optional<bool>(true));
        QCOMPARE(productsOf(c->bills()[1]), QStringLiteral("203:1 103:1"));

        // The back button is clicked further down, so the busy overlay has to be gone first.
        QVERIFY(QTest::qWaitFor([&] { return !page->overlay()->isBusy(); }, 5000));
        QVERIFY(QTest::qWaitFor(
            [&] { return page->strip()->columns()[0]->head()->saveMarkText() == QStringLiteral("Saved"); }, 5000));
        QCOMPARE(page->strip()->columns()[1]->head()->saveMarkText(), QStringLiteral("Not saved"));

        station->bo->clear();
        // Both rounds press the same back button. The route is checked before each answer, so the
        // second round also proves that "Stay" closed the question and left the page open.
        for (const QString &answer : { QStringLiteral("Stay"), QStringLiteral("Save the Rest") }) {
            click(page->appBar()->backButton());
            QPushButton *button = confirmButton(answer);
            QVERIFY(button);
            QCOMPARE(widgetUi->currentRoute(), sale_split_bill_screen::route);
            click(button);
            QVERIFY(QTest::qWaitFor([&] { return !widgetUi->isDialogOpen(); }, 5000));
        }
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentRoute() != sale_split_bill_screen::route; }, 15000));
        // Only one post is made on the retry, for the held bill. The first bill went through
        // before and must not be sent twice.
        QCOMPARE(station->saves().size(), 1);
        QCOMPARE(str(station->saveBodies()[0]["id"]), kHeldBill);
    }

    // Taps select one more each time and clear after the whole line; the head shows the bill's number and
    // offers delete on every bill but the current one; a held head drops its column elsewhere.
    void tapsSelectAndHeadsReorderColumns()
    {
        SaleSplitBillScreen *page = openSplit(QStringLiteral("en"), 1280);
        QVERIFY(page);
        SaleSplitBillController *c = page->controller();
        const auto badge = [&] { return page->strip()->columns()[0]->cards()[kSoftDrinkLine]->badgeText(); };
        // The line holds three, so the fourth tap goes back to nothing selected: an empty badge
        // and a selected quantity of 0.
        const QStringList badges { "1", "2", "3", "" };
        for (int i = 0; i < badges.size(); ++i) {
            click(page->strip()->columns()[0]->cards()[kSoftDrinkLine]);
            // The controller is compared right after the tap, while the badge is given time to
            // follow.
            QCOMPARE(c->bills()[0].sale.get_sale_products()[kSoftDrinkLine].selectedQuantity, i < 3 ? i + 1.0 : 0.0);
            QVERIFY(QTest::qWaitFor([&] { return badge() == badges[i]; }, 5000));
        }

        SaleSplitBillColumnWidget *first = page->strip()->columns()[0];
        SaleSplitBillColumnWidget *second = page->strip()->columns()[1];
        QVERIFY(!first->head()->deleteButton());
        QVERIFY(second->head()->deleteButton());
        QCOMPARE(second->head()->texts(),
            QStringList({ QStringLiteral("N° : 2"),
                QStringLiteral("#") + c->bills()[1].sale.sale_number.value_or(QString()) }));

        // Dropping the second head on the first swaps the two bills in the controller at once; the
        // columns are waited for below.
        holdAndDrop(second->head(), first->head(), QPoint(10, 10));
        QCOMPARE(c->bills()[0].generateId, kHeldBill);
        QCOMPARE(c->bills()[1].generateId, kOpenBill);
        // A short press on a head is no drag.
        QVERIFY(QTest::qWaitFor(
            [&] { return page->strip()->columns().size() == 2 && page->strip()->columns()[0]->billId() == kHeldBill; },
            5000));
        // A plain click has no hold before it, so the order from the drag has to stay as it is.
        click(page->strip()->columns()[0]->head());
        QCOMPARE(c->bills()[0].generateId, kHeldBill);
    }

    // Hiding every bill from the drawer leaves only "show_data", which shows them all again; a new bill has
    // no number yet.
    void hiddenBillsComeBackThroughShowData()
    {
        SaleSplitBillScreen *page = openSplit(QStringLiteral("en"), 1280);
        QVERIFY(page);
        SaleSplitBillController *c = page->controller();
        // The new bill takes the second place, between the current bill and the held one, hence
        // the index 1 below. Its cart is empty.
        click(page->newBillButton());
        QVERIFY(QTest::qWaitFor([&] { return page->strip()->columns().size() == 3; }, 10000));
        QCOMPARE(page->strip()->columns()[1]->head()->texts().last(), QStringLiteral("#New"));
        QVERIFY(page->strip()->columns()[1]->emptyCart());

        SaleSplitBillDrawerWidget *drawer = page->openDrawer();
        QVERIFY(drawer);
        QCOMPARE(drawer->tiles().size(), 3);
        // With every bill on show there is nothing to bring back, so the button is not offered.
        QVERIFY(!drawer->showAllButton());
        // Once it has slid in.
        QVERIFY(
            QTest::qWaitFor([&] { return drawer->x() + drawer->width() <= drawer->parentWidget()->width(); }, 5000));
        QVERIFY(saveScreenshotAt(host, QStringLiteral("split_drawer_en_large"), QSize(1280, 800)));
        click(drawer->hideAllButton());
        QVERIFY(QTest::qWaitFor([&] { return page->strip()->showDataButton() != nullptr; }, 5000));
        QVERIFY(page->strip()->columns().isEmpty());
        QCOMPARE(page->strip()->showDataButton()->text(), QStringLiteral("Show data"));
        // The total counts hidden bills too: no column is left, yet it still says 3.
        QCOMPARE(page->totalBillsText()->plainText(), QStringLiteral("Total Bill: 3"));
        click(page->strip()->showDataButton());
        QVERIFY(QTest::qWaitFor([&] { return page->strip()->columns().size() == 3; }, 5000));
        // Checks the bills' own flags besides the columns, as the hiding is kept in the
        // controller's data.
        QVERIFY(std::all_of(
            c->bills().begin(), c->bills().end(), [](const GroupSaleModel &g) { return g.isVisibled == true; }));
    }

    // --- pictures: the summary and quantity dialogs and the page with two bills and a badge, both layouts

    void screenshots_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("width");
        QTest::newRow("en large") << "en" << 1280;
        QTest::newRow("kh large") << "kh" << 1280;
        QTest::newRow("en phone") << "en" << 400;
        QTest::newRow("kh phone") << "kh" << 400;
    }
    void screenshots()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        // The same limit of 800 is used below for what the page should show, so both the file
        // names and the checks depend on it: 1280 is large, 400 is phone.
        const QString size = width > 800 ? QStringLiteral("large") : QStringLiteral("phone");
        const QString suffix = language + u'_' + size;
        QVERIFY(openSaleScreen(language, width));
        SaleController *sale = Registry::instance().find<SaleController>();
        sale->onMenuViewSaleProductPressed();
        QVERIFY(QTest::qWaitFor([&] { return currentDialogHas<ViewSaleProductModalWidget>(); }, 5000));
        QVERIFY(saveScreenshotAt(host, QStringLiteral("view_sale_product_") + suffix, QSize(width, 800)));
        widgetUi->closeDialog();
        QVERIFY(QTest::qWaitFor([&] { return !widgetUi->isDialogOpen(); }, 5000));

        SaleSplitBillScreen *page = pushSplit();
        QVERIFY(page);
        // The page lays itself out within the window: a phone's window keeps its width, the columns scroll.
        QTest::qWait(50);
        QCOMPARE(host->width(), width);
        // A larger minimum width would push the window beyond the 400 of a phone. The short wait
        // above lets the layout settle before the widths are read.
        QVERIFY(page->minimumSizeHint().width() <= width);
        QCOMPARE(page->isLarge(), width > 800);
        // The phone layout has its own buttons for a new bill and for saving, and the large one
        // has its save button. Exactly one of the two save buttons may be visible at either width.
        QCOMPARE(page->appBarNewBillButton()->isVisible(), width <= 800);
        QCOMPARE(page->phoneSaveButton()->isVisible(), width <= 800);
        QCOMPARE(page->saveButton()->isVisible(), width > 800);
        click(page->strip()->columns()[0]->cards()[kSoftDrinkLine]);
        QVERIFY(QTest::qWaitFor(
            [&] { return page->strip()->columns()[0]->cards()[kSoftDrinkLine]->badgeText() == u"1"; }, 5000));
        QVERIFY(saveScreenshotAt(host, QStringLiteral("split_bill_") + suffix, QSize(width, 800)));

        // The move is asked of the controller directly, with no drag. The quantity is still asked
        // although one soft drink is selected, because the selection belongs to another line.
        // Cancelling leaves the bills as they were.
        page->controller()->onSaleProductItemMoved(0, 0, 0, 1);
        QVERIFY(quantityDialog());
        QVERIFY(saveScreenshotAt(host, QStringLiteral("split_quantity_") + suffix, QSize(width, 800)));
        click(quantityDialog()->cancelButton());
        QVERIFY(QTest::qWaitFor([&] { return !widgetUi->isDialogOpen(); }, 5000));

        // Half saved: the held bill's post is lost after the bill on screen went through and the check cannot
        // read it either; closing asks.
        BackOffice *bo = station->bo.get();
        // Unlike in the retry test, the held bill's post fails each time here, since the test ends
        // with the page half saved and never tries again.
        bo->route(QStringLiteral("Sale/Save"), [bo](const BackOffice::Request &r) {
            const Json body = r.json();
            if (str(body["id"]) == kHeldBill) {
                bo->failNext(QStringLiteral("Sale(") + kHeldBill + u')', BackOffice::Fault::withStatus(503),
                    BackOffice::Method::Get);
                return BackOffice::Reply::message(QStringLiteral("internal_server_error"), 500);
            }
            return BackOffice::Reply::json(bo->store().save(QStringLiteral("Sale"), body));
        });
        SaleSplitBillController *c = page->controller();
        c->onDownloadItemPressed(kHeldBill);
        c->onSavePressed();
        // isSaveTried is needed in this condition: before a save has begun isSaving() is false as
        // well, and the wait could end too early.
        QVERIFY(QTest::qWaitFor([&] { return c->isSaveTried && !c->isSaving() && !page->overlay()->isBusy(); }, 15000));
        QVERIFY(QTest::qWaitFor([&] { return !page->strip()->columns()[0]->head()->saveMarkText().isEmpty(); }, 5000));
        QVERIFY(saveScreenshotAt(host, QStringLiteral("split_half_saved_") + suffix, QSize(width, 800)));
        click(page->appBar()->backButton());
        // Looked up by its translated text, because this test runs in Khmer too, where the English
        // word would not be found.
        QVERIFY(confirmButton(translate(QStringLiteral("stay"))));
        QVERIFY(saveScreenshotAt(host, QStringLiteral("split_close_ask_") + suffix, QSize(width, 800)));
    }

private:
    // Gives the quantity of the first line with that product. A missing product gives -1, which
    // matches no expected quantity, so the comparison fails with a clear value.
    static double quantityOf(const Json &bill, int productId)
    {
        for (const Json &l : bill["sale_products"]) {
            if (l["product_id"] == Json(productId))
                return l["quantity"].get<double>();
        }
        return -1;
    }

    // A button of the confirmation on screen, by its text.
    QPushButton *confirmButton(const QString &text) const
    {
        // The dialog may open late, so its buttons are searched again on each try, for up to five
        // seconds. The wait's own result is dropped: found is still null after a timeout, and
        // callers check for that.
        QPushButton *found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                QWidget *d = widgetUi->currentDialog();
                const auto buttons = d ? d->findChildren<QPushButton *>() : QList<QPushButton *> {};
                for (QPushButton *b : buttons) {
                    if (b->text() == text)
                        found = b;
                }
                return found != nullptr;
            },
            5000);
        return found;
    }

    // False, and not a crash, when there is no window or no dialog yet, which lets it serve as the
    // condition of a wait.
    template <class T> bool currentDialogHas() const
    {
        return widgetUi && widgetUi->currentDialog() && widgetUi->currentDialog()->findChild<T *>();
    }

    // Waits for the quantity dialog and gives null if it has not come within five seconds. It
    // looks at the current dialog only, so a test can call it again instead of keeping the
    // pointer.
    SaleConfirmItemQuantityModalWidget *quantityDialog() const
    {
        if (!QTest::qWaitFor([&] { return currentDialogHas<SaleConfirmItemQuantityModalWidget>(); }, 5000))
            return nullptr;
        return widgetUi->currentDialog()->findChild<SaleConfirmItemQuantityModalWidget *>();
    }

    bool openHost(const QString &language, int width)
    {
        return openRoutedWindow(host, widgetUi, language, QSize(width, 800));
    }

    // The fixture's open bill of T1 on the sale screen.
    bool openSaleScreen(const QString &language, int width)
    {
        if (!openHost(language, width))
            return false;
        // Route arguments travel as text: the table and the sale type as JSON, the guest count as
        // "2".
        QVariantMap args;
        args.insert(sale_routes::argSaleId, kOpenBill);
        args.insert(sale_routes::argTable, json::dump(tableNamed(QStringLiteral("T1")).toJson()));
        args.insert(sale_routes::argSaleType, json::dump(saleTypeNamed(kT1Dine).toJson()));
        args.insert(sale_routes::argGuestCover, QStringLiteral("2"));
        widgetUi->navigate(sale_routes::saleScreen, args);
        // The controller is fetched from the registry on each try and may be null until the screen
        // has made it. The sale is ready only once it has stopped loading.
        return QTest::qWaitFor(
            [] {
                auto *c = Registry::instance().find<SaleController>();
                return c && !c->isLoading();
            },
            15000);
    }

    SaleSplitBillScreen *pushSplit()
    {
        // Requests made while the sale screen loaded are dropped from the record before the split
        // page opens.
        station->bo->clear();
        widgetUi->navigate(sale_split_bill_screen::route, {});
        SaleSplitBillScreen *page = nullptr;
        const bool ready = QTest::qWaitFor(
            [&] {
                page = qobject_cast<SaleSplitBillScreen *>(widgetUi->topScreen());
                // Loading being over is not enough, as the columns may come later than the bills.
                // Tests index the columns directly, so there has to be one for each bill.
                return page && page->controller() && !page->controller()->isLoading()
                    && page->strip()->columns().size() == int(page->controller()->bills().size());
            },
            15000);
        // On a timeout the result is null even if the page was found, so callers never work on a
        // page that is half loaded.
        return ready ? page : nullptr;
    }

    SaleSplitBillScreen *openSplit(const QString &language, int width)
    {
        if (!openSaleScreen(language, width))
            return nullptr;
        return pushSplit();
    }
};

QTEST_MAIN(TstSplitBillScreens)
#include "tst_split_bill_screens.moc"
