// Moving the bill on screen, against the back office: the table picker in its three modes, the change of
// sale type, the switch to another bill and the two merge lists; with screenshots of each in English and
// Khmer.

#include "adjust_screens_fixture.h"
#include "core/constants/app_colors.h"
#include "core/controllers/sale_controllers/sale_bill_header_routes.h"
#include "core/controllers/sale_controllers/sale_change_sale_type_controller.h"
#include "models/test_registry.h"
#include "screenshot.h"
#include "ui/screens/bill_move_screens/bill_move_screens.h"
#include "ui/screens/bill_move_screens/sale_change_sale_type_modal_widget.h"
#include "ui/screens/bill_move_screens/sale_merge_modal_widgets.h"
#include "ui/screens/bill_move_screens/sale_select_table_modal_widget.h"
#include "ui/screens/bill_move_screens/sale_switch_bill_modal_widget.h"
#include "ui/screens/sale_screens/sale_table_box_widget.h"
#include "ui/screens/table_plan_screens/choose_sale_modal_widget.h"
#include "ui/screens/table_plan_screens/sale_delievery_item_card_widget.h"
#include "ui/screens/table_plan_screens/table_group_tabs_widget.h"
#include "ui/screens/table_plan_screens/table_plan_drawer_widgets.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/label_status_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QPushButton>

using namespace adjust_fixture;

namespace {

QStringList tileNames(const SaleSelectTableModalWidget *picker)
{
    QStringList out;
    for (const SaleTableBoxWidget *t : picker->tiles())
        out << t->nameText();
    return out;
}

// The picker once its room is drawn and the bills of its sale type have arrived (T1 holds two of them).
bool pickerReady(SaleSelectTableModalWidget *picker)
{
    return picker
        && QTest::qWaitFor(
            [picker] {
                SaleTableBoxWidget *t1 = picker->isBusy() ? nullptr : picker->tile(QStringLiteral("T1"));
                return t1 && t1->summary().billCount == 2;
            },
            10000);
}

// Moves a bill of the back office to another table.
void moveStoredBill(SaleStation &station, const QString &id, int tableId, const QString &tableName)
{
    for (Json &bill : station.bo->collection(QStringLiteral("Sale"))) {
        if (sale_fixture::str(bill["id"]) == id) {
            bill["table_id"] = tableId;
            bill["table_name"] = tableName.toStdString();
        }
    }
}

// The sale-type pill of a bill tile, "" when it shows none.
QString saleTypeLabel(const ChooseSaleModalBoxWidget *tile)
{
    const auto *pill = tile->findChild<LabelSaleTypeWidget *>();
    return pill ? pill->text().trimmed() : QString();
}

QString confirmMessage(WidgetUi *ui)
{
    QWidget *d = ui->currentDialog();
    auto *m = d && d->objectName() == QStringLiteral("confirmDialog")
        ? d->findChild<QLabel *>(QStringLiteral("confirmMessage"))
        : nullptr;
    return m ? m->text() : QString();
}

void confirmYes(WidgetUi *ui)
{
    QVERIFY(QTest::qWaitFor([ui] { return !confirmMessage(ui).isEmpty(); }, 5000));
    click(ui->currentDialog()->findChild<QPushButton *>(QStringLiteral("confirmYes")));
}

} // namespace

class TstBillMoveScreens : public QObject
{
    Q_OBJECT

    AdjustScreens s;

    SaleSelectTableModalWidget *waitPicker() const
    {
        auto *picker = s.waitDialog<SaleSelectTableModalWidget>();
        return pickerReady(picker) ? picker : nullptr;
    }

    // The picker opened by name, as each of its openers opens it, over the sale screen.
    SaleSelectTableModalWidget *openPicker(const QString &mode, std::function<void(const QVariantMap &)> onSelected)
    {
        return pickerReady(showPicker(mode, std::move(onSelected))) ? s.dialogBody<SaleSelectTableModalWidget>()
                                                                    : nullptr;
    }

