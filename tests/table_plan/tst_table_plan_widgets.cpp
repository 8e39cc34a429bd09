// The table plan's drawing parts on their own: the table tile of the phone plan and the table picker,
// the guest cover keypad, the bill cards of the delivery list and the pending-order list and grid.

#include "core/app/app.h"
#include "core/app/observable.h"
#include "core/constants/app_colors.h"
#include "core/controllers/table_plan_controllers/table_plan_routes.h"
#include "core/languages/language.h"
#include "fake_clock.h"
#include "models/test_registry.h"
#include "screenshot.h"
#include "ui/screens/sale_screens/sale_table_box_widget.h"
#include "ui/screens/table_plan_screens/delievery_screen_widget.h"
#include "ui/screens/table_plan_screens/guest_cover_modal_widget.h"
#include "ui/screens/table_plan_screens/sale_delievery_item_card_widget.h"
#include "ui/screens/table_plan_screens/table_plan_pending_order_widget.h"
#include "ui/screens/table_plan_screens/table_view_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/empty_content_widget.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/footer_sale_summary_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/text_input/text_field_widget.h"

#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// One row for App::settingList. The value is text, so a switch is "1" or "0" here, not a bool.
SettingModel setting(int id, const QString &value)
{
    SettingModel s;
    s.id = id;
    s.setting_value = value;
    return s;
}

// A bill status as the widgets look it up by status_id. The priority decides the tile's colour
// when a table has several bills: the lower number wins. The white foreground is the same for
// every status, so the tests tell statuses apart by background.
SaleStatusModel status(int id, int priority, const QString &background, const QString &name)
{
    SaleStatusModel s;
    s.id = id;
    s.priority = priority;
    s.background = background;
    s.foreground = QStringLiteral("#FFFFFF");
    s.status_name = name;
    return s;
}

// An open bill with just the fields the widgets under test read. The callers vary number, status,
// total and age; the rest is fixed, and a test that needs another value, such as a guest count,
// sets it on the returned copy.
SaleModel bill(const QString &number, int statusId, double total, int minutesAgo)
{
    SaleModel b;
    // The number is padded to the 12 digits of the id's last group: "7" ends in 000000000007. It
    // must be numeric and differ within a list, since toInt() gives 0 for other text and two such
    // bills would share an id.
    b.id = QStringLiteral("5a1e0000-0000-4000-8000-%1").arg(number.toInt(), 12, 10, QLatin1Char('0'));
    b.sale_number = number;
    b.status_id = statusId;
    b.total_amount = total;
    b.total_quantity = 3;
    b.guest_cover = 0;
    b.created_by = QStringLiteral("admin");
    // The age is counted from clock_source, not from the system time, so a test that checks an
    // elapsed text has to install its fake clock before it calls bill().
    b.created_date = clock_source::now().addSecs(-60 * minutesAgo);
    b.sale_type = QStringLiteral("Dine in");
    return b;
}

// Sends the press and release straight to the widget, at its centre in its own coordinates. It
// does not wait, so a widget that delays its reaction needs a QTRY_ check afterwards.
void tap(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

} // namespace

