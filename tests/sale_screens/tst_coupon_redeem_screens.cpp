// The coupon dialog and the redeem page over the desktop sale screen, against the back office: a voucher
// looked up, accepted and saved with the bill; a code the server does not know; scans the card must drop;
// the redeemable parked lines, a pick, and overlapping searches; with pictures in English and Khmer.

#include "adjust_screens_fixture.h"
#include "core/controllers/park_item_controllers/park_list_controller.h"
#include "core/controllers/sale_controllers/sale_apply_coupon_voucher_controller.h"
#include "core/controllers/sale_redeem_controllers/redeem_popup_routes.h"
#include "core/controllers/sale_redeem_controllers/sale_redeem_controller.h"
#include "models/test_registry.h"
#include "routed_window.h"
#include "sale/redeem_fixture.h"
#include "screenshot.h"
#include "typing.h"
#include "ui/screens/coupon_voucher_screens/apply_coupon_voucher_card_widget.h"
#include "ui/screens/coupon_voucher_screens/apply_coupon_voucher_widget.h"
#include "ui/screens/park_item_screens/redeem_screens/redeem_popup_widget.h"
#include "ui/screens/park_item_screens/redeem_screens/widgets/redeem_widgets.h"
#include "ui/screens/park_item_screens/widgets/park_item_list_widgets.h"
#include "ui/widgets/lazy_list_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_input/text_field_search_widget.h"
#include "wait_until.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace adjust_fixture;

namespace {

const QString kVoucherId = QStringLiteral("c7100101-0000-4000-8000-000000000000");
const DateTime kVoucherExpiry = DateTime::local(2030, 12, 31, 0, 0);

// "CV001" with 100 left, good until the end of 2030.
Json couponVoucher()
{
    CouponVoucherModel v;
    v.id = kVoucherId;
    v.coupon_number = QStringLiteral("CV001");
    v.expiry_date = kVoucherExpiry;
    v.unlimited = false;
    v.total_balance = 100;
    return v.toJson();
}

// Leaves the bill one line whose total, taxes included, is `total`.
void billOf(SaleController *c, double total)
{
    auto &lines = c->sale.raw().get_sale_products();
    SaleProductModel first = lines.front();
    lines = { first };
    lines.front().quantity = 1;
    lines.front().price = 1;
    const double unit = c->sale.raw().temp_total_amount();
    lines.front().price = total / unit;
    c->sale.refresh();
}

// Types a code as a keyboard-wedge scanner does, ending with Enter, wherever the keys go now.
void scan(QWidget *host, const QString &code)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : host;
    QTest::keyClicks(target, code);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : host, Qt::Key_Return);
}

// A paid bill of the back office with one parked line, copied from the parked sale 16 under new ids.
QString addParkedCopy(BackOffice &bo, int n)
{
    Json &sales = bo.collection(QStringLiteral("Sale"));
    Json copy;
    for (const Json &s : sales) {
        if (s.value("id", std::string()) == backoffice::kEarlierParkSaleId)
            copy = s;
    }
    const std::string saleId = QStringLiteral("5b0000%1-0000-4000-8000-0000000000%1").arg(n).toStdString();
    const QString lineId = QStringLiteral("5c0000%1-0001-4000-8000-0000000000%1").arg(n);
    copy["id"] = saleId;
    copy["sale_number"] = QStringLiteral("S-0000%1").arg(n).toStdString();
    copy["document_number"] = QStringLiteral("INV-0000%1").arg(n).toStdString();
    Json parked;
    for (const Json &l : copy["sale_products"]) {
        if (l.value("is_park", false))
            parked = l;
    }
    parked["id"] = lineId.toStdString();
    parked["sale_id"] = saleId;
    copy["sale_products"] = Json::array({ parked });
    sales.push_back(copy);
    return lineId;
}

// The coupon dialog in pictures: over the sale screen at 1280 by 800, and the same entry over the live
// controller in a phone's 400 by 800 (the sale screen has no phone layout here to lie under it).
bool couponShots(QWidget *host, const QString &name)
{
    if (screenshotDir().isEmpty())
        return true;
    if (!saveScreenshotAt(host, name + QStringLiteral("_large"), QSize(1280, 800)))
        return false;
    QWidget frame;
    frame.setAutoFillBackground(true);
    QPalette pal = frame.palette();
    pal.setColor(QPalette::Window, QColor(0x9e, 0x9e, 0x9e));
    frame.setPalette(pal);
    auto *col = new QVBoxLayout(&frame);
    col->setContentsMargins(16, 16, 16, 16);
    col->addWidget(new ApplyCouponVoucherWidget, 0, Qt::AlignCenter);
    return saveScreenshotAt(&frame, name + QStringLiteral("_phone"), QSize(400, 800));
}

