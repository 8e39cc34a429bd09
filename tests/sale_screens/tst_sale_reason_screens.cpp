// The sale screen's roads that ask a reason after a number pad, a dialog or a button, on the window with its layers
// (the real widget Ui port): the void of a whole line (0 on the pad) and of a part, on the desktop and the phone, the
// bill discount from its dialog, and cancel print. The reason page opens on top with nothing over it; leaving it
// changes nothing and leaves a screen that takes taps; a reason and Accept make the change once.

#include "adjust_screens_fixture.h"
#include "core/controllers/note_controllers/note_routes.h"
#include "models/test_registry.h"
#include "reachable.h"
#include "screenshot.h"
#include "ui/screens/discount_screens/discount_item_button_widget.h"
#include "ui/screens/discount_screens/discount_modal_widget.h"
#include "ui/screens/note_screens/note_screen.h"
#include "ui/screens/sale_screens/sale_order_item_option_widget.h"
#include "ui/screens/sale_screens/sale_order_item_screen.h"
#include "ui/screens/sale_screens/sale_order_item_widgets.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/keypad_button_widget.h"
#include "ui/widgets/note_box_item_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_input/number_input_modal_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"

#include <QAbstractButton>

using namespace adjust_fixture;

class TstSaleReasonScreens : public QObject
{
    Q_OBJECT

    AdjustScreens s;

    NoteScreen *picker() const { return qobject_cast<NoteScreen *>(s.widgetUi->topScreen()); }

    // The options of the line of that name on the phone's bill page, then the operation of that key.
    bool phoneLineOperation(const QString &name, const QString &key)
    {
        auto *page = qobject_cast<SaleOrderItemScreen *>(s.widgetUi->topScreen());
        SaleOrderItemButtonWidget *line = nullptr;
        const auto find = [&] {
            for (SaleOrderItemButtonWidget *b : page->lines()->lineButtons()) {
                if (b->nameText().contains(name))
                    line = b;
            }
            return line != nullptr;
        };
        if (!page || !QTest::qWaitFor(find, 5000)
            || !QTest::qWaitFor([&] { return isReachable(line->optionsButton()); }, 5000))
            return false;
        tapThroughWindow(line->optionsButton());
        auto *sheet = s.waitSheet<SaleOrderItemOptionWidget>();
        return sheet && QTest::qWaitFor([&] { return isReachable(sheet->button(key)); }, 5000)
            && tapThroughWindow(sheet->button(key));
    }

    // Types a number on the pad that is open and accepts it.
    bool typeOnPad(const QString &number)
    {
        if (!QTest::qWaitFor([&] { return s.widgetUi->currentDialog(); }, 5000))
            return false;
        auto *pad = s.widgetUi->currentDialog()->findChild<NumberInputModalWidget *>();
        if (!pad || !tapThroughWindow(pad->display()->iconButton())) // empties the entry
            return false;
        for (const QChar key : number) {
            if (!tapThroughWindow(pad->key(key)))
                return false;
        }
        return tapThroughWindow(pad->acceptButton());
    }

    // The road's presses up to its reason page: a line selected, its button, and what it opens.
    void pressToTheReason(const QString &road, bool phone)
    {
        SaleController *c = saleController();
        if (road.startsWith(QStringLiteral("void"))) {
            // The first line: Fried Rice x 2, sent to the kitchen.
            c->selectSaleProductAt(0);
            if (phone)
                QVERIFY(phoneLineOperation(QStringLiteral("Fried Rice"), QStringLiteral("void")));
            else
                s.clickOperation(&SaleLargeScreen::itemButton, QStringLiteral("void"));
            QVERIFY(typeOnPad(road == QStringLiteral("void all") ? QStringLiteral("0") : QStringLiteral("1")));
        } else if (road == QStringLiteral("bill discount")) {
            s.clickOperation(&SaleLargeScreen::billButton, QStringLiteral("discount_on_bill"));
            auto *form = s.waitDialog<DiscountModalWidget>();
            QVERIFY(form);
            clickFound([&] { return form->codeButton(QStringLiteral("10%")); });
            QVERIFY(QTest::qWaitFor([&] { return form->codeButton(QStringLiteral("10%"))->isSelected(); }, 5000));
            QVERIFY(tapThroughWindow(s.footerButton(QStringLiteral("footerAccept"))));
        } else {
            s.clickOperation(&SaleLargeScreen::billButton, QStringLiteral("cancel_print_bill"));
        }
    }