// The widgets read currency, statuses, settings and sale types from the static App lists, not from
// their parameters. Each test therefore starts from the lists init() fills, and one that needs
// others replaces them before it builds its widget.
class TstTablePlanWidgets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Fonts are registered once, before any widget is built. If this fails, Qt Test runs none of
    // the test functions.
    void initTestCase() { QVERIFY(registerWidgetFonts()); }

    // Runs before every data row, not just once per function, so a row may change the settings or
    // the language without putting them back.
    void init()
    {
        // Has to stay ahead of the assignments below, which set up what the tests start from.
        App::resetForTests();
        Language::setCurrent(QStringLiteral("en"));
        App::currentLanguage = QStringLiteral("en");
        // The main currency sets the money texts the tests expect: symbol in front, thousands
        // grouped, two decimals. A change here changes the expected strings throughout the class.
        CurrencyModel usd;
        usd.id = 1;
        usd.is_main = true;
        usd.symbol = QStringLiteral("$");
        usd.currency_format = QStringLiteral("#,##0.00");
        usd.is_prefix_symbol = true;
        App::currencyList = { usd };
        App::saleStatusList = {
            status(1, 1, QStringLiteral("#4CAF50"), QStringLiteral("Open")),
            status(2, 2, QStringLiteral("#FF9800"), QStringLiteral("Held")),
            status(3, 3, QStringLiteral("#2196F3"), QStringLiteral("Bill Printed")),
        };
        // Both switches start on; tableTile() overrides them for each row.
        App::settingList = { setting(107, QStringLiteral("1")), setting(108, QStringLiteral("1")) };
        // The name matches the sale_type that bill() writes, so the bills refer to a sale type
        // that is in the list.
        SaleTypeModel dine;
        dine.sale_type_name = QStringLiteral("Dine in");
        dine.color = QStringLiteral("#4CAF50");
        App::saleTypeList = { dine };
    }

    // What the tile draws and its tooltip, by bills and the settings 107 (amount) and 108 (time).
    void tableTile_data()
    {
        // One bill per status id, in this order; an empty list is a free table.
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QString>("s107");
        QTest::addColumn<QString>("s108");
        QTest::addColumn<bool>("showElapsed");
        // Lower case, because QColor::name() returns its hex digits that way even if the status
        // was given in capitals.
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("elapsed");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("tooltip");
        // With no bills the tile has its own colour and no amount, time or badge, even though both
        // settings are on.
        QTest::newRow("free table") << QList<int> {} << "1"
                                    << "1" << true << "#bde3ff"
                                    << ""
                                    << ""
                                    << ""
                                    << "";
        // Status 1 comes second in the list yet gives the colour, as its priority 1 is below 2.
        // The amount is 15 + 15, and the time is that of the older bill: 125 minutes is 02:05,
        // while the other is 124 minutes old.
        QTest::newRow("two bills, lowest priority wins") << QList<int> { 2, 1 } << "1"
                                                         << "1" << true << "#4caf50"
                                                         << " $ 30.00"
                                                         << "02:05"
                                                         << "2"
                                                         << " $ 30.00 - 02:05";
        // Setting 107 at "0" takes the amount out of the tooltip; the tile's own amount text
        // remains.
        QTest::newRow("amount off, time on") << QList<int> { 3 } << "0"
                                             << "1" << true << "#2196f3"
                                             << " $ 15.00"
                                             << "02:05"
                                             << "1"
                                             << "02:05";
        // Setting 108 at "0" removes the time from both the tile and the tooltip, unlike 107
        // above.
        QTest::newRow("time off") << QList<int> { 1 } << "1"
                                  << "0" << true << "#4caf50"
                                  << " $ 15.00"
                                  << ""
                                  << "1"
                                  << " $ 15.00";
        // showElapsedTime governs the tile's own line, and setting 108 the tooltip. With 107 off
        // as well, the time is all the tooltip has left.
        QTest::newRow("picker: no time inside, still in the tooltip") << QList<int> { 1 } << "0"
                                                                      << "1" << false << "#4caf50"
                                                                      << " $ 15.00"
                                                                      << ""
                                                                      << "1"
                                                                      << "02:05";
    }
    void tableTile()
    {
        QFETCH(QList<int>, statuses);
        QFETCH(QString, s107);
        QFETCH(QString, s108);
        QFETCH(bool, showElapsed);
        QFETCH(QString, background);
        QFETCH(QString, amount);
        QFETCH(QString, elapsed);
        QFETCH(QString, badge);
        QFETCH(QString, tooltip);
        // The clock stands still from the making of the bills to the reading of the tile, so 02:05
        // cannot turn into 02:06 on a slow run. It is declared before the guard that points to it,
        // and so outlives it.
        FakeClock clock;
        ScopedClock scoped(&clock);
        // Replaces the list from init(), and must come before the tile is built.
        App::settingList = { setting(107, s107), setting(108, s108) };
        SaleTableBoxWidget::Params p;
        // Each further bill is one minute younger: 125 minutes for the first, 124 for the second.
        for (int i = 0; i < statuses.size(); ++i)
            p.bills.push_back(bill(QString::number(i + 1), statuses[i], 15, 125 - i));
        p.tableName = QStringLiteral("T1");
        p.showElapsedTime = showElapsed;
        SaleTableBoxWidget tile(p);
        QCOMPARE(tile.background().name(), background);
        QCOMPARE(tile.nameText(), QStringLiteral("T1"));
        // A text the tile leaves out is an empty optional. value_or() turns it into an empty
        // string, which equals the "" of the data rows.
        QCOMPARE(tile.amountText().value_or(QString()), amount);
        QCOMPARE(tile.elapsedLine().value_or(QString()), elapsed);
        QCOMPARE(tile.badgeText().value_or(QString()), badge);
        // The tooltip is rich text, so it is reduced to its plain words before the comparison; a
        // change of markup alone does not fail the test.
        QTextDocument doc;
        doc.setHtml(tile.toolTip());
        QCOMPARE(doc.toPlainText(), tooltip.trimmed()); // the leading blank of the amount does not show
    }

    // A table's total is the sum of its bills as each shows: two bills of 1.155 show 1.16 each, and 2.32 on the tile,
    // the floor plan's tile and the footers of the pending orders and the delivery list; three of 3.465, 10.41.
    void aTablesTotalIsTheSumOfItsBillsAsShown_data()
    {
        QTest::addColumn<double>("each");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("total");
        // Rounding only after adding would give 2.31, so this row fails if a widget sums the raw
        // amounts.
        QTest::newRow("two bills of 1.155") << 1.155 << 2 << " $ 2.32";
        // The raw sum is 10.395, which could show 10.40 at most; three bills shown at 3.47 make
        // 10.41.
        QTest::newRow("three bills of 3.465") << 3.465 << 3 << " $ 10.41";
    }
    // The same bills go through four separate places that add up a total, and all four must show
    // the same text, so that a cashier does not see two totals for one table.
    void aTablesTotalIsTheSumOfItsBillsAsShown()
    {
        QFETCH(double, each);
        QFETCH(int, count);
        QFETCH(QString, total);
        std::vector<SaleModel> bills;
        for (int i = 0; i < count; ++i)
            bills.push_back(bill(QString::number(i + 1), 1, each, 10));
        SaleTableBoxWidget::Params p;
        p.bills = bills;
        p.tableName = QStringLiteral("T1");
        SaleTableBoxWidget tile(p);
        QCOMPARE(tile.amountText().value_or(QString()), total);
        TableModel table;
        table.id = 1;
        // The floor plan's summary returns a number, not a text, so it is formatted here as the
        // main currency to compare with the others.
        QCOMPARE(App::mainCurrencyFormat(table_bill_summary::forFloorPlan(bills, table, false).amountTotal), total);
        // The last argument, false, selects the list form; pendingOrders() below covers the grid
        // as well.
        TablePlanPendingOrderWidget pending(
            bills, [](const SaleModel &) {}, false);
        QCOMPARE(pending.totalText(), total);
        DelieveryScreenWidget delivery(
            bills, [](const std::optional<SaleModel> &) {}, false);
        QCOMPARE(delivery.findChild<FooterSaleSummaryWidget *>()->totalText(), total);
    }

    void tableTilePressAndDisabled()
    {
        int pressed = 0;
        SaleTableBoxWidget::Params p;
        p.bills = { bill(QStringLiteral("1"), 1, 5, 10), bill(QStringLiteral("2"), 1, 5, 10),
            bill(QStringLiteral("3"), 1, 5, 10) };
        // The second tile is built from the same parameters and so keeps this callback. The count
        // staying at 1 then shows that the disabled state stops the press, not that there was
        // nothing to call.
        p.onPressed = [&pressed] { ++pressed; };
        SaleTableBoxWidget enabled(p);
        enabled.show();
        tap(&enabled);
        QCOMPARE(pressed, 1);
        QCOMPARE(enabled.badgeText(), std::optional<QString>(QStringLiteral("3")));

        p.disabled = true;
        SaleTableBoxWidget disabled(p);
        disabled.show();
        tap(&disabled);
        QCOMPARE(pressed, 1);
        // A disabled tile drops the colour of its bills' status, here the green of status 1.
        QCOMPARE(disabled.background(), secondaryColor());
    }

    // The floor plan's tile keeps its drawing between paints: once its amount, name, bill count, colour, shape
    // or size changes it draws exactly what a new tile with those values draws.
    void planTileRedrawsWhatChanged_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("amount") << "amount";
        QTest::newRow("name") << "name";
        QTest::newRow("bill count") << "count";
        QTest::newRow("colour") << "colour";
        QTest::newRow("size") << "size";
        QTest::newRow("shape") << "shape";
    }
    // Compares whole pictures, not fields: a value the tile forgets to check when it decides
    // whether to redraw shows up as an old drawing. A new drawn parameter needs a row here and a
    // case in the params lambda.
    void planTileRedrawsWhatChanged()
    {
        QFETCH(QString, change);
        // Builds the same tile each time, with at most one value changed. An empty name matches no
        // case and gives the starting tile.
        const auto params = [](const QString &what) {
            TableBoxWidget::Params p;
            p.table.id = 3;
            p.table.table_name = what == QLatin1String("name") ? QStringLiteral("T30") : QStringLiteral("T3");
            p.table.shape = what == QLatin1String("shape") ? QStringLiteral("Circle") : QStringLiteral("Rectangle");
            p.table.width = what == QLatin1String("size") ? 140 : 100;
            p.table.height = 100;
            p.billCount = what == QLatin1String("count") ? 2 : 1;
            p.amountTotal = what == QLatin1String("amount") ? 42.5 : 12;
            p.textColor = Qt::white;
            p.background
                = QColor(what == QLatin1String("colour") ? QStringLiteral("#FF9800") : QStringLiteral("#4CAF50"));
            return p;
        };
        // The image takes the tile's current size, so a tile that did not resize yields an image
        // that differs from the fresh one.
        const auto picture = [](TableBoxWidget &tile) {
            QImage image(tile.size(), QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels. Without the fill, spots the tile does not paint
            // could differ between two equal drawings.
            image.fill(Qt::transparent);
            tile.render(&image);
            return image;
        };
        // The first picture must be taken before setParams(), so that the tile already has a
        // drawing to keep by mistake.
        TableBoxWidget tile(params(QString()));
        const QImage before = picture(tile);
        tile.setParams(params(change));
        const QImage after = picture(tile);
        TableBoxWidget fresh(params(change));
        QCOMPARE(after, picture(fresh));
        // Guards the test itself: if the change did not alter the picture, the comparison above
        // would pass even with an old drawing.
        QVERIFY(after != before);
        // And back again.
        tile.setParams(params(QString()));
        // The starting values must bring back the first picture, so nothing of the changed state
        // may linger.
        QCOMPARE(picture(tile), before);
    }

    // The keypad reports presses through its callbacks, and its owner gives it the text to show
    // with setText(). The test plays the owner: it collects the keys and counts the other three
    // actions.
    void guestCoverKeypad()
    {
        QStringList keys;
        int cleared = 0, accepted = 0, cancelled = 0;
        GuestCoverModalWidget::Callbacks cb;
        cb.onKey = [&keys](const QString &k) { keys << k; };
        cb.onClear = [&cleared] { ++cleared; };
        cb.onAccept = [&accepted] { ++accepted; };
        cb.onCancel = [&cancelled] { ++cancelled; };
        GuestCoverModalWidget keypad(QStringLiteral("0"), cb);
        keypad.resize(360, 380);
        keypad.show();
        // The field cannot be typed into, so digits come in by the keys and their callback.
        QVERIFY(keypad.field()->lineEdit()->isReadOnly());
        QCOMPARE(keypad.text(), QStringLiteral("0"));
        for (const char *k : { "4", "1", "0" })
            tap(keypad.key(QString::fromLatin1(k)));
        // Each tap reports just its own digit, in the order pressed, not the number built up so
        // far.
        QCOMPARE(keys, (QStringList { QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("0") }));
        // The button inside the field is the clear button. It reports to the owner, as accept and
        // cancel do.
        tap(keypad.field()->iconButton());
        // Accept and cancel are found by their translated label, so the lookup has to use the
        // language the keypad was built in.
        tap(keypad.key(translate(QStringLiteral("accept"))));
        tap(keypad.key(translate(QStringLiteral("cancel"))));
        QCOMPARE(cleared, 1);
        QCOMPARE(accepted, 1);
        QCOMPARE(cancelled, 1);
        keypad.setText(QString());
        QCOMPARE(keypad.text(), QString());
        // An empty text brings out the hint in place of a number.
        QCOMPARE(keypad.field()->effectiveHint(), translate(QStringLiteral("enter_number")));

        // Without a key callback the digits are inert.
        GuestCoverModalWidget inert(QStringLiteral("3"), {});
        QVERIFY(!inert.key(QStringLiteral("5"))->isTapEnabled());
    }

    // The dialog follows its owner's text whenever the owner says it changed.
    void guestCoverDialogRedraws()
    {
        // The arguments below hold a reference and a pointer to this value, so it must outlive the
        // dialog. Declared first, it is destroyed last.
        Observable<QString> text { QStringLiteral("0") };
        QVariantMap args;
        args.insert(guest_cover_dialog::argTitle, QStringLiteral("Guest Cover"));
        args.insert(guest_cover_dialog::argText, text());
        // Wrapped in std::function because a QVariant is read back by its exact type, and a bare
        // lambda has a type of its own.
        args.insert(guest_cover_dialog::argTextSource,
            QVariant::fromValue(std::function<QString()>([&text] { return text(); })));
        // The cast makes the variant hold a plain QObject pointer; otherwise it would carry the
        // observable's own pointer type.
        args.insert(guest_cover_dialog::argChanged, QVariant::fromValue(static_cast<QObject *>(&text)));
        // The test owns the dialog, which is built without a parent.
        std::unique_ptr<QWidget> dialog(buildGuestCoverDialog(args));
        auto *keypad = dialog->findChild<GuestCoverModalWidget *>();
        QVERIFY(keypad);
        // The assignment alone must reach the keypad: nothing else is called, and the next line
        // checks without waiting.
        text = QStringLiteral("25");
        QCOMPARE(keypad->text(), QStringLiteral("25"));
    }

    // The badges are compared by their translation keys, not by the words shown, so the rows do
    // not depend on the language.
    void billCardBadges_data()
    {
        QTest::addColumn<int>("guests");
        QTest::addColumn<bool>("printed");
        QTest::addColumn<int>("statusId");
        QTest::addColumn<QStringList>("badges");
        QTest::newRow("none") << 0 << false << 1 << QStringList {};
        QTest::newRow("guests") << 4 << false << 1 << QStringList { "guest" };
        QTest::newRow("held") << 0 << false << 2 << QStringList { "hold_bill" };
        // A printed bill carries both the print flag and status 3, as in the status list of
        // init().
        QTest::newRow("printed") << 0 << true << 3 << QStringList { "printed_invoice" };
    }
    void billCardBadges()
    {
        QFETCH(int, guests);
        QFETCH(bool, printed);
        QFETCH(int, statusId);
        QFETCH(QStringList, badges);
        SaleModel b = bill(QStringLiteral("12"), statusId, 9.5, 5);
        b.guest_cover = guests;
        b.is_print_invoice = printed;
        ItemCardContentSmallWidget content(b);
        QCOMPARE(content.badges(), badges);
        QCOMPARE(content.numberText(), QStringLiteral("#12"));
        // The card's total has no leading blank, whereas the tile and the footers show " $ ".
        QCOMPARE(content.totalText(), QStringLiteral("$ 9.50"));
    }

    void deliveryList()
    {
        // An entry without a bill stands for the new-order button, and one with a bill for a
        // pressed card. Both lists below share this vector, so the counts run on from one to the
        // other.
        std::vector<std::optional<SaleModel>> pressed;
        auto onPressed = [&pressed](const std::optional<SaleModel> &s) { pressed.push_back(s); };

        DelieveryScreenWidget empty({}, onPressed, false);
        empty.resize(1000, 600);
        empty.show();
        // Without bills a placeholder takes the place of the cards, while the new-order button and
        // the footer remain usable.
        QVERIFY(empty.findChild<EmptyContentWidget *>());
        QVERIFY(empty.newOrderButton()->isVisibleTo(&empty));
        auto *footer = empty.findChild<FooterSaleSummaryWidget *>();
        QVERIFY(footer);
        QCOMPARE(footer->countText(), QStringLiteral("0"));
        QCOMPARE(footer->totalText(), QStringLiteral(" $ 0.00"));
        tap(empty.newOrderButton());
        QTRY_COMPARE(pressed.size(), std::size_t(1)); // a button waits out the double-tap time
        QVERIFY(!pressed[0]);

        DelieveryScreenWidget list(
            { bill(QStringLiteral("7"), 1, 4, 3), bill(QStringLiteral("8"), 2, 6, 2) }, onPressed, false);
        list.resize(1000, 600);
        list.show();
        QCOMPARE(list.cards().size(), 2);
        QCOMPARE(list.findChild<FooterSaleSummaryWidget *>()->totalText(), QStringLiteral(" $ 10.00"));
        // The cards may become visible some time after show(), so the test waits before it taps
        // one.
        QTRY_VERIFY(list.cards()[1]->isVisible());
        tap(list.cards()[1]);
        // Checked without waiting, since a card reports its press at once, unlike the button
        // above. The count is 2 because the new-order press is still in the vector.
        QCOMPARE(pressed.size(), std::size_t(2));
        QCOMPARE(pressed[1]->sale_number, std::optional<QString>(QStringLiteral("8")));
        QVERIFY(saveScreenshots(&list, QStringLiteral("table_plan_delivery_list")));
    }

    void pendingOrders()
    {
        // The numbers 9, 10 and 11 are chosen so that sorting as text and sorting as numbers give
        // different orders. Bills of equal length would not show which one is used.
        std::vector<SaleModel> sales = { bill(QStringLiteral("9"), 1, 12, 10), bill(QStringLiteral("10"), 2, 7, 8),
            bill(QStringLiteral("11"), 3, 20, 4) };
        // Just bill 9 gets a line summary, the JSON text from which the grid card takes its lines.
        // The other two show how a card copes without one.
        sales[0].sale_product_data
            = QStringLiteral("[{\"product_name\":\"Fried rice\",\"quantity\":2,\"total_amount\":7.5},"
                             "{\"product_name\":\"Iced tea\",\"quantity\":1,\"total_amount\":1.5}]");
        sales[0].table_name = QStringLiteral("T1");
        std::vector<QString> pressed;
        auto onPressed = [&pressed](const SaleModel &s) { pressed.push_back(s.sale_number.value_or(QString())); };

        TablePlanPendingOrderWidget list(sales, onPressed, false);
        list.resize(1280, 800);
        list.show();
        QVERIFY(list.list());
        // By the number as text: "10" before "9".
        QCOMPARE(list.list()->order(), (QStringList { "10", "11", "9" }));
        QCOMPARE(list.countText(), QStringLiteral("3"));
        // 12 + 7 + 20.
        QCOMPARE(list.totalText(), QStringLiteral(" $ 39.00"));

        // The grid sits in a real window of fixed size because its column count depends on the
        // width it is given.
        QWidget window;
        window.resize(1280, 800);
        auto *col = new QVBoxLayout(&window);
        // Without this the layout's margins would make the grid narrower than 1280, and the column
        // count below could change.
        col->setContentsMargins(0, 0, 0, 0);
        auto *grid = new TablePlanPendingOrderWidget(sales, onPressed, true, &window);
        col->addWidget(grid);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The last bill first; a bill without a line summary shows only its head and foot.
        QCOMPARE(grid->grid()->order(), (QStringList { "#11", "#10", "#9" }));
        // Cards follow the order above: index 0 is #11, without a summary, and index 2 is #9, with
        // its two products.
        QCOMPARE(grid->grid()->cards()[0]->lines().size(), 0);
        QCOMPARE(grid->grid()->cards()[2]->lines().size(), 2);
        // A line is the quantity and the product name; the product's amount in the summary is not
        // part of it.
        QCOMPARE(grid->grid()->cards()[2]->lines()[0]->text(), QStringLiteral("2 x Fried rice"));
        QCOMPARE(grid->grid()->columns(), 5);
        QTRY_VERIFY(grid->grid()->cards()[1]->isVisible());
        tap(grid->grid()->cards()[1]);
        // A single entry: the list form shares this callback but was not tapped, and card 1 of the
        // grid is #10.
        QCOMPARE(pressed, std::vector<QString> { QStringLiteral("10") });
        QVERIFY(saveScreenshots(&window, QStringLiteral("table_plan_pending_grid")));
    }

    void gridColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // The same width as the window in pendingOrders(), so both tests must agree on 5 columns.
        QTest::newRow("1280") << 1280 << 5;
        QTest::newRow("800") << 800 << 3;
        // The count does not fall to 0 when the width is less than one card needs.
        QTest::newRow("too narrow: one") << 200 << 1;
    }
    void gridColumns()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(PendingOrderItemGridWidget::columnsFor(width), columns);
    }

    // Tiles in each state and the keypad, to look at.
    void gallery_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("kh") << "kh";
    }
    // Checks only that the pictures could be saved; how they look is left to a person. The fake
    // clock keeps the elapsed times the same from run to run.
    void gallery()
    {
        QFETCH(QString, language);
        // Both places that hold the language are set, and before any widget is built. init()
        // returns them to English for the next row.
        Language::setCurrent(language);
        App::currentLanguage = language;
        FakeClock clock;
        ScopedClock scoped(&clock);
        QWidget page;
        page.setAutoFillBackground(true);
        QPalette pal = page.palette();
        pal.setColor(QPalette::Window, QColor(0xf7, 0xf7, 0xf8));
        page.setPalette(pal);
        auto *col = new QVBoxLayout(&page);
        auto *tiles = new QWidget(&page);
        auto *flow = new FlowLayout(tiles, 6, 6);
        // Each inner list is one table's bills by status id, from a free table to one with all
        // three statuses.
        const QList<QList<int>> states { {}, { 1 }, { 2 }, { 3, 1 }, { 1, 2, 3 } };
        int n = 1;
        for (const auto &st : states) {
            SaleTableBoxWidget::Params p;
            // Table number and status together keep the bills' numbers apart. Table 4 with { 3, 1
            // } gets bills 43 and 41, of 37.50 and 12.50, each 260 minutes old.
            for (int s : st)
                p.bills.push_back(bill(QString::number(n * 10 + s), s, 12.5 * s, 65 * n));
            // n is raised only here, after the bills above have used it, so the name and the bills
            // of a tile belong to the same number.
            p.tableName = QStringLiteral("T%1").arg(n++);
            p.onPressed = [] {};
            flow->addWidget(new SaleTableBoxWidget(p, tiles));
        }
        SaleTableBoxWidget::Params off;
        off.bills = { bill(QStringLiteral("99"), 1, 8, 30) };
        off.tableName = QStringLiteral("VIP");
        off.disabled = true;
        flow->addWidget(new SaleTableBoxWidget(off, tiles));
        col->addWidget(tiles);
        GuestCoverModalWidget::Callbacks keys;
        // Does nothing, but has to be there: without a key callback the digits are inert, and the
        // picture is meant to show a working keypad.
        keys.onKey = [](const QString &) {};
        keys.onClear = keys.onAccept = keys.onCancel = [] {};
        col->addWidget(new GuestCoverModalWidget(QStringLiteral("25"), keys), 0, Qt::AlignLeft);
        // Held, with guests and printed, so that the card appears with its badges together.
        SaleModel card = bill(QStringLiteral("42"), 2, 18.25, 12);
        card.guest_cover = 3;
        card.is_print_invoice = true;
        card.sale_seat = QStringLiteral("A2");
        col->addWidget(new SaleDelieveryItemCardWidget(
            card, [] {}, true));
        // Takes up the spare height, so the widgets keep their own size at the top of the page.
        col->addStretch(1);
        // The language is part of the picture's name, so the second row does not overwrite the
        // first.
        QVERIFY(saveScreenshots(&page, QStringLiteral("table_plan_widgets_") + language));
    }
};

ORLIX_REGISTER_GUI_TEST(TstTablePlanWidgets)
#include "tst_table_plan_widgets.moc"
