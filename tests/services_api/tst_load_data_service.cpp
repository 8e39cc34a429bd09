// The reference load into App from the test back office's fixture restaurant, over real HTTP.

#include "back_office.h"
#include "fake_clock.h"
#include "fake_ui.h"
#include "fixture_ids.h"
#include "nested_json.h"
#include "wait_until.h"

#include "core/app/app.h"
#include "core/app/heap_thresholds.h"
#include "core/languages/language.h"
#include "core/services/api_service/api.h"
#include "core/services/load_data_service/load_data_service.h"
#include "core/services/load_data_service/reference_decoding.h"
#include "models/test_registry.h"

#include <QCoroTask>
#include <QScopeGuard>
#include <QTcpServer>
#include <QtTest>

#include <memory>

using namespace std::chrono_literals;
using BoJson = BackOffice::Json;

namespace {

// requestTexts and firstSetupLoadsOnlyWhatTheWizardNeeds compare this text whole with the target
// the back office received, so a field, bracket or order changed in the service has to be changed
// here as well.
const QString kProductMenuQuery = QStringLiteral(
    "ProductMenu?$select=menu_id,sort_order&$expand=product($expand=product_modifiers($expand=children),"
    "product_portions($select=id,portion_name,cost,multiplier,prices,unit_id),"
    "product_printers($select=printer_name,port,ip_address,product_id,group_item_type_id))");

// Turns the back office's request log into lines such as "GET Menu", kept in log order and with
// the query included, so one comparison covers which requests were sent, how many and in what
// order.
QStringList targets(const BackOffice &bo)
{
    QStringList out;
    for (const auto &r : bo.requests())
        out << r.methodName + u' ' + r.target();
    return out;
}

// Counts rows only: anything that is not an array gives 0, so an object's members are never
// mistaken for rows when a fixture collection is compared with a list in App.
std::size_t size(const BoJson &j)
{
    return j.is_array() ? j.size() : 0;
}

} // namespace

// Checks the load service from end to end: a test arranges the back office, waits for the
// service's coroutine and then reads the lists it left in App, the recorded requests and the
// messages caught by the fake UI. App is global, so init and cleanup both reset it, and each test
// or data row starts with its own back office, UI and clock. Expected counts come mostly from the
// fixture's own collections, so they follow the fixture when it grows.
class TstLoadDataService : public QObject
{
    Q_OBJECT

    std::unique_ptr<BackOffice> bo;
    std::unique_ptr<ScopedFakeUi> fake;
    std::unique_ptr<FakeClock> clock;
    // Built from a bare pointer to the clock above, so it is declared after it: members are
    // destroyed in reverse order and the scope ends first, the same order cleanup follows.
    std::unique_ptr<ScopedClock> clockScope;
    // The one service object is used by all tests but throughTheInterface, and init does not
    // rebuild it, so anything it holds passes from one test to the next.
    LoadDataService service;

    FakeUi &ui() { return fake->ui; }
    // True once the back office has logged a request for Menu, even one it answered with an error.
    // failureRules uses it to tell a load that stopped before the menus from one that failed on
    // them.
    bool menusRequested() const { return !bo->requestsTo(QStringLiteral("Menu")).isEmpty(); }