    // Whether the road's change is on the bill (or went to the server), with this reason when one is given.
    bool changed(const QString &road, const std::optional<QString> &reason = std::nullopt) const
    {
        const SaleModel &bill = saleController()->sale();
        const std::vector<SaleProductModel> &lines = bill.get_sale_products();
        const auto noted = [&](const std::optional<QString> &note) { return !reason || note == *reason; };
        if (road == QStringLiteral("void all"))
            return lines[0].is_deleted == true && noted(lines[0].deleted_note);
        if (road == QStringLiteral("void one"))
            return lines[0].quantity != 2.0 || std::any_of(lines.begin(), lines.end(), [&](const SaleProductModel &l) {
                return l.product_id == lines[0].product_id && l.is_deleted == true && l.quantity == 1.0
                    && noted(l.deleted_note);
            });
        if (road == QStringLiteral("bill discount"))
            return bill.sale_discount_value != 0.0 && noted(bill.discount_note);
        return !s.station->bo->requestsTo(QStringLiteral("Sale/CancelPrintBill/") + kPrintedBill).isEmpty();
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

    void theReasonPageOpensOnTop_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("reason"); // false: the reason page is left
        for (const bool reason : { true, false }) {
            const char *how = reason ? ", a reason given" : ", the reason page left";
            QTest::addRow("void all on the pad's 0%s", how) << "void all" << 1280 << reason;
            QTest::addRow("void one of two%s", how) << "void one" << 1280 << reason;
            QTest::addRow("phone: void all on the pad's 0%s", how) << "void all" << 400 << reason;
            QTest::addRow("bill discount from its dialog%s", how) << "bill discount" << 1280 << reason;
            QTest::addRow("cancel print%s", how) << "cancel print" << 1280 << reason;
        }
    }
    void theReasonPageOpensOnTop()
    {
        QFETCH(QString, road);
        QFETCH(int, width);
        QFETCH(bool, reason);
        const bool phone = width < 800;
        // No PIN; the reasons of the void, the bill discount and cancel print asked.
        for (int id : { 20, 30, 38 })
            setSetting(id, QStringLiteral("0"));
        for (int id : { 21, 31, 39 })
            setSetting(id, QStringLiteral("1"));
        const QString saleId = road == QStringLiteral("cancel print") ? kPrintedBill : kOpenBill;
        QVERIFY(s.openSale(
            QStringLiteral("en"), width, saleId, phone ? sale_routes::saleOrderItemScreen : sale_routes::saleScreen));
        const QString screen = s.widgetUi->currentRoute();

        pressToTheReason(road, phone);
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY2(QTest::qWaitFor([&] { return s.widgetUi->currentRoute() == note_screen::route; }, 5000),
            qPrintable(s.widgetUi->currentRoute()));
        // Nothing lies over the page: no pad, dialog or sheet left open.
        QVERIFY(!s.widgetUi->topLayer());
        QVERIFY(QTest::qWaitFor(
            [&] {
                return picker()->view() && !picker()->view()->cards().isEmpty()
                    && isReachable(picker()->view()->cards()[0]);
            },
            5000));
        QVERIFY(isReachable(picker()->view()->acceptButton()));
        QVERIFY(isReachable(picker()->view()->cancelButton()));

        if (!reason) {
            QVERIFY(tapThroughWindow(picker()->view()->cancelButton()));
            QVERIFY(QTest::qWaitFor([&] { return s.widgetUi->currentRoute() == screen; }, 5000));
            QVERIFY(!s.widgetUi->topLayer());
            QTest::qWait(150);
            QVERIFY(!changed(road));
            // The screen takes taps: the same road leads to its reason page again.
            pressToTheReason(road, phone);
            QVERIFY(!QTest::currentTestFailed());
            QVERIFY(QTest::qWaitFor([&] { return s.widgetUi->currentRoute() == note_screen::route; }, 5000));
            QVERIFY(!s.widgetUi->topLayer());
            return;
        }
        NoteBoxItemWidget *card = picker()->view()->cards()[0];
        const QString text = card->text();
        QVERIFY(tapThroughWindow(card));
        QVERIFY(QTest::qWaitFor([&] { return picker()->controller()->getSelectedNote() == text; }, 3000));
        QVERIFY(tapThroughWindow(picker()->view()->acceptButton()));
        QVERIFY2(QTest::qWaitFor([&] { return saleController() && changed(road, text); }, 5000), qPrintable(road));
        QVERIFY(QTest::qWaitFor([&] { return s.widgetUi->currentRoute() != note_screen::route; }, 5000));
        QVERIFY(!s.widgetUi->topLayer() || !s.widgetUi->currentDialog());
        if (road == QStringLiteral("cancel print")) {
            QTest::qWait(150);
            QCOMPARE(s.station->bo->requestsTo(QStringLiteral("Sale/CancelPrintBill/") + kPrintedBill).size(), 1);
        }
    }
};

ORLIX_REGISTER_GUI_TEST(TstSaleReasonScreens)
#include "tst_sale_reason_screens.moc"