    // The same, without waiting for the bills.
    SaleSelectTableModalWidget *showPicker(const QString &mode, std::function<void(const QVariantMap &)> onSelected)
    {
        using namespace sale_select_table_dialog;
        QVariantMap args;
        args.insert(argTitle, mode);
        const TableModel current = mode == QStringLiteral("choose") ? TableModel {} : tableNamed(QStringLiteral("T1"));
        args.insert(argTable, json::dump(current.toJson()));
        args.insert(argSaleType, json::dump(saleTypeNamed(QStringLiteral("Dine in")).toJson()));
        args.insert(argIsChangeLockTable, mode == QStringLiteral("change"));
        args.insert(argIsMergeLockTable, mode == QStringLiteral("merge"));
        args.insert(argOnSelected,
            QVariant::fromValue(UiValueCallback([onSelected](const QVariant &v) { onSelected(v.toMap()); })));
        s.widgetUi->showDialog(name, args);
        return s.waitDialog<SaleSelectTableModalWidget>();
    }

private Q_SLOTS:
    void initTestCase()
    {
        setupLocator();
        QVERIFY(registerWidgetFonts());
        TapSurface::setDoubleTapTimeout(60);
    }
    void init() { QVERIFY(s.start()); }
    void cleanup() { s.stop(); }

    // --- sizes