    // Applies one named fault of the failure table to the back office.
    void arrange(const QString &fault)
    {
        // Edits a copy of the outlet list and stores it back, so a fault such as erasing
        // "stations" from the first outlet leaves the rest of the fixture's outlet data as it was.
        const auto outletsWith = [&](const std::function<void(BoJson &)> &change) {
            BoJson outlets = bo->configData(QStringLiteral("outlet_config"));
            change(outlets);
            bo->setConfigData(QStringLiteral("outlet_config"), outlets);
        };
        // The names compared here are the row names of failureRules_data. A new row there needs a
        // branch here, since a name that matches none ends in the QFAIL at the bottom. setFault,
        // route and the config changes stay in force for the whole row, not for one request.
        if (fault == u"ConfigData 500")
            bo->setFault(QStringLiteral("ConfigData"), BackOffice::Fault::withStatus(500));
        else if (fault == u"ConfigData malformed")
            bo->setFault(QStringLiteral("ConfigData"), BackOffice::Fault::malformedJson());
        else if (fault == u"ConfigData without value")
            bo->route(
                QStringLiteral("ConfigData"), [](const auto &) { return BackOffice::Reply::json(BoJson::object()); });
        else if (fault == u"ConfigData rows not objects")
            bo->route(QStringLiteral("ConfigData"), [](const auto &) {
                // The braces build {"value": [1, 2]}: the outer pair starts with a text and
                // becomes an object, the inner one holds plain numbers and becomes a list. The
                // envelope is therefore right and only the rows are wrong.
                return BackOffice::Reply::json({ { "value", { 1, 2 } } });
            });
        else if (fault == u"no connection")
            bo->setFault(QStringLiteral("*"), BackOffice::Fault::drop());
        else if (fault == u"branch row missing")
            bo->removeConfigRow(QStringLiteral("business_branch"));
        else if (fault == u"branch list empty")
            bo->setConfigData(QStringLiteral("business_branch"), BoJson::array());
        else if (fault == u"branch not a list")
            bo->setConfigData(QStringLiteral("business_branch"), bo->configData(QStringLiteral("business_branch"))[0]);
        else if (fault == u"branch text not JSON")
            bo->setConfigData(QStringLiteral("business_branch"), BoJson("Orlix Demo Restaurant"));
        else if (fault == u"outlet rows not objects")
            bo->setConfigData(QStringLiteral("outlet_config"), BoJson::array({ "Riverside" }));
        else if (fault == u"outlet of the station without stations")
            outletsWith([](BoJson &o) { o[0].erase("stations"); });
        else if (fault == u"outlet stations null")
            outletsWith([](BoJson &o) { o[0]["stations"] = nullptr; });
        else if (fault == u"user not a list")
            bo->setConfigData(QStringLiteral("user"), BoJson::object());
        else if (fault == u"feature row not JSON")
            bo->setConfigData(QStringLiteral("system_feature"), BoJson("KOT,CHIO"));
        else if (fault == u"setting 59 not JSON")
            bo->setSetting(59, QStringLiteral("{\"tax_1_name\":"));
        else if (fault == u"table groups not a list")
            bo->setConfigData(QStringLiteral("table_group"), BoJson::object());
        else if (fault == u"sale type without sort order as text")
            bo->setConfigData(QStringLiteral("sale_type"), BoJson::array({ { { "sort_order", "1" } } }));
        else if (fault == u"currency row missing")
            bo->removeConfigRow(QStringLiteral("currency"));
        else if (fault == u"price rule row missing")
            bo->removeConfigRow(QStringLiteral("price_rule"));
        else if (fault == u"price rules not a list")
            bo->setConfigData(QStringLiteral("price_rule"), BoJson::object());
        else if (fault == u"tax row missing")
            bo->removeConfigRow(QStringLiteral("tax_config"));
        else if (fault == u"Menu 500")
            bo->setFault(QStringLiteral("Menu"), BackOffice::Fault::withStatus(500));
        else if (fault == u"ProductMenu 404")
            bo->setFault(QStringLiteral("ProductMenu"), BackOffice::Fault::withStatus(404));
        else if (fault == u"Menu reply not a list")
            bo->route(QStringLiteral("Menu"), [](const auto &) {
                // Here the inner braces hold a name and a number, so they build an object: the
                // reply is {"value": {"id": 1}}, readable JSON with the expected key but no list
                // under it.
                return BackOffice::Reply::json({ { "value", { { "id", 1 } } } });
            });
        else if (fault == u"note categories not a list")
            bo->route(QStringLiteral("Note/Category"),
                [](const auto &) { return BackOffice::Reply::json(BoJson::object()); });
        else if (fault == u"sale statuses not a list")
            bo->route(QStringLiteral("SaleStatus"), [](const auto &) { return BackOffice::Reply::text("\"Open\""); });
        else if (fault == u"sale line statuses rows not objects")
            bo->route(QStringLiteral("SaleProductStatus"), [](const auto &) {
                // A bare list with no "value" around it, so the reply is a list as expected and
                // the load has to fail on its rows, which are numbers.
                return BackOffice::Reply::json(BoJson::array({ 1, 2 }));
            });
        else if (fault == u"ProductMenu nested a little")
            bo->setFault(
                QStringLiteral("ProductMenu"), BackOffice::Fault::withStatus(200, nested_json::deepModifierReply(3)));
        else if (fault == u"ProductMenu nested too deeply")
            bo->setFault(QStringLiteral("ProductMenu"),
                BackOffice::Fault::withStatus(200, nested_json::deepModifierReply(10000)));
        else if (fault == u"note categories 500")
            bo->setFault(QStringLiteral("Note/Category"), BackOffice::Fault::withStatus(500));
        else if (fault == u"note categories malformed")
            bo->setFault(QStringLiteral("Note/Category"), BackOffice::Fault::malformedJson());
        else if (fault == u"sale statuses 500")
            bo->setFault(QStringLiteral("SaleStatus"), BackOffice::Fault::withStatus(500));
        else if (fault == u"sale line statuses malformed")
            bo->setFault(QStringLiteral("SaleProductStatus"), BackOffice::Fault::malformedJson());
        else if (fault == u"setting 113 not JSON")
            bo->setSetting(113, QStringLiteral("every hour"));
        else if (fault == u"setting 59 absent")
            bo->removeSetting(59);
        else if (fault == u"empty price rule list")
            bo->setConfigData(QStringLiteral("price_rule"), BoJson::array());
        else if (fault == u"discount promotions row missing")
            bo->removeConfigRow(QStringLiteral("discount_promotion"));
        else
            QFAIL(qPrintable(QStringLiteral("unknown fault ") + fault));
    }

private Q_SLOTS:
    // Runs before any data function, which matters because failureRules_data already calls
    // translate() while it builds its rows.
    void initTestCase() { Language::setCurrent(QStringLiteral("en")); }

    // Runs before every test and every data row, so faults, settings and counts of one row never
    // reach the next. If a check in here fails, Qt Test skips the test it was preparing.
    void init()
    {
        App::resetForTests();
        bo = std::make_unique<BackOffice>();
        QVERIFY(bo->listen() != 0);
        // The service is created without an address and finds the back office through App, so this
        // has to be set after resetForTests and once the server is listening.
        App::localApi = bo->baseUrl();
        // The station setting decides which outlet and station a full load makes current. Tests
        // that need another station, or none, replace it before they load.
        App::machineSetting
            = MachineSettingModel::fromJson(bo->machineSetting(QString::fromLatin1(backoffice::kStationId)));
        fake = std::make_unique<ScopedFakeUi>();
        clock = std::make_unique<FakeClock>();
        clockScope = std::make_unique<ScopedClock>(clock.get());
    }

    void cleanup()
    {
        // The scope goes before the clock it points to; the other way round it would refer to a
        // destroyed object for a moment.
        clockScope.reset();
        clock.reset();
        fake.reset();
        bo.reset();
        App::resetForTests();
        // However a menu load ended (read, failed, dropped for a newer one), it has let go of the allocator's load
        // thresholds once the worker is done: one left held would keep the rest of the day on them.
        QCoro::waitFor(reference_decoding::offThread([] {}));
        QCOMPARE(heap_thresholds::largeLoadsRunning(), 0);
    }