QStringList rowIds(RedeemPopupWidget *page)
{
    QStringList out;
    for (const RedeemListTileWidget *r : page->rows())
        out << r->line().id.value_or(QString());
    return out;
}

} // namespace

class TstCouponRedeemScreens : public QObject
{
    Q_OBJECT

    AdjustScreens s;

private Q_SLOTS:
    void initTestCase()
    {
        setupLocator();
        QVERIFY(registerWidgetFonts());
    }
    void init()
    {
        QVERIFY(s.start());
        setFeature(QStringLiteral("CPV"), true);
        setSetting(119, QStringLiteral("No. [CODE]"));
        s.station->bo->collection(QStringLiteral("CouponVoucher")).push_back(couponVoucher());
    }
    void cleanup() { s.stop(); }

    void languages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("kh") << QStringLiteral("kh");
    }

    // --- coupon dialog

    void aVoucherPaysTheBillAndTravelsWithTheNextSave_data() { languages_data(); }
    void aVoucherPaysTheBillAndTravelsWithTheNextSave()
    {
        QFETCH(QString, language);
        SaleController *c = s.openSale(language, 1280);
        QVERIFY(c);
        billOf(c, 30);
        QVERIFY(qFuzzyCompare(c->sale().temp_total_amount(), 30.0));
        s.host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.host));
        ApplyCouponVoucherWidget *dialog = openCouponDialog();
        QVERIFY(dialog);

        // No code yet: the hint, no balance; the code field has the focus.
        SaleCouponVoucherCardWidget *card = dialog->card();
        QCOMPARE(card->titleText(), translate(QStringLiteral("coupon")).toUpper());
        QCOMPARE(card->displayCodeText(), QString());
        QCOMPARE(card->detailText(), translate(QStringLiteral("input_code_or_scan_code_card")));
        QVERIFY(!card->acceptButton());
        QVERIFY(card->codeField() && card->keyboardButton());
        QCOMPARE(card->toggleButton()->toolTip(), translate(QStringLiteral("switch_to_scan")));
        QVERIFY(QTest::qWaitFor([&] { return card->codeField()->hasFocus(); }, 3000));
        QVERIFY(couponShots(s.host, QStringLiteral("coupon_card_empty_") + language));

        // Typed into the field: the field's own submit is the one lookup.
        KeyTyper keys;
        keys.typeAtPersonsPace(card->codeField(), QStringLiteral("CV001"));
        keys.enter(card->codeField(), KeyTyper::personsPaceMs);
        QVERIFY(QTest::qWaitFor([&] { return dialog->card() && dialog->card()->acceptButton(); }, 5000));
        QVERIFY(waitNetworkIdle());
        QCOMPARE(s.station->bo->requestsTo(QStringLiteral("CouponVoucher/Code/CV001")).size(), 1);
        card = dialog->card();
        QCOMPARE(card->displayCodeText(), QStringLiteral("No. CV001"));
        QCOMPARE(card->detailText(),
            translate(QStringLiteral("expiry_on_date")) + QStringLiteral(": ") + App::dateFormat(kVoucherExpiry));
        QCOMPARE(card->balanceText(),
            translate(QStringLiteral("balance")) + QStringLiteral(": ") + App::mainCurrencyFormat(100.0));
        QVERIFY(couponShots(s.host, QStringLiteral("coupon_card_voucher_") + language));

        // Accept: the whole bill is paid by the voucher and the dialog closes.
        card->acceptButton()->tap();
        QVERIFY(QTest::qWaitFor([&] { return !s.widgetUi->isDialogOpen(); }, 5000));
        QCOMPARE(c->sale().coupon_voucher_id, kVoucherId);
        QCOMPARE(c->sale().coupon_number, QStringLiteral("CV001"));
        QVERIFY(qFuzzyCompare(c->sale().coupon_voucher_amount.value_or(0), 30.0));
        QVERIFY(QTest::qWaitFor(
            [] { return !Registry::instance().isRegistered<SaleApplyCouponVoucherController>(); }, 3000));

        // The next save carries it.
        s.station->bo->clear();
        QCoro::waitFor(c->onSaveSale(c->sale()));
        const Json body = s.station->lastSaveBody();
        QCOMPARE(QString::fromStdString(body.value("coupon_voucher_id", std::string())), kVoucherId);
        QCOMPARE(QString::fromStdString(body.value("coupon_number", std::string())), QStringLiteral("CV001"));
        QVERIFY(qFuzzyCompare(body.value("coupon_voucher_amount", 0.0), 30.0));
        QVERIFY(qFuzzyIsNull(body.value("total_amount", 1.0)));
    }

    void anUnknownCodeStaysWithoutABalance_data() { languages_data(); }
    void anUnknownCodeStaysWithoutABalance()
    {
        QFETCH(QString, language);
        SaleController *c = s.openSale(language, 1280);
        QVERIFY(c);
        ApplyCouponVoucherWidget *dialog = openCouponDialog();
        QVERIFY(dialog);
        KeyTyper keys;
        keys.typeAtPersonsPace(dialog->card()->codeField(), QStringLiteral("NOPE7"));
        keys.enter(dialog->card()->codeField(), KeyTyper::personsPaceMs);
        QVERIFY(waitNetworkIdle());
        QVERIFY(QTest::qWaitFor([&] { return s.snackbarMessage().contains(QStringLiteral("No. NOPE7")); }, 5000));
        QVERIFY(waitUntil([&] { return dialog->card() && dialog->card()->displayCodeText() == "No. NOPE7"; }));
        SaleCouponVoucherCardWidget *card = dialog->card();
        QVERIFY(!card->acceptButton());
        QCOMPARE(card->balanceText(), QString());
        QCOMPARE(card->codeField()->text(), QStringLiteral("NOPE7"));
        // The card knows no voucher, so it names no expiry date.
        QCOMPARE(card->detailText(), translate(QStringLiteral("expiry_on_date")) + QStringLiteral(": "));
        // The card in scan mode, for the picture: the code as text.
        card->toggleButton()->tap();
        QVERIFY(waitUntil([&] { return dialog->card() && !dialog->card()->codeField(); }));
        QCOMPARE(dialog->card()->codeText(), QStringLiteral("NOPE7"));
        QCOMPARE(dialog->card()->toggleButton()->toolTip(), translate(QStringLiteral("switch_to_input")));
        QVERIFY(couponShots(s.host, QStringLiteral("coupon_card_code_only_") + language));
        QCOMPARE(c->sale().coupon_voucher_amount.value_or(0), 0.0);
    }

    // Escape dismisses the dialog like a tap beside it, from the code field or from the card in scan mode.
    void escapeClosesTheDialog_data()
    {
        QTest::addColumn<bool>("scanMode");
        QTest::newRow("typing a code") << false;
        QTest::newRow("scan mode") << true;
    }
    void escapeClosesTheDialog()
    {
        QFETCH(bool, scanMode);
        SaleController *c = s.openSale(QStringLiteral("en"), 1280);
        QVERIFY(c);
        s.host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.host));
        ApplyCouponVoucherWidget *dialog = openCouponDialog();
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitFor([&] { return dialog->card()->codeField()->hasFocus(); }, 3000));
        if (scanMode) {
            dialog->card()->toggleButton()->tap();
            QVERIFY(waitUntil([&] { return dialog->card() && !dialog->card()->codeField(); }));
        }
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(
            focused && dialog->isAncestorOf(focused) ? focused : static_cast<QWidget *>(dialog), Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&] { return !s.widgetUi->isDialogOpen(); }, 3000));
        QCOMPARE(c->sale().coupon_voucher_amount.value_or(0), 0.0);
    }

    void scansTheCardDrops_data()
    {
        QTest::addColumn<bool>("feature");
        QTest::addColumn<int>("toggles");
        QTest::addColumn<bool>("lookedUp");
        QTest::newRow("scan mode: looked up") << true << 1 << true;
        QTest::newRow("toggled back to input: ignored") << true << 2 << false;
        QTest::newRow("coupon vouchers off: ignored") << false << 1 << false;
    }
    void scansTheCardDrops()
    {
        QFETCH(bool, feature);
        QFETCH(int, toggles);
        QFETCH(bool, lookedUp);
        SaleController *c = s.openSale(QStringLiteral("en"), 1280);
        QVERIFY(c);
        ApplyCouponVoucherWidget *dialog = openCouponDialog();
        QVERIFY(dialog);
        setFeature(QStringLiteral("CPV"), feature);
        for (int i = 0; i < toggles; ++i) {
            const bool scanMode = dialog->controller()->isScanMode();
            dialog->card()->toggleButton()->tap();
            QVERIFY(waitUntil([&] { return dialog->card() && bool(dialog->card()->codeField()) == scanMode; }));
        }
        // What a scanner types outside the code field.
        if (QLineEdit *field = dialog->card()->codeField())
            field->clearFocus();
        s.station->bo->clear();
        scan(s.host, QStringLiteral("CV001"));
        QVERIFY(waitNetworkIdle());
        QTest::qWait(0);
        QCOMPARE(!s.station->bo->requestsTo(QStringLiteral("CouponVoucher/Code/CV001")).isEmpty(), lookedUp);
        if (lookedUp)
            QVERIFY(waitUntil([&] { return dialog->card() && dialog->card()->acceptButton(); }));
        // The sale screen beneath takes no scan while the dialog is up: the bill keeps no coupon.
        QCOMPARE(c->sale().coupon_voucher_amount.value_or(0), 0.0);
        QVERIFY(s.widgetUi->isDialogOpen());
    }

    // --- redeem page

    void theRedeemPageOffersWhatCanBeRedeemed_data() { languages_data(); }
    void theRedeemPageOffersWhatCanBeRedeemed()
    {
        QFETCH(QString, language);
        using namespace redeem_fixture;
        // Parked lines: two valid ones (sales 11 and 16), an expired one (12), a deleted one (11) and a copy of
        // 16's that this bill already redeems.
        s.station->bo->loadParkedSales();
        const QString alreadyRedeemed = addParkedCopy(*s.station->bo, 18);
        SaleController *c = s.openSale(language, 1280);
        QVERIFY(c);
        addLine(c, redeemLine(alreadyRedeemed));
        const int linesBefore = int(c->sale().active_sale_products().size());

        QVERIFY(waitUntil([&] { return !c->isLoading(); }));
        c->onRedeemPressed();
        RedeemPopupWidget *page = s.waitPage<RedeemPopupWidget>();
        QVERIFY(page);
        QVERIFY(page->overlay()->isBusy());
        QVERIFY(waitUntil([&] { return !page->controller()->isLoading() && page->rows().size() == 2; }));
        QVERIFY(!page->overlay()->isBusy());
        QCOMPARE(page->headerText(), translate(QStringLiteral("total_sale_product_redeem")));
        QCOMPARE(page->countText(), QStringLiteral("2"));
        QCOMPARE(rowIds(page), (QStringList { kParkedBeer, kEarlierBeer }));
        QVERIFY(!page->isShowingEmpty());
        QVERIFY(page->isDesktop() && page->searchField() && !page->searchAction() && page->titleWidget());
        QVERIFY(saveScreenshotAt(page, QStringLiteral("redeem_popup_") + language + "_large", QSize(1280, 800)));

        // A tap hands the line to the sale, which closes the page and adds the redeem line.
        page->rows().front()->tap();
        QVERIFY(waitUntil([&] { return s.widgetUi->currentRoute() == sale_routes::saleScreen; }));
        QVERIFY(waitUntil([] { return !Registry::instance().isRegistered<SaleRedeemController>(); }));
        const auto active = c->sale().active_sale_products();
        QCOMPARE(int(active.size()), linesBefore + 1);
        QCOMPARE(active.back().is_redeem_park, true);
        QCOMPARE(active.back().park_sale_product_id, kParkedBeer);
    }

    void onlyTheLaterSearchShows()
    {
        s.station->bo->loadParkedSales();
        SaleController *c = s.openSale(QStringLiteral("en"), 1280);
        QVERIFY(c);
        c->onRedeemPressed();
        RedeemPopupWidget *page = s.waitPage<RedeemPopupWidget>();
        QVERIFY(page);
        QVERIFY(waitUntil([&] { return !page->controller()->isLoading() && page->rows().size() == 2; }));

        // "angkor" (both lines) answers late; "zzz" (none) after it answers first and stays.
        s.station->bo->clear();
        s.station->bo->failNext(QStringLiteral("SaleProduct"), BackOffice::Fault::delay(400));
        QLineEdit *field = page->searchField()->lineEdit();
        QTest::keyClicks(field, QStringLiteral("angkor"));
        QVERIFY(waitUntil([&] { return !s.station->bo->requestsTo(QStringLiteral("SaleProduct")).isEmpty(); }));
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("zzz"));
        QVERIFY(waitUntil([&] { return s.station->bo->requestsTo(QStringLiteral("SaleProduct")).size() == 2; }));
        QVERIFY(waitNetworkIdle());
        QVERIFY(waitUntil([&] { return !page->controller()->isLoading(); }));
        QCOMPARE(page->controller()->keyword(), QStringLiteral("zzz"));
        QVERIFY(page->isShowingEmpty());
        QCOMPARE(page->countText(), QStringLiteral("0"));
        QVERIFY(page->rows().isEmpty());
        const auto sent = s.station->bo->requestsTo(QStringLiteral("SaleProduct"));
        QVERIFY(sent.front().rawQuery.endsWith("&keyword=angkor"));
        QVERIFY(sent.back().rawQuery.endsWith("&keyword=zzz"));
        QVERIFY(saveScreenshotAt(page, QStringLiteral("redeem_popup_empty_en_large"), QSize(1280, 800)));
    }

    void thePhoneSearchToggle_data() { languages_data(); }
    void thePhoneSearchToggle()
    {
        QFETCH(QString, language);
        using namespace redeem_fixture;
        s.station->bo->loadParkedSales();
        // The page by its route in a phone's window, with a new bill and a callback of the test's own.
        QVERIFY(openPhone(language));
        QStringList picked;
        QVariantMap args;
        args.insert(redeem_popup_screen::argSale, json::dump(SaleModel {}.toJson()));
        args.insert(redeem_popup_screen::argOnSaleProductPressed,
            QVariant::fromValue(UiValueCallback([&picked](const QVariant &v) { picked << v.toString(); })));
        s.widgetUi->navigate(redeem_popup_screen::route, args);
        RedeemPopupWidget *page = s.waitPage<RedeemPopupWidget>();
        QVERIFY(page);
        QVERIFY(waitUntil([&] { return !page->controller()->isLoading() && page->rows().size() == 2; }));
        QVERIFY(!page->isDesktop() && page->searchAction() && page->titleWidget() && !page->searchField());
        QVERIFY(saveScreenshotAt(s.host, QStringLiteral("redeem_popup_") + language + "_phone", QSize(400, 800)));

        // A tap hands the line on as loaded; the page leaves closing to its opener.
        page->rows().front()->tap();
        QCOMPARE(picked.size(), 1);
        QCOMPARE(SaleProductModel::fromJson(json::parse(picked.front())).id, kParkedBeer);
        QCOMPARE(s.widgetUi->currentRoute(), redeem_popup_screen::route);

        // Open: the title, the back arrow and the button give way to the field.
        page->searchAction()->tap();
        QVERIFY(waitUntil([&] { return page->searchField() != nullptr; }));
        QVERIFY(!page->titleWidget() && !page->backButton() && !page->searchAction());
        QTest::keyClicks(page->searchField()->lineEdit(), QStringLiteral("zzz"));
        QVERIFY(waitUntil([&] { return page->controller()->keyword() == "zzz" && !page->controller()->isLoading(); }));
        QVERIFY(waitUntil([&] { return page->isShowingEmpty(); }));
        QVERIFY(
            saveScreenshotAt(s.host, QStringLiteral("redeem_popup_search_") + language + "_phone", QSize(400, 800)));

        // Closed with a keyword typed: the keyword goes and the full list comes back.
        auto *close = qobject_cast<QAbstractButton *>(page->searchField()->iconWidget());
        QVERIFY(close);
        close->click();
        QVERIFY(waitUntil([&] { return page->titleWidget() && page->searchAction(); }));
        QVERIFY(waitUntil([&] { return page->rows().size() == 2 && !page->controller()->isLoading(); }));
        QCOMPARE(page->controller()->keyword(), QString());
    }

private:
    // A phone-sized window through the widget Ui port, with nothing under the page it opens.
    bool openPhone(const QString &language)
    {
        return openRoutedWindow(s.host, s.widgetUi, language, QSize(400, 800), -1);
    }

    ApplyCouponVoucherWidget *openCouponDialog()
    {
        clickFound([this]() -> QWidget * {
            return s.largeScreen() ? s.largeScreen()->findChild<TapSurface *>(QStringLiteral("couponPill")) : nullptr;
        });
        (void)waitUntil([this] { return qobject_cast<ApplyCouponVoucherWidget *>(s.widgetUi->currentDialog()); });
        return qobject_cast<ApplyCouponVoucherWidget *>(s.widgetUi->currentDialog());
    }
};

ORLIX_REGISTER_GUI_TEST(TstCouponRedeemScreens)
#include "tst_coupon_redeem_screens.moc"