    void bodyHeights_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<int>("windowHeight");
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("highest");
        QTest::newRow("bill list 1080") << "billList" << 1080 << 500 << 500;
        QTest::newRow("bill list 700") << "billList" << 700 << 500 << 500;
        QTest::newRow("bill list 600") << "billList" << 600 << 400 << 400;
        QTest::newRow("bill list 300 fits") << "billList" << 300 << 100 << 100;
        QTest::newRow("picker 1080") << "picker" << 1080 << 500 << 500;
        QTest::newRow("picker 700") << "picker" << 700 << 410 << 510;
        QTest::newRow("sale type 400") << "saleType" << 400 << 230 << 230;
    }
    void bodyHeights()
    {
        QFETCH(QString, rule);
        QFETCH(int, windowHeight);
        QFETCH(int, lowest);
        QFETCH(int, highest);
        const SaleModalHeightRule r = rule == "billList" ? billListHeightRule()
            : rule == "picker"                           ? tablePickerHeightRule()
                                                         : saleTypeHeightRule();
        QCOMPARE(r.bounds(windowHeight), qMakePair(lowest, highest));
    }

    // The change-table picker of the sale screen in a window this wide: its tiles' size.
    void tileWidthFollowsTheWindow_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("tileWidth");
        QTest::newRow("900") << 900 << 195;
        QTest::newRow("496") << 496 << 195;
        QTest::newRow("495") << 495 << 195;
        QTest::newRow("400") << 400 << 147; // 147.5 on whole pixels
    }
    void tileWidthFollowsTheWindow()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, tileWidth);
        QCOMPARE(SaleSelectTableModalWidget::tileSize(windowWidth), QSize(tileWidth, 75));
        SaleController *c = s.openSale(QStringLiteral("en"), windowWidth);
        QVERIFY(c);
        c->onChangeTablePressed();
        SaleSelectTableModalWidget *picker = waitPicker();
        QVERIFY(picker);
        QCOMPARE(s.dialog()->title()->text(), translate(QStringLiteral("change_table")));
        for (const SaleTableBoxWidget *t : picker->tiles())
            QCOMPARE(t->size(), QSize(tileWidth, 75));
        // The room tabs share the picker's width, 200 wide each where there is room: none stands at its edge.
        QTest::qWait(0);
        const QList<TableGroupButtonWidget *> tabs = picker->tabs()->buttons();
        QCOMPARE(tabs.size(), 2);
        const QWidget *strip = picker->findChild<QWidget *>(QStringLiteral("tableGroupTabs"));
        QVERIFY(strip);
        for (const TableGroupButtonWidget *tab : tabs) {
            const QRect at(tab->mapTo(strip, QPoint(0, 0)), tab->size());
            QVERIFY2(at.left() >= 0 && at.right() < strip->width(),
                qPrintable(QStringLiteral("%1: %2..%3 of %4")
                               .arg(tab->text())
                               .arg(at.left())
                               .arg(at.right())
                               .arg(strip->width())));
            QVERIFY(tab->width() >= std::min(200, strip->width() / 2));
        }
    }

    // --- table picker

    // Locks per opener: T1 is the current table with two bills of the sale type, T2 holds a printed bill of
    // it, T3 only a bill of another sale type, T4 nothing.
    void pickerLocks_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("locked");
        QTest::newRow("change table") << "change" << QStringList { "T2" };
        QTest::newRow("merge table") << "merge" << QStringList { "T3", "T4", "T5", "T6" };
        QTest::newRow("choose a table") << "choose" << QStringList {};
    }
    void pickerLocks()
    {
        QFETCH(QString, mode);
        QFETCH(QStringList, locked);
        moveStoredBill(*s.station, kTakeawayBill, 3, QStringLiteral("T3"));
        QVERIFY(s.openSale(QStringLiteral("en"), 1280));
        QList<QVariantMap> picked;
        SaleSelectTableModalWidget *picker = openPicker(mode, [&](const QVariantMap &m) { picked << m; });
        QVERIFY(picker);
        QCOMPARE(tileNames(picker), (QStringList { "T1", "T2", "T3", "T4", "T5", "T6" }));
        for (const QString &name : tileNames(picker)) {
            SaleTableBoxWidget *tile = picker->tile(name);
            QCOMPARE(tile->isDisabled(), locked.contains(name));
            QCOMPARE(tile->isTapEnabled(), !locked.contains(name));
        }
        QCOMPARE(picker->tile("T2")->summary().billCount, 1);
        QCOMPARE(picker->tile("T3")->summary().billCount, 0);

        // A locked tile hands nothing over; an open one its table and its bills of the sale type.
        for (const QString &name : { QStringLiteral("T2"), QStringLiteral("T1"), QStringLiteral("T4") }) {
            picked.clear();
            QTest::mouseClick(picker->tile(name), Qt::LeftButton, {}, picker->tile(name)->rect().center());
            if (locked.contains(name)) {
                QVERIFY(picked.isEmpty());
                continue;
            }
            QCOMPARE(picked.size(), 1);
            const TableModel table = TableModel::fromJson(json::parse(picked[0].value("table").toString()));
            QCOMPARE(table.table_name, name);
            const auto bills = json::listFromText<SaleModel>(picked[0].value("sales").toString());
            QCOMPARE(int(bills.size()), picker->tile(name)->summary().billCount);
        }
        // The picker leaves closing to its opener.
        QVERIFY(s.dialogBody<SaleSelectTableModalWidget>());
    }

    // T4 has just taken a bill of the sale type, which the working list from before does not know. While the
    // picker's own read of the bills runs, and when it fails, no table can be picked; a failure is shown.
    void pickerWaitsForItsOwnRead_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("read in flight") << false;
        QTest::newRow("read failed") << true;
    }
    void pickerWaitsForItsOwnRead()
    {
        QFETCH(bool, fails);
        moveStoredBill(*s.station, kHeldBill, 4, QStringLiteral("T4"));
        QVERIFY(s.openSale(QStringLiteral("en"), 1280));
        s.station->bo->setFault(QStringLiteral("Sale"),
            fails ? BackOffice::Fault::withStatus(500) : BackOffice::Fault::delay(2500), BackOffice::Method::Get);
        QList<QVariantMap> picked;
        SaleSelectTableModalWidget *picker
            = showPicker(QStringLiteral("change"), [&](const QVariantMap &m) { picked << m; });
        QVERIFY(picker);
        QVERIFY(QTest::qWaitFor([&] { return !picker->controller()->isLoading(); }, 5000));
        // A failed read has answered by now; a delayed one has not.
        QVERIFY(QTest::qWaitFor([&] { return !s.station->bo->requestsTo(QStringLiteral("sale")).isEmpty(); }, 5000));
        QTest::qWait(500);
        for (SaleTableBoxWidget *tile : picker->tiles())
            QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
        QVERIFY(picked.isEmpty());
        QVERIFY(picker->tiles().isEmpty());
        if (fails) {
            QVERIFY(!picker->isBusy());
            QCOMPARE(picker->failureText(), translate(QStringLiteral("table_bills_could_not_be_read")));
            return;
        }
        QVERIFY(picker->isBusy());
        QVERIFY(picker->failureText().isEmpty());

        // Once read, T4 counts as taken.
        QVERIFY(QTest::qWaitFor([&] { return !picker->isBusy() && picker->tile(QStringLiteral("T4")); }, 10000));
        s.station->bo->clearFaults();
        QVERIFY(picker->tile(QStringLiteral("T4"))->isDisabled());
        QTest::mouseClick(picker->tile(QStringLiteral("T4")), Qt::LeftButton, {},
            picker->tile(QStringLiteral("T4"))->rect().center());
        QVERIFY(picked.isEmpty());
    }

    // The rooms as tabs: the terrace shows its tables at once, those without a sort order first, and stays
    // the plan's room after the picker has gone.
    void theRoomTabsAreThePlans()
    {
        for (TableGroupModel &g : App::tableGroupList) {
            for (TableModel &t : g.tables) {
                if (t.table_name == QStringLiteral("VIP 1"))
                    t.sort_order.reset();
            }
        }
        QVERIFY(s.openSale(QStringLiteral("en"), 1280));
        SaleSelectTableModalWidget *picker = openPicker(QStringLiteral("choose"), [](const QVariantMap &) {});
        QVERIFY(picker);
        QList<TableGroupButtonWidget *> tabs = picker->tabs()->buttons();
        QCOMPARE(tabs.size(), 2);
        QVERIFY(tabs[0]->isSelected());
        QVERIFY(tabs[0]->width() >= 200);
        QCOMPARE(tabs[1]->text(), QStringLiteral("Terrace"));
        QTest::mouseClick(tabs[1], Qt::LeftButton, {}, tabs[1]->rect().center());
        QVERIFY(QTest::qWaitFor([&] { return tileNames(picker) == QStringList { "VIP 1", "P1", "P2", "P3" }; }, 5000));
        QVERIFY(picker->tabs()->buttons()[1]->isSelected());
        QCOMPARE(picker->controller()->getTableGroupSelected()->id, 2);
        QVERIFY(std::any_of(App::tableGroupList.begin(), App::tableGroupList.end(),
            [](const TableGroupModel &g) { return g.id == 2 && g.is_selected; }));
        // The sale engine's plan controller outlives the picker with the room chosen there.
        QPointer<TablePlanController> plan = picker->controller();
        s.widgetUi->closeDialog();
        QVERIFY(QTest::qWaitFor([&] { return s.widgetUi->currentDialog() == nullptr; }, 5000));
        QTest::qWait(0);
        QCOMPARE(Registry::instance().find<TablePlanController>(), plan.data());
        QCOMPARE(plan->getTableGroupSelected()->id, 2);
    }

    // A plan last shown on a dining option without tables still gives the picker its rooms.
    void thePickerHasRoomsOverAPlanWithoutTables()
    {
        for (SaleTypeModel &t : App::saleTypeList)
            t.is_selected = t.is_order_use_table != true;
        QVERIFY(s.openSale(QStringLiteral("en"), 1280));
        SaleSelectTableModalWidget *picker = openPicker(QStringLiteral("choose"), [](const QVariantMap &) {});
        QVERIFY(picker);
        QCOMPARE(picker->tabs()->buttons().size(), 2);
        QVERIFY(QTest::qWaitFor([&] { return !tileNames(picker).isEmpty(); }, 5000));
        QVERIFY(!picker->controller()->isTableLayout());
    }

    // The change of table from the sale screen: a free table becomes the bill's, and the next save sends it.
    void aChangeToAFreeTableIsSaved()
    {
        SaleController *c = s.openSale(QStringLiteral("en"), 1280);
        QVERIFY(c);
        c->onChangeTablePressed();
        SaleSelectTableModalWidget *picker = waitPicker();
        QVERIFY(picker);
        click(picker->tile(QStringLiteral("T4")));
        QVERIFY(QTest::qWaitFor([&] { return s.widgetUi->currentDialog() == nullptr && !c->isLoading(); }, 5000));
        QCOMPARE(c->sale().table_id, 4);
        QCOMPARE(c->table().table_name, QStringLiteral("T4"));
        run(c->onSaveSale(c->sale()));
        const Json body = s.station->lastSaveBody();
        JCOMPARE(body["id"], Json(kOpenBill.toStdString()));
        JCOMPARE(body["table_id"], Json(4));
        JCOMPARE(body["table_name"], Json("T4"));
        JCOMPARE(s.station->storedBill(kOpenBill)["table_id"], Json(4));
    }

    // --- sale type

    // "Take Away" is read by its lower-case name; the bill takes it without a table question.
    void aChangeToTakeAwayReadsItsBills()
    {
        SaleTypeModel takeAway;
        takeAway.id = QStringLiteral("5e000009-0000-4000-8000-000000000009");
        takeAway.sale_type_name = QStringLiteral("Take Away");
        takeAway.is_order_use_table = false;
        takeAway.sort_order = 9;
        App::saleTypeList.push_back(takeAway);
        SaleController *c = s.openSale(QStringLiteral("en"), 1280);
        QVERIFY(c);
        c->onSaleTypePressed();
        auto *list = s.waitDialog<SaleChangeSaleTypeModalWidget>();
        QVERIFY(list);
        QCOMPARE(s.dialog()->title()->text(), translate(QStringLiteral("change_sale_type_option")));
        QVERIFY(QTest::qWaitFor([&] { return s.dialog()->body()->size() == QSize(300, 230); }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return !list->isBusy(); }, 5000));
        QStringList names;
        for (ButtonWidget *b : list->buttons())
            names << b->text();
        QCOMPARE(names, (QStringList { "Dine in", "Takeaway", "Delivery", "Take Away" }));
        QCOMPARE(list->button("Dine in")->contentColor(), dangerColor());
        QCOMPARE(list->button("Takeaway")->contentColor(), palette::black87());

        click(list->button(QStringLiteral("Take Away")));
        QVERIFY(QTest::qWaitFor([&] { return s.widgetUi->currentDialog() == nullptr; }, 5000));
        QCOMPARE(c->sale().sale_type, QStringLiteral("Take Away"));
        QCOMPARE(c->saleType().sale_type_name, QStringLiteral("Take Away"));
        const auto read = s.station->bo->lastRequest(QStringLiteral("sale"));
        QVERIFY(read);
        QVERIFY2(read->query.contains(QStringLiteral("tolower(sale_type) eq 'take away'")), qPrintable(read->query));
        QVERIFY(!Registry::instance().isRegistered<SaleChangeSaleTypeController>());
    }

    // A bill without a table moving to a type that uses tables: the picker opens over the list with every
    // table open, and the tapped table goes on the bill as both dialogs close.
    void aTableTypeAsksForATable()
    {
        SaleController *c = s.openSale(QStringLiteral("en"), 1280, kTakeawayBill);
        QVERIFY(c);
        QVERIFY(!c->sale().table_id);
        c->onSaleTypePressed();
        auto *list = s.waitDialog<SaleChangeSaleTypeModalWidget>();
        QVERIFY(list);
        QVERIFY(QTest::qWaitFor([&] { return !list->isBusy(); }, 5000));
        click(list->button(QStringLiteral("Dine in")));
        SaleSelectTableModalWidget *picker = waitPicker();
        QVERIFY(picker);
        QCOMPARE(s.dialog()->title()->text(), translate(QStringLiteral("choose_a_table")));
        for (const SaleTableBoxWidget *t : picker->tiles())
            QVERIFY(!t->isDisabled());
        click(picker->tile(QStringLiteral("T1")));
        QVERIFY(QTest::qWaitFor([&] { return s.widgetUi->currentDialog() == nullptr; }, 5000));
        QCOMPARE(c->sale().table_id, 1);
        QCOMPARE(c->sale().sale_type, QStringLiteral("Dine in"));
        QCOMPARE(c->totalBill(), 3);
    }

    // A tap beside the list closes it and takes its controller with it; a tap on the list does not.
    void aTapOutsideCloses()
    {
        SaleController *c = s.openSale(QStringLiteral("en"), 1280);
        QVERIFY(c);
        c->onSaleTypePressed();
        QVERIFY(s.waitDialog<SaleChangeSaleTypeModalWidget>());
        QWidget *frame = s.dialog();
        QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(20, 10));
        QVERIFY(s.dialog());
        QWidget *barrier = frame->parentWidget();
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(QTest::qWaitFor([&] { return s.widgetUi->currentDialog() == nullptr; }, 5000));
        QVERIFY(
            QTest::qWaitFor([] { return !Registry::instance().isRegistered<SaleChangeSaleTypeController>(); }, 5000));
    }

    // --- switch bill

    void theSwitchListMarksTheBillOnScreen()
    {
        SaleController *c = s.openSale(QStringLiteral("en"), 1280);
        QVERIFY(c);
        c->onSwitchBillPressed();
        auto *list = s.waitDialog<SaleSwitchBillModalWidget>();
        QVERIFY(list);
        QCOMPARE(s.dialog()->title()->text(), translate(QStringLiteral("switch_bills")));
        QCOMPARE(s.dialog()->body()->width(), 700);
        QCOMPARE(list->cards().size(), 2);
        QMap<QString, bool> marked;
        SaleDelieveryItemCardWidget *held = nullptr;
        for (auto *card : list->cards()) {
            marked.insert(card->content()->numberText(), card->isMarked());
            if (!card->isMarked())
                held = card;
        }
        QCOMPARE(marked.size(), 2);
        QVERIFY(marked.value(QStringLiteral("#S-000001")));
        QVERIFY(held);
        click(held);
        // Lines not sent yet are left behind only once confirmed.
        QVERIFY(QTest::qWaitFor(
            [&] { return s.widgetUi->currentDialog() == nullptr || !confirmMessage(s.widgetUi).isEmpty(); }, 5000));
        if (!confirmMessage(s.widgetUi).isEmpty())
            confirmYes(s.widgetUi);
        QVERIFY(QTest::qWaitFor(
            [&] { return s.widgetUi->currentDialog() == nullptr && c->saleId() == kHeldBill && !c->isLoading(); },
            10000));
        QCOMPARE(c->sale().id, kHeldBill);
    }

    // --- merge bill

    // The bill on screen goes into the held bill of its table: the question names both numbers, and the
    // next submit checks both bills and then saves the emptied bill before the one that took its lines.
    void aMergeAsksThenSavesBothInOrder()
    {
        SaleController *c = s.openSale(QStringLiteral("en"), 1280);
        QVERIFY(c);
        c->_onMergeBillPressed();
        auto *list = s.waitDialog<SaleMergeBillModalWidget>();
        QVERIFY(list);
        QCOMPARE(s.dialog()->title()->text(), translate(QStringLiteral("bill_list")));
        QCOMPARE(s.dialog()->body()->width(), 920);
        QVERIFY(QTest::qWaitFor([&] { return !list->isBusy() && list->tiles().size() == 1; }, 10000));
        QCOMPARE(list->chips().size(), 4);
        QVERIFY(list->chips()[1]->property("isSelected").toBool());
        // The loaded chip is a sale type: no type label, the table of a type with tables.
        QCOMPARE(saleTypeLabel(list->tiles()[0]), QString());
        QCOMPARE(list->tiles()[0]->lines().mid(0, 2), (QStringList { "#S-000002", translate("table") + " #T1" }));

        click(list->tiles()[0]);
        QVERIFY(QTest::qWaitFor([&] { return !confirmMessage(s.widgetUi).isEmpty(); }, 5000));
        QCOMPARE(confirmMessage(s.widgetUi),
            translate(QStringLiteral("are_you_sure_to_merge_with_this_bill")) + " \n(#S-000001 - #S-000002)");
        confirmYes(s.widgetUi);
        QVERIFY(QTest::qWaitFor(
            [&] { return c->mergeSale().has_value() && s.widgetUi->currentDialog() == nullptr; }, 10000));
        QCOMPARE(c->sale().id, kHeldBill);

        s.station->bo->clear();
        run(c->onSubmitPressed());
        QVERIFY(s.station->settle());
        QStringList order;
        for (const auto &r : s.station->bo->requests()) {
            if (r.path == QStringLiteral("GetData"))
                order << sale_fixture::str(r.json()["procedure_name"]);
            else if (r.path == QStringLiteral("Sale/Save"))
                order << sale_fixture::str(r.json()["id"]);
        }
        QCOMPARE(order, (QStringList { "sp_check_bill_closed", kOpenBill, kHeldBill }));
        JCOMPARE(s.station->storedBill(kOpenBill)["is_deleted"], Json(true));
    }

    // The "all" chip labels every bill with its type and gives a table line only to types with tables; a
    // type without bills shows "empty_record".
    void theChipsChooseWhatTheTilesShow()
    {
        QVERIFY(s.openSale(QStringLiteral("en"), 1280));
        saleController()->_onMergeBillPressed();
        auto *list = s.waitDialog<SaleMergeBillModalWidget>();
        QVERIFY(list);
        QVERIFY(QTest::qWaitFor([&] { return !list->isBusy() && list->tiles().size() == 1; }, 10000));
        clickFound([&] { return list->chips().value(0); });
        QVERIFY(QTest::qWaitFor([&] { return list->tiles().size() == 2; }, 10000));
        QCOMPARE(saleTypeLabel(list->tiles()[0]), QStringLiteral("Dine in"));
        QVERIFY(list->tiles()[0]->lines().contains(translate("table") + " #T1"));
        QCOMPARE(saleTypeLabel(list->tiles()[1]), QStringLiteral("Takeaway"));
        QVERIFY(!list->tiles()[1]->lines().join(u'|').contains(translate("table") + " #"));

        clickFound([&] { return list->chips().value(3); });
        QVERIFY(QTest::qWaitFor([&] { return list->emptyText() != nullptr; }, 10000));
        QCOMPARE(list->emptyText()->text(), translate(QStringLiteral("empty_record")));
        QVERIFY(list->tiles().isEmpty());
    }

    // --- merge by table

    // T1 holds the bill on screen: no "new_bill" tile, and the bill itself is refused. T2's bill is
    // printed; its "new_bill" tile moves the bill there after a question, closing list and picker.
    void theMergeTableList()
    {
        SaleController *c = s.openSale(QStringLiteral("en"), 1280);
        QVERIFY(c);
        c->_onMergeTablePressed();
        SaleSelectTableModalWidget *picker = waitPicker();
        QVERIFY(picker);
        QCOMPARE(s.dialog()->title()->text(), translate(QStringLiteral("merge_tables")));
        click(picker->tile(QStringLiteral("T1")));
        auto *own = s.waitDialog<SaleMergeTableModalWidget>();
        QVERIFY(own);
        QCOMPARE(s.dialog()->body()->width(), 485);
        QCOMPARE(own->tiles().size(), 3);
        QVERIFY(!own->tiles()[0]->isVisible());
        QCOMPARE(own->tiles()[1]->lines().value(0), QStringLiteral("#S-000001"));
        click(own->tiles()[1]);
        QVERIFY(QTest::qWaitFor(
            [&] { return s.snackbarMessage() == translate(QStringLiteral("you_cannot_merge_in_same_bill")); }, 5000));
        s.widgetUi->closeDialog();
        QVERIFY(QTest::qWaitFor([] { return !Registry::instance().isRegistered<SaleMergeTableController>(); }, 5000));

        QVERIFY(s.dialogBody<SaleSelectTableModalWidget>() == picker);
        click(picker->tile(QStringLiteral("T2")));
        auto *other = s.waitDialog<SaleMergeTableModalWidget>();
        QVERIFY(other);
        QCOMPARE(other->tiles().size(), 2);
        QVERIFY(other->tiles()[0]->isVisible());
        QCOMPARE(other->tiles()[0]->lines(), QStringList { translate(QStringLiteral("new_bill")) });
        click(other->tiles()[0]);
        confirmYes(s.widgetUi);
        QVERIFY(QTest::qWaitFor([&] { return s.widgetUi->currentDialog() == nullptr; }, 5000));
        QCOMPARE(c->sale().table_id, 2);
        QCOMPARE(c->sale().table_name, QStringLiteral("T2"));
        QCOMPARE(c->totalBill(), 2);
    }

    // --- every dialog in both languages

    void screenshots_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("width");
        for (const char *language : { "en", "kh" }) {
            QTest::addRow("%s large", language) << QString::fromLatin1(language) << 1280;
            QTest::addRow("%s phone", language) << QString::fromLatin1(language) << 400;
        }
    }
    void screenshots()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        if (screenshotDir().isEmpty())
            QSKIP("ORLIX_SCREENSHOT_DIR is not set");
        SaleController *c = s.openSale(language, width);
        QVERIFY(c);
        const QString suffix = QStringLiteral("_") + language + (width > 800 ? "_large" : "_phone");
        const auto shot
            = [&](const QString &name) { QVERIFY(saveScreenshotAt(s.host, name + suffix, QSize(width, 800))); };

        c->onChangeTablePressed();
        QVERIFY(waitPicker());
        shot(QStringLiteral("select_table_dialog"));
        s.widgetUi->closeDialog();
        QVERIFY(QTest::qWaitFor([&] { return !s.widgetUi->isDialogOpen(); }, 5000));

        s.station->bo->setFault(QStringLiteral("Sale"), BackOffice::Fault::withStatus(500), BackOffice::Method::Get);
        c->onChangeTablePressed();
        auto *failed = s.waitDialog<SaleSelectTableModalWidget>();
        QVERIFY(failed);
        QVERIFY(QTest::qWaitFor([&] { return !failed->failureText().isEmpty(); }, 5000));
        shot(QStringLiteral("select_table_dialog_failed"));
        s.station->bo->clearFaults();
        s.widgetUi->closeDialog();

        c->onSaleTypePressed();
        auto *types = s.waitDialog<SaleChangeSaleTypeModalWidget>();
        QVERIFY(types);
        QVERIFY(QTest::qWaitFor([&] { return !types->isBusy(); }, 5000));
        shot(QStringLiteral("change_sale_type_dialog"));
        s.widgetUi->closeDialog();

        c->onSwitchBillPressed();
        QVERIFY(s.waitDialog<SaleSwitchBillModalWidget>());
        shot(QStringLiteral("switch_bill_dialog"));
        s.widgetUi->closeDialog();

        c->_onMergeBillPressed();
        auto *merge = s.waitDialog<SaleMergeBillModalWidget>();
        QVERIFY(merge);
        clickFound([&] { return merge->chips().value(0); });
        QVERIFY(QTest::qWaitFor([&] { return merge->tiles().size() == 2; }, 10000));
        shot(QStringLiteral("merge_bill_dialog"));
        s.widgetUi->closeDialog();

        c->_onMergeTablePressed();
        SaleSelectTableModalWidget *picker = waitPicker();
        QVERIFY(picker);
        click(picker->tile(QStringLiteral("T2")));
        QVERIFY(s.waitDialog<SaleMergeTableModalWidget>());
        shot(QStringLiteral("merge_table_dialog"));
    }
};

ORLIX_REGISTER_GUI_TEST(TstBillMoveScreens)
#include "tst_bill_move_screens.moc"