    // --- the whole load -----------------------------------------------------------------------

    void fullLoadFillsApp()
    {
        // waitFor runs an event loop until the coroutine ends. The back office answers from this
        // same thread, so a wait that blocked the thread would never see a reply.
        QVERIFY(QCoro::waitFor(service.onLoadAllData()));
        QVERIFY(ui().snackbars.isEmpty());

        QCOMPARE(App::configDataList.size(), size(bo->collection(QStringLiteral("ConfigData"))));
        QCOMPARE(App::businessBranch.id, QString::fromLatin1(backoffice::kBusinessBranchId));
        QCOMPARE(App::businessBranch.business_branch_name_en, QStringLiteral("Orlix Demo Restaurant"));
        QCOMPARE(App::outletList.size(), size(bo->configData(QStringLiteral("outlet_config"))));
        QCOMPARE(App::userList.size(), size(bo->configData(QStringLiteral("user"))));
        QCOMPARE(App::userList[0].password, QStringLiteral("YWRtaW5AMTIz")); // the list keeps Base64
        QCOMPARE(App::discountPromotionList.size(), size(bo->configData(QStringLiteral("discount_promotion"))));
        QCOMPARE(App::systemFeatureList.size(), std::size_t(bo->features().size()));
        QVERIFY(App::systemHasFeature(QStringLiteral("SHIFT_MGR")));
        QCOMPARE(App::settingList.size(), size(bo->configData(QStringLiteral("setting"))));
        // The hourly table is read from setting 113. failureRuleDetails shows the other side: a
        // setting that cannot be read leaves this list empty without failing the load.
        QCOMPARE(App::hourTimeChargeList.size(), std::size_t(24));
        QCOMPARE(App::taxRule.tax_1_name, QStringLiteral("VAT"));
        QCOMPARE(App::categoryNoteList.size(), size(bo->collection(QStringLiteral("CategoryNote"))));
        QCOMPARE(App::tableGroupList.size(), size(bo->configData(QStringLiteral("table_group"))));
        QCOMPARE(App::printerList.size(), size(bo->configData(QStringLiteral("printer"))));
        QCOMPARE(App::paymentTypeList.size(), size(bo->configData(QStringLiteral("payment_type"))));
        QCOMPARE(App::saleTypeList.size(), size(bo->configData(QStringLiteral("sale_type"))));
        QVERIFY(App::saleTypeList[0].is_selected);
        QCOMPARE(App::saleStatusList.size(), size(bo->collection(QStringLiteral("SaleStatus"))));
        QCOMPARE(App::saleProductStatusList.size(), size(bo->collection(QStringLiteral("SaleProductStatus"))));
        QCOMPARE(App::productGroupList.size(), size(bo->configData(QStringLiteral("product_group"))));
        QCOMPARE(App::unitList.size(), size(bo->configData(QStringLiteral("unit"))));
        QCOMPARE(App::discountCodeList.size(), size(bo->configData(QStringLiteral("discount_code"))));
        QCOMPARE(
            App::predefinedPaymentAmountList.size(), size(bo->configData(QStringLiteral("predefine_payment_amount"))));
        QCOMPARE(App::currencyList.size(), size(bo->configData(QStringLiteral("currency"))));
        QCOMPARE(App::mainCurrency().id, std::optional<int>(1));
        QCOMPARE(App::expenseCategoryList.size(), size(bo->configData(QStringLiteral("expense_category"))));
        QCOMPARE(App::priceRuleList.size(), size(bo->configData(QStringLiteral("price_rule"))));
        // The fixture's default rule. defaultPriceRule covers how the id is chosen when several
        // rules, or none, are marked.
        QCOMPARE(App::priceRuleId, 1);

        // The station setting's outlet and station, and that station's taxes.
        QCOMPARE(App::currentOutlet.id, QString::fromLatin1(backoffice::kOutletId));
        QCOMPARE(App::currentStation.id, QString::fromLatin1(backoffice::kStationId));
        QCOMPARE(App::currentStation.cash_drawer_id, QString::fromLatin1(backoffice::kCashDrawerId));
        QCOMPARE(App::taxConfigurationList.size(), size(bo->configData(QStringLiteral("tax_config"))));
        QCOMPARE(App::stationTax1Rate, 0.1);
        QCOMPARE(App::stationTax2Rate, 0.05);
        // QCOMPARE allows doubles a small relative difference, and relative to zero that is
        // nothing at all, so this passes only for a rate of exactly 0.
        QCOMPARE(App::stationTax3Rate, 0.0);
        QCOMPARE(App::stationTax1TaxableRate, 1.0);

        // Menus and products: every placement's product, a product on two menus twice.
        const std::size_t placements = size(bo->collection(QStringLiteral("ProductMenu")));
        QCOMPARE(App::menuList.size(), size(bo->collection(QStringLiteral("Menu"))));
        QCOMPARE(App::productMenuList.size(), placements);
        // One entry for each placement rather than for each product, so the list is as long as the
        // ProductMenu collection and product 101 appears in it twice.
        QCOMPARE(App::productList.size(), placements);
        QCOMPARE(std::count_if(App::productList.begin(), App::productList.end(),
                     [](const ProductModel &p) { return p.id == 101; }),
            2);
        QCOMPARE(App::shortcutMenuList.size(), std::size_t(1));
        QCOMPARE(App::shortcutMenuList[0].id, std::optional<int>(3));
        // Two checks work together here: each placement carries the id of the menu holding it, and
        // the total over all menus equals the fixture's count. A placement that was lost, doubled
        // or put under the wrong menu breaks one of them.
        std::size_t placed = 0;
        for (const MenuModel &m : App::menuList) {
            QVERIFY(m.product_menus.has_value());
            for (const ProductMenuModel &pm : *m.product_menus)
                QCOMPARE(pm.menu_id, m.id);
            placed += m.product_menus->size();
        }
        QCOMPARE(placed, placements);
        // Expanded as the bill line needs it: portions with prices, modifier trees, printers.
        const auto noodle = std::find_if(App::productList.begin(), App::productList.end(),
            [](const ProductModel &p) { return p.product_portions.has_value(); });
        // The checks build on each other, since a failed QVERIFY returns from the test: the
        // iterator is only followed once it is known to be valid, and front() is only called on a
        // list known to have an entry.
        QVERIFY(noodle != App::productList.end());
        QVERIFY(!(*noodle)->product_portions->empty());
        QVERIFY((*noodle)->product_portions->front().prices.has_value());
        // A product on two menus is held once: its two entries and its placements share one record.
        std::vector<const SharedRecord<ProductModel> *> twice;
        // Keeps addresses of entries in App::productList. They stay valid because nothing below
        // reloads or resizes that list.
        for (const SharedRecord<ProductModel> &p : App::productList) {
            if (p->id == 101)
                twice.push_back(&p);
        }
        // Must hold before the two indexed reads that follow.
        QCOMPARE(twice.size(), std::size_t(2));
        // Tests that both entries are the same record, not that they are equal: two separate
        // copies of product 101 would match field by field and still fail here.
        QVERIFY(twice[0]->sharesWith(*twice[1]));
        for (const MenuModel &m : App::menuList) {
            for (const ProductMenuModel &pm : *m.product_menus) {
                // A placement may come without a product, so that is tested before its id is read.
                if (pm.product && pm.product->id == 101)
                    QVERIFY(pm.product.sharesWith(*twice[0]));
            }
        }
    }

    // The requests of a load, in order, exactly as sent.
    void requestTexts()
    {
        QVERIFY(QCoro::waitFor(service.onLoadAllData()));
        // Comparing the whole list makes an extra, missing, repeated or reordered request fail.
        // The menus come last, which is why the failures that stop a load earlier show no Menu
        // request in failureRules.
        QCOMPARE(targets(*bo),
            QStringList({ QStringLiteral("GET ConfigData"), QStringLiteral("GET Note/Category"),
                QStringLiteral("GET SaleStatus"), QStringLiteral("GET SaleProductStatus"), QStringLiteral("GET Menu"),
                QStringLiteral("GET ") + kProductMenuQuery }));
        for (const auto &r : bo->requests()) {
            QVERIFY(r.body.isEmpty());
            QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        }

        // Empties the log, so the next comparison sees only the requests of the two single loads:
        // one for the shifts, then the same menu pair that ends a full load.
        bo->clear();
        QVERIFY(QCoro::waitFor(service.getShiftList()));
        QVERIFY(QCoro::waitFor(service.onLoadMenuProduct()));
        QCOMPARE(targets(*bo),
            QStringList({ QStringLiteral("GET shift"), QStringLiteral("GET Menu"),
                QStringLiteral("GET ") + kProductMenuQuery }));
    }

    void firstSetupLoadsOnlyWhatTheWizardNeeds()
    {
        // Marker values that no fixture record has. A full load would replace them from the
        // station setting, so finding them unchanged afterwards proves that first setup leaves the
        // outlet and station alone.
        App::currentOutlet.id = QStringLiteral("kept-outlet");
        App::currentStation.id = QStringLiteral("kept-station");
        QVERIFY(QCoro::waitFor(service.onLoadAllData(true)));
        QCOMPARE(targets(*bo),
            QStringList({ QStringLiteral("GET ConfigData"), QStringLiteral("GET Menu"),
                QStringLiteral("GET ") + kProductMenuQuery }));
        QVERIFY(App::businessBranch.id.has_value());
        QVERIFY(!App::outletList.empty());
        QVERIFY(!App::userList.empty());
        QVERIFY(!App::systemFeatureList.empty());
        QVERIFY(!App::settingList.empty());
        // Empty because first setup skips them, although the ConfigData reply it reads carries
        // these rows too. The check relies on init having reset App.
        QVERIFY(App::currencyList.empty());
        QVERIFY(App::priceRuleList.empty());
        QVERIFY(App::taxConfigurationList.empty());
        QCOMPARE(App::currentOutlet.id, QStringLiteral("kept-outlet"));
        QCOMPARE(App::currentStation.id, QStringLiteral("kept-station"));
        QVERIFY(!App::menuList.empty());
    }

    // --- failure rules ------------------------------------------------------------------------

    void failureRules_data()
    {
        // Columns: the fault's name for arrange, what onLoadAllData returns, the one message
        // expected (empty means no message at all), and whether the load got as far as requesting
        // the menus.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("snackbar");
        QTest::addColumn<bool>("menusRead");

        const QString configError = translate(QStringLiteral("system_cannot_load_config_data"));
        const QString priceRuleError = translate(QStringLiteral("system_cannot_get_price_rule_config"));
        const QString menuError = translate(QStringLiteral("system_cannot_be_load_menu_products"));
        // The fault's name serves both as the row's title and as the key arrange looks up, so the
        // two cannot drift apart.
        const auto row = [](const char *fault, bool loaded, const QString &snackbar, bool menusRead) {
            QTest::newRow(fault) << QString::fromLatin1(fault) << loaded << snackbar << menusRead;
        };
        // The load fails: the caller marks the configuration error.
        row("ConfigData 500", false, configError, false);
        row("ConfigData malformed", false, configError, false);
        row("ConfigData without value", false, configError, false);
        row("ConfigData rows not objects", false, configError, false);
        // Every path drops its connection in this row, but ConfigData is the first request, so the
        // load ends there with the same message as an error status.
        row("no connection", false, configError, false);
        row("branch row missing", false, QString(), false);
        row("branch list empty", false, QString(), false);
        row("branch not a list", false, QString(), false);
        row("branch text not JSON", false, QString(), false);
        row("outlet rows not objects", false, QString(), false);
        row("outlet of the station without stations", false, QString(), false);
        row("outlet stations null", false, QString(), false);
        row("user not a list", false, QString(), false);
        row("feature row not JSON", false, QString(), false);
        // Setting 59 fails the load only when its text is there and cannot be parsed. When the
        // setting is absent the load goes on, as a later row shows, and an unreadable setting 113
        // does not stop it either.
        row("setting 59 not JSON", false, QString(), false);
        row("table groups not a list", false, QString(), false);
        row("sale type without sort order as text", false, QString(), false);
        row("currency row missing", false, QString(), false);
        // Not every missing row is fatal: without the currency or tax row the load fails silently,
        // while a missing discount promotions row lets it finish.
        row("tax row missing", false, QString(), false);
        // Among the rows taken out of ConfigData, only the price rule reports its failure with a
        // message of its own.
        row("price rule row missing", false, priceRuleError, false);
        row("price rules not a list", false, priceRuleError, false);
        // Menus: the reply's own message first; the load's message is dropped behind it.
        row("Menu 500", false, translate(QStringLiteral("internal_server_error")), true);
        row("ProductMenu 404", false, translate(QStringLiteral("not_found")), true);
        row("Menu reply not a list", false, menuError, true);
        // The same reply shape with 3 levels loads and with 10000 is refused. The refusal shows
        // the general error text as the reply's own message, not the menu message used when the
        // reply is no list.
        row("ProductMenu nested too deeply", false, translate(QStringLiteral("error")), true);
        // A plain read that succeeds with something other than a readable list.
        row("note categories malformed", false, QString(), false);
        // For these plain reads an error status is milder than a bad body: a 500 lets the load go
        // on, while a successful reply that is not a usable list ends it before the menus, without
        // a message.
        row("note categories not a list", false, QString(), false);
        row("sale statuses not a list", false, QString(), false);
        row("sale line statuses malformed", false, QString(), false);
        row("sale line statuses rows not objects", false, QString(), false);
        // The load goes on.
        row("note categories 500", true,
            QStringLiteral("500 ") + translate(QStringLiteral("system_cannot_get_category_note")), true);
        // Passes over the failure without a word, unlike the note categories in the row above,
        // which show an error and still let the load go on.
        row("sale statuses 500", true, QString(), true);
        row("ProductMenu nested a little", true, QString(), true);
        row("setting 113 not JSON", true, QString(), true);
        row("setting 59 absent", true, QString(), true);
        row("empty price rule list", true, QString(), true);
        row("discount promotions row missing", true, QString(), true);
    }

    void failureRules()
    {
        QFETCH(QString, fault);
        QFETCH(bool, loaded);
        QFETCH(QString, snackbar);
        QFETCH(bool, menusRead);
        arrange(fault);

        QCOMPARE(QCoro::waitFor(service.onLoadAllData()), loaded);
        if (snackbar.isEmpty()) {
            QVERIFY(ui().snackbars.isEmpty());
        } else {
            // Exactly one message, so a menu failure that showed both the reply's message and the
            // load's own would fail here.
            QCOMPARE(ui().snackbars.size(), 1);
            QCOMPARE(ui().snackbars[0].kind, SnackbarKind::Error);
            QCOMPARE(ui().snackbars[0].title, translate(QStringLiteral("error")));
            QCOMPARE(ui().snackbars[0].message, snackbar);
        }
        QCOMPARE(menusRequested(), menusRead);
        if (!loaded)
            QVERIFY(App::menuList.empty()); // nothing half-built
    }

    // The parts run one after another on the same App and back office. failNext affects a single
    // request, so the next load is good again, but changes made with setSetting and removeSetting
    // last to the end of the test.
    void failureRuleDetails()
    {
        // ConfigData unreadable: the list is emptied and nothing else loaded.
        App::configDataList.resize(2);
        bo->failNext(QStringLiteral("ConfigData"), BackOffice::Fault::withStatus(500));
        QVERIFY(!QCoro::waitFor(service.onLoadAllData()));
        QVERIFY(App::configDataList.empty());
        QVERIFY(App::userList.empty());

        // Sale statuses and line statuses unreadable: emptied, silently.
        App::saleStatusList.resize(3);
        // Gives the lists content before the failing load, so finding them empty afterwards proves
        // the load cleared them and did not merely leave them alone.
        App::saleProductStatusList.resize(3);
        bo->failNext(QStringLiteral("SaleStatus"), BackOffice::Fault::withStatus(503));
        bo->failNext(QStringLiteral("SaleProductStatus"), BackOffice::Fault::withStatus(500));
        QVERIFY(QCoro::waitFor(service.onLoadAllData()));
        QVERIFY(App::saleStatusList.empty());
        QVERIFY(App::saleProductStatusList.empty());

        // Note categories unreadable: the list stays, after the error and its pause.
        const std::size_t notes = App::categoryNoteList.size();
        // Without this the comparison below could not tell a list that was kept from one that was
        // emptied.
        QVERIFY(notes > 0);
        // Ends the messages still showing, because a new one is dropped while another is up.
        ui().finishSnackbars();
        const int sleepsBefore = clock->sleeps();
        bo->failNext(QStringLiteral("Note/Category"), BackOffice::Fault::withStatus(404));
        QVERIFY(!QCoro::waitFor(service.getCagtegoryNoteList()));
        QCOMPARE(App::categoryNoteList.size(), notes);
        // The pause after the error goes through the fake clock, so it is counted instead of
        // waited for: one failed read, one more sleep.
        QCOMPARE(clock->sleeps(), sleepsBefore + 1);

        // Setting 113 unreadable: the hourly table is empty, the load goes on.
        bo->setSetting(113, QStringLiteral("[{\"hour\":\"x\"}]"));
        QVERIFY(QCoro::waitFor(service.onLoadAllData()));
        // This text is valid JSON with a wrong value inside, while the table row for setting 113
        // uses text that is no JSON at all. Both end in an empty table and a load that succeeds.
        QVERIFY(App::hourTimeChargeList.empty());

        // Setting 59 absent: a tax rule read from "{}", every switch absent.
        bo->removeSetting(59);
        QVERIFY(QCoro::waitFor(service.onLoadAllData()));
        // The earlier loads in this test had read the rule from setting 59, so these values being
        // absent also shows that the old rule was replaced rather than kept.
        QVERIFY(!App::taxRule.tax_1_name);
        QVERIFY(!App::taxRule.calc_tax_1_after_discount);
        QVERIFY(!App::taxRule.calc_tax_3_after_adding_tax_2);
    }

    // A failed menu read leaves the menus of the last good load in place.
    void failedMenuReloadChangesNothing()
    {
        QVERIFY(QCoro::waitFor(service.onLoadAllData()));
        const std::size_t menus = App::menuList.size();
        const std::size_t products = App::productList.size();
        // Changes the server's data after the good load. A failed reload that still applied part
        // of what it read would then show up as a shorter product list.
        bo->collection(QStringLiteral("ProductMenu")).clear();

        // Fails the reload at its first request and then at its second, when the menus have
        // already arrived but must not be handed over alone.
        for (const char *path : { "Menu", "ProductMenu" }) {
            bo->setFault(QString::fromLatin1(path), BackOffice::Fault::drop());
            ui().finishSnackbars();
            QVERIFY(!QCoro::waitFor(service.onLoadMenuProduct()));
            // A fault set with setFault stays until it is cleared. Left in place, the one on Menu
            // would stop the second round before it reached ProductMenu, and the good reload below
            // would fail too.
            bo->clearFault(QString::fromLatin1(path));
            QCOMPARE(ui().lastSnackbar().message, translate(QStringLiteral("you_are_no_internet_connection")));
            QCOMPARE(App::menuList.size(), menus);
            QCOMPARE(App::productList.size(), products);
        }
        // A good reload replaces every list whole.
        QVERIFY(QCoro::waitFor(service.onLoadMenuProduct()));
        // The placements were cleared above, so the reload that succeeds now empties both lists,
        // while the menus, which nobody touched, keep their count.
        QVERIFY(App::productList.empty());
        QVERIFY(App::productMenuList.empty());
        QCOMPARE(App::menuList.size(), menus);
    }

    // Two menu loads at once (start-up runs three): whichever reply comes in last, the newer load's lists stay,
    // and the older load still reports success.
    void anOlderMenuLoadNeverReplacesANewerOne()
    {
        QVERIFY(QCoro::waitFor(service.onLoadAllData()));
        // A reference into the back office's own data, so the erase further down changes what it
        // serves from then on.
        auto &placements = bo->collection(QStringLiteral("ProductMenu"));
        const std::size_t all = placements.size();
        // The newer load is expected to end with one placement less, and that has to leave a list
        // that is not empty for the result to mean anything.
        QVERIFY(all > 1);

        // Only the next ProductMenu request is delayed, and that is the older load's. The newer
        // load's request is answered at once and so overtakes it.
        bo->failNext(QStringLiteral("ProductMenu"), BackOffice::Fault::delay(1500));
        // Held by the handlers, not by this frame: a check that fails returns while loads are still running.
        const auto older = std::make_shared<std::optional<bool>>();
        const auto newer = std::make_shared<std::optional<bool>>();
        service.onLoadMenuProduct().then([older](bool ok) { *older = ok; });
        // Two requests: one from the full load above and one from the older load. Waiting for the
        // second makes sure the delay is used up by the older load before the newer one starts.
        QVERIFY(waitUntil([&] { return bo->requestsTo(QStringLiteral("ProductMenu")).size() == 2; }, 5000));
        placements.erase(placements.size() - 1); // the newer load sees one placement less
        service.onLoadMenuProduct().then([newer](bool ok) { *newer = ok; });
        QVERIFY(waitUntil([&] { return *older && *newer; }, 10000));
        // The first star follows the shared pointer, the second reads the optional, which the wait
        // above has seen filled.
        QVERIFY(**older);
        QVERIFY(**newer);
        // With all placements at, say, 10, the newer load leaves 9. A count of 10 would mean the
        // older load's late reply had replaced the newer lists.
        QCOMPARE(App::productMenuList.size(), all - 1);
        QCOMPARE(App::productList.size(), all - 1);
        QVERIFY(ui().snackbars.isEmpty());
    }

    // Three loads at once on a menu large enough that a reply comes in while another load decodes: each waits
    // its turn to hand over, none is left waiting, and every product keeps one shared record.
    void loadsAtOnceTakeTurnsAndAllEnd()
    {
        bo->generateProducts(1500, 4000);
        // The replies of this menu are served one after another by the back office in this thread; on a busy
        // or instrumented build the last can take longer than the whole-request deadline, which is not what
        // this case is about.
        const std::chrono::milliseconds deadline = API::timeout();
        API::setTimeout(std::chrono::minutes(2));
        // The deadline belongs to the whole API, not to this test. The guard puts it back on every
        // way out, including the early return of a failed check.
        const auto restore = qScopeGuard([deadline] { API::setTimeout(deadline); });
        // Held by the handlers, not by this frame: a check that fails returns while loads are still running.
        const auto ends = std::make_shared<std::vector<bool>>();
        // Starts all three without waiting between them. Each adds its result when it ends, so the
        // size of the list tells how many are done, and a load that never got its turn shows as a
        // wait that runs out.
        for (int i = 0; i < 3; ++i)
            service.onLoadMenuProduct().then([ends](bool ok) { ends->push_back(ok); });
        QVERIFY(waitUntil([ends] { return ends->size() == 3; }, 120000));
        QCOMPARE(*ends, std::vector<bool>(3, true));
        QVERIFY(ui().snackbars.isEmpty());
        QCOMPARE(App::productMenuList.size(), size(bo->collection(QStringLiteral("ProductMenu"))));
        std::map<int, const SharedRecord<ProductModel> *> first;
        for (const SharedRecord<ProductModel> &p : App::productList) {
            // emplace keeps the entry already there, so the map holds the first record seen for
            // each id and any later entry with that id must share it. A product without an id is
            // filed under 0.
            const auto [known, added] = first.emplace(p->id.value_or(0), &p);
            if (!added)
                QVERIFY(p.sharesWith(*known->second));
        }
        // Makes sure the loop above had a full product list to look at, as it would also pass on
        // an empty one.
        QVERIFY(first.size() >= 1500);
    }

    // --- edge cases ---------------------------------------------------------------------------

    void saleTypesSortedFirstSelected()
    {
        // Sent as 3, 1, 2 so that neither the order received nor its reverse is already sorted.
        // The type with order 1 arrives second and must end up first and be the only one selected.
        BoJson types = BoJson::array();
        for (const int order : { 3, 1, 2 })
            types.push_back({ { "id", QStringLiteral("t%1").arg(order).toStdString() },
                { "sale_type_name", QStringLiteral("Type %1").arg(order).toStdString() }, { "sort_order", order } });
        bo->setConfigData(QStringLiteral("sale_type"), types);
        QVERIFY(QCoro::waitFor(service.onLoadAllData()));
        QCOMPARE(App::saleTypeList.size(), std::size_t(3));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(App::saleTypeList[i].sort_order, i + 1);
            QCOMPARE(App::saleTypeList[i].is_selected, i == 0);
        }
    }

    void defaultPriceRule_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<int>("priceRuleId");
        // Rules 5 and 6 are both marked and the first marked one wins, giving 5, although rule 4
        // stands before them unmarked.
        QTest::newRow("marked default") << "[{\"id\":4},{\"id\":5,\"is_default\":true},{\"id\":6,\"is_default\":true}]"
                                        << 5;
        QTest::newRow("none marked: the first") << "[{\"id\":7,\"is_default\":false},{\"id\":8}]" << 7;
        // The marked rule is chosen even though it has no id, which gives 0. The load does not
        // fall back to rule 7.
        QTest::newRow("default without id") << "[{\"id\":7},{\"is_default\":true}]" << 0;
        QTest::newRow("no rules") << "[]" << 0;
    }

    void defaultPriceRule()
    {
        QFETCH(QString, rules);
        QFETCH(int, priceRuleId);
        bo->setConfigData(QStringLiteral("price_rule"), BoJson(rules.toStdString()));
        // A leftover value that no row expects, so the rows expecting 0 pass only if the load
        // really writes 0.
        App::priceRuleId = 99;
        QVERIFY(QCoro::waitFor(service.onLoadAllData()));
        QCOMPARE(App::priceRuleId, priceRuleId);
    }

    void stationTaxRates_data()
    {
        QTest::addColumn<QString>("taxStationId");
        QTest::addColumn<double>("tax1");
        QTest::addColumn<double>("taxable3");
        const QString station = QString::fromLatin1(backoffice::kStationId);
        QTest::newRow("same id") << station << 0.07 << 0.5;
        // The fixture's station id in capitals must still find its row, so the ids are matched
        // without regard to letter case.
        QTest::newRow("id in other letter case") << station.toUpper() << 0.07 << 0.5;
        // With no row for the station the rates fall to 0 and the taxable shares to 1, so the
        // expected values are 0.0 and 1.0 instead of the row's 0.07 and 0.5.
        QTest::newRow("no row for the station") << "5a000009-0000-4000-8000-000000000009" << 0.0 << 1.0;
    }

    void stationTaxRates()
    {
        QFETCH(QString, taxStationId);
        QFETCH(double, tax1);
        QFETCH(double, taxable3);
        BoJson row = { { "station_id", taxStationId.toStdString() }, { "tax_1_rate", 0.07 },
            { "tax_1_taxable_rate", 1 }, { "tax_2_rate", 0.02 }, { "tax_2_taxable_rate", 1 }, { "tax_3_rate", 0.01 },
            { "tax_3_taxable_rate", 0.5 } };
        bo->setConfigData(QStringLiteral("tax_config"), BoJson::array({ row }));
        QVERIFY(QCoro::waitFor(service.onLoadAllData()));
        QCOMPARE(App::stationTax1Rate, tax1);
        QCOMPARE(App::stationTax3TaxableRate, taxable3);
        // Holds in all three rows, since the tax row gives 1 and so does the default when no row
        // matches.
        QCOMPARE(App::stationTax1TaxableRate, 1.0);
        // tax1 tells whether the station's row was found: 0.07 means it was and the second rate is
        // the row's 0.02, while 0.0 means it was not and the second rate is 0 too.
        QCOMPARE(App::stationTax2Rate, tax1 == 0.0 ? 0.0 : 0.02);
    }

    void taxConfigurationAloneKeepsRatesWhenRowIsMissing()
    {
        QVERIFY(QCoro::waitFor(service.onLoadAllData()));
        bo->removeConfigRow(QStringLiteral("tax_config"));
        // The tax load works from the configuration last read into App, so the removed row is only
        // noticed after ConfigData has been read again.
        QVERIFY(QCoro::waitFor(service.onLoadConfigData()));
        QVERIFY(!QCoro::waitFor(service.onLoadTaxConfiguration()));
        // A missing tax_config row is a failure that keeps the old rates. This differs from a list
        // that is there but has no row for the station, which sets the rates to 0.
        QCOMPARE(App::stationTax1Rate, 0.1);
        QVERIFY(!App::taxConfigurationList.empty());
    }

    void stationSettingChoosesOutletAndStation()
    {
        App::machineSetting
            = MachineSettingModel::fromJson(bo->machineSetting(QString::fromLatin1(backoffice::kOrderStationId)));
        QVERIFY(QCoro::waitFor(service.onLoadAllData()));
        QCOMPARE(App::currentStation.id, QString::fromLatin1(backoffice::kOrderStationId));
        QVERIFY(App::isOrderStation());

        // An unknown station of a known outlet: the outlet, and a new station record.
        App::machineSetting->station_id = QStringLiteral("5a000009-0000-4000-8000-000000000009");
        QVERIFY(QCoro::waitFor(service.onLoadAllData()));
        QCOMPARE(App::currentOutlet.id, QString::fromLatin1(backoffice::kOutletId));
        // The new record has no id, has its status on and is no POS terminal. Without an id no tax
        // row matches it, hence the rate of 0 below, although the load itself succeeds.
        QVERIFY(!App::currentStation.id);
        QVERIFY(App::currentStation.status);
        QVERIFY(!App::currentStation.is_terminal_pos);
        QCOMPARE(App::stationTax1Rate, 0.0);

        // No station setting at all: new records.
        App::machineSetting.reset();
        QVERIFY(QCoro::waitFor(service.onLoadAllData()));
        QVERIFY(!App::currentOutlet.id);
        QVERIFY(!App::currentStation.id);
    }

    void menuWithoutPlacementsHasAnEmptyList()
    {
        // Adds a menu that no placement refers to and marks it as a shortcut menu, so one load
        // shows both the list built for menus and the one kept for shortcut menus.
        bo->collection(QStringLiteral("Menu"))
            .push_back({ { "id", 99 }, { "parent_id", 1 }, { "menu_name_en", "Empty" }, { "is_shortcut_menu", true } });
        QVERIFY(QCoro::waitFor(service.onLoadMenuProduct()));
        const auto empty
            = std::find_if(App::menuList.begin(), App::menuList.end(), [](const MenuModel &m) { return m.id == 99; });
        QVERIFY(empty != App::menuList.end());
        // Present but empty: code that walks the menus may read the list without first testing for
        // it, as fullLoadFillsApp does after its own check.
        QVERIFY(empty->product_menus.has_value());
        QVERIFY(empty->product_menus->empty());
        // A shortcut menu keeps what the menu reply gave it (no placements here).
        QCOMPARE(App::shortcutMenuList.size(), std::size_t(2));
        // The added menu is the last shortcut menu. Its list is absent here and merely empty in
        // App::menuList, so readers of the shortcut list have to test for it.
        QVERIFY(!App::shortcutMenuList.back().product_menus.has_value());
    }

    void shiftList()
    {
        QVERIFY(QCoro::waitFor(service.getShiftList()));
        QCOMPARE(App::shiftList.size(), size(bo->collection(QStringLiteral("shift"))));

        // Cut to one row, which differs from both a full and an emptied list, so the check after
        // the two failed reads shows that neither of them touched it.
        App::shiftList.resize(1);
        bo->failNext(QStringLiteral("shift"), BackOffice::Fault::withStatus(500));
        QVERIFY(!QCoro::waitFor(service.getShiftList()));
        bo->failNext(QStringLiteral("shift"), BackOffice::Fault::malformedJson());
        QVERIFY(!QCoro::waitFor(service.getShiftList()));
        QCOMPARE(App::shiftList.size(), std::size_t(1));
        QVERIFY(ui().snackbars.isEmpty());
    }

    void customerGroupList()
    {
        // Customer groups come out of the ConfigData reply held in App, so that has to be read
        // before the groups can be.
        QVERIFY(QCoro::waitFor(service.onLoadConfigData()));
        QVERIFY(QCoro::waitFor(service.getCustomerGroupList()));
        const std::size_t groups = App::customerGroupList.size();
        QCOMPARE(groups, size(bo->configData(QStringLiteral("customer_group"))));

        bo->setConfigData(QStringLiteral("customer_group"), BoJson::array({ "VIP" }));
        // Reading ConfigData still succeeds with a text in place of a group, because the row is
        // not decoded until getCustomerGroupList asks for it. That call then fails and keeps the
        // earlier groups.
        QVERIFY(QCoro::waitFor(service.onLoadConfigData()));
        QVERIFY(!QCoro::waitFor(service.getCustomerGroupList()));
        QCOMPARE(App::customerGroupList.size(), groups);
        QVERIFY(ui().snackbars.isEmpty());
    }

    // The whole load runs through the interface the start-up registers.
    void throughTheInterface()
    {
        // Makes its own service and calls it only through the base class, in the order the calls
        // need: the tax and customer group loads use the configuration that the full load has just
        // read.
        std::unique_ptr<ILoadDataService> s = std::make_unique<LoadDataService>();
        QVERIFY(QCoro::waitFor(s->onLoadAllData()));
        QVERIFY(QCoro::waitFor(s->onLoadTaxConfiguration()));
        QVERIFY(QCoro::waitFor(s->getCustomerGroupList()));
        QVERIFY(!App::customerGroupList.empty());
    }
};

ORLIX_REGISTER_TEST(TstLoadDataService)
#include "tst_load_data_service.moc"
