/*
 * Builds one long page of widget samples, shows it in English and Khmer, and saves screenshots
 * while checking picture loading, the busy barrier and the side drawer. The set-up starts a local
 * HTTP server and points App::localApi at it, so the pictures are served by the test itself. For
 * each language the page is built from scratch, and the builder leaves pointers to two image
 * widgets in members so that the test can wait for them before it takes a shot. The registry is
 * emptied after each language, so nothing registered by one page reaches the next.
 */
#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/widget_controllers/refresh_controller.h"
#include "core/languages/language.h"
#include "screenshot.h"
#include "ui/widgets/action_footer_widget.h"
#include "ui/widgets/button_card_widget.h"
#include "ui/widgets/button_tab_header_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/cash_drawer_list_tile_widget.h"
#include "ui/widgets/change_langauge_widget.h"
#include "ui/widgets/drawer_widget.h"
#include "ui/widgets/empty_content_widget.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/footer_sale_summary_widget.h"
#include "ui/widgets/icon_button_theme_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/keypad_button_widget.h"
#include "ui/widgets/kpi_currency_widget.h"
#include "ui/widgets/kpi_widget.h"
#include "ui/widgets/label_status_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/network_image.h"
#include "ui/widgets/note_box_item_widget.h"
#include "ui/widgets/paged_list_widget.h"
#include "ui/widgets/popup_menu_item_widget.h"
#include "ui/widgets/powered_by_widget.h"
#include "ui/widgets/system_app_bar_title_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/ui_page_center_widget.h"
#include "ui/widgets/ui_panel_widget.h"
#include "wait_until.h"
#include "models/test_registry.h"

#include <QBuffer>
#include <QGridLayout>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {
// A coloured strip for the controls drawn in white (app bars, the drawer footer).
class Strip : public QWidget
{
public:
    explicit Strip(const QColor &color) : m_color(color) { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_color);
    }

private:
    QColor m_color;
};

// Puts the items into one FlowLayout in list order. The holder is returned without a parent, so
// the caller has to place it in a layout or hand it to section().
QWidget *flow(const QList<QWidget *> &items, Qt::Alignment align = Qt::AlignLeft)
{
    auto *w = new QWidget;
    auto *f = new FlowLayout(w, 8, 8);
    f->setRowAlignment(align);
    for (QWidget *i : items)
        f->addWidget(i);
    return w;
}

// Only the title and body are set; the other panel parameters keep their defaults, so the sections
// are plain panels around their samples.
QWidget *section(const QString &title, QWidget *body)
{
    UIPanelWidget::Params p;
    p.title = title;
    p.body = body;
    return new UIPanelWidget(p);
}

// Draws a 64 by 64 square in the given colour with a white circle in it and encodes it in memory,
// so the server needs no picture files. The circle starts at x = 16 and is 32 wide, which leaves
// 16 on either side.
QByteArray png(const QColor &color)
{
    QImage img(64, 64, QImage::Format_RGB32);
    img.fill(color);
    QPainter p(&img);
    p.setBrush(Qt::white);
    p.drawEllipse(QRect(16, 8, 32, 32));
    // Painting has to be finished before the image is encoded, and the painter must not stay
    // active on img while it is saved.
    p.end();
    QByteArray bytes;
    QBuffer buf(&bytes);
    // The buffer writes straight into bytes, so the array holds the complete PNG once save()
    // returns. Writing to a device that is not open would fail.
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// Fills in the options that the plain text buttons share; a caller may override only the radius.
// The handler is moved into the options to spare a copy of it.
ButtonWidget *button(const QString &text, const QString &icon, std::function<void()> tap, double radius = 3)
{
    ButtonWidget::Options o;
    o.text = text;
    o.icon = icon;
    o.onTap = std::move(tap);
    o.radius = radius;
    o.height = 40;
    o.color = Qt::white;
    return new ButtonWidget(o);
}
} // namespace

// Qt Test runs initTestCase() once, then gallery() for every row of gallery_data(), with cleanup()
// after each row. Members set in initTestCase() therefore serve both languages, while the image
// pointers belong to one row at a time.
class TstWidgetGallery : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The fonts come first, as text and icons measured before they are registered would be
        // laid out with other metrics.
        QVERIFY(registerWidgetFonts());
        // The last path segment arrives as name. Two names get a picture and any other gets 404,
        // which is the answer the missing-picture sample depends on.
        server.route(QStringLiteral("/api/image/<arg>"), [](const QString &name) {
            if (name == QStringLiteral("placeholder.png"))
                return QHttpServerResponse("image/png", png(QColor(0x9e, 0x9e, 0x9e)));
            if (name == QStringLiteral("ann.png"))
                return QHttpServerResponse("image/png", png(QColor(0x1f, 0x3e, 0xf9)));
            return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
        });
        // Port 0 lets the system pick a free port, so runs side by side do not collide. A result
        // of 0 means that listening failed, and the test stops there.
        const quint16 port = server.listen(QHostAddress::LocalHost, 0);
        QVERIFY(port != 0);
        // The base ends in "/api/", so "image/ann.png" appended to it matches the route above.
        App::localApi = QStringLiteral("http://127.0.0.1:%1/api/").arg(port);
        // The only known sale type. The label samples use this name and one that is not in the
        // list, so both cases appear in the pictures.
        SaleTypeModel dine;
        dine.sale_type_name = QStringLiteral("Dine In");
        dine.color = QStringLiteral("#ff8800");
        App::saleTypeList = { dine };
        QImage picked(64, 64, QImage::Format_RGB32);
        picked.fill(QColor(0x28, 0xa7, 0x45));
        // The path is kept in a member because buildContent() needs it later for the photo box,
        // which is given a local file and not a server name.
        pickedPath = dir.filePath(QStringLiteral("picked.png"));
        QVERIFY(picked.save(pickedPath));
    }
    // The photo box registers an upload controller, as the customer form would have before it; the
    // registry keeps it until it is removed, so the gallery removes it as the form does when it closes.
    void cleanup()
    {
        // Clearing the registry may leave objects waiting for deferred deletion. The next call,
        // with a null receiver, carries out such deletions for all objects now, so they do not
        // linger into the next language.
        Registry::instance().clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The code is stored as data besides being the row name, because gallery() also uses it in the
    // screenshot names, as in "gallery_kh".
    void gallery_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("kh") << QStringLiteral("kh");
    }
    // Takes one language through the whole run: build, wait for the pictures, shoot at two widths,
    // raise and lower the barrier, then open the drawer. A failed check returns at once, so the
    // later steps may rely on the earlier ones.
    void gallery()
    {
        QFETCH(QString, language);
        // This has to come before buildContent(), which calls translate() while it creates the
        // widgets; a later change would leave the old texts in them.
        Language::setCurrent(language);
        App::currentLanguage = language;
        // Pictures cached during the first language are dropped, so the second one goes through
        // loading and fallback again and does not start from finished results.
        NetworkImageCache::instance().clear();

        QWidget *content = buildContent();
        QList<QWidget *> header {
            headerButton(QStringLiteral("print"), translate(QStringLiteral("print"))),
            headerButton(QStringLiteral("refresh"), translate(QStringLiteral("reload_data"))),
        };
        QList<QWidget *> footer { new ActionFooterWidget(
            std::nullopt, [] {}, [] {}, Qt::AlignHCenter) };
        UIPageCenterWidget::Params p;
        p.width = 1024;
        p.child = content;
        p.headerItems = header;
        p.footerItems = footer;
        p.background = QColor(0xEE, 0xEE, 0xEE);
        auto *page = new UIPageCenterWidget(p);
        // The overlay is a local object, so this window is gone at the end of the row, before the
        // next language opens its own.
        LoadingOverlayWidget root(page);
        root.resize(1280, 800);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        // let the server pictures arrive before the shots
        QTRY_VERIFY(galleryImage && galleryImage->image()->state() == NetworkImageWidget::State::Loaded);
        // "nobody.png" is answered with 404, so this widget has to end in the fallback state.
        // Waiting for it as well keeps a half-loaded picture out of the shots.
        QTRY_VERIFY(missingImage && missingImage->image()->state() == NetworkImageWidget::State::Fallback);
        QVERIFY(saveScreenshots(&root, QStringLiteral("gallery_") + language));
        // the whole gallery at once, at both widths: pictures only
        for (int width : { 1280, 400 }) {
            // With no screenshot directory set there is nothing to save, so the resizing and
            // waiting are skipped too.
            if (screenshotDir().isEmpty())
                break;
            root.resize(width, 800);
            // The layout follows the resize with a delay. The content must first be within its
            // limit, 1024 for the 1280 window and 400 for the narrow one, because the height
            // computed next depends on this width.
            QVERIFY(waitUntil([&] { return content->width() <= qMin(width, 1024); }));
            // heightForWidth() gives -1 when the layout has no width-dependent height; the size
            // hint is used then.
            const int full = content->heightForWidth(content->width()) > 0 ? content->heightForWidth(content->width())
                                                                           : content->sizeHint().height();
            // The shot is of root, which holds the header and footer bars besides the content, so
            // it has to be taller than full. A content height of 3000 at the narrow width asks for
            // 400 by 3160.
            QVERIFY(saveScreenshotAt(
                &root, QStringLiteral("gallery_%1_full_%2").arg(language).arg(width), QSize(width, full + 160)));
        }

        // busy: the barrier covers the whole page
        root.resize(1280, 800);
        root.setBusy(true);
        QVERIFY(root.barrier()->isVisible());
        QCOMPARE(root.barrier()->geometry(), root.rect());
        QVERIFY(saveScreenshots(&root, QStringLiteral("overlay_") + language));
        // The barrier has to be gone before the drawer opens, or it would show in the drawer shots
        // as well.
        root.setBusy(false);
        QVERIFY(!root.barrier()->isVisible());

        auto *drawerBody = new QWidget;
        auto *col = new QVBoxLayout(drawerBody);
        // The raw key is passed on here, without translate(), unlike most texts in this gallery.
        // All rows share one icon number.
        for (const char *key : { "home", "pos", "customer", "cash_drawer", "report", "setting" }) {
            auto *row = new PopupMenuItemWidget(0xe88a, QString::fromLatin1(key));
            row->setMinimumHeight(48);
            col->addWidget(row);
        }
        auto *drawerHead = new Strip(dangerColor());
        auto *hl = new QVBoxLayout(drawerHead);
        TextWidget::Style st;
        st.size = 16;
        st.weight = 700;
        hl->addWidget(new TextWidget(QStringLiteral("Ann Smith"), st));
        hl->addWidget(new PoweredByWidget({}, Qt::white));
        SideDrawerOverlay *drawer
            = SideDrawerOverlay::open(&root, new DrawerWidget(drawerHead, drawerBody), Qt::LeftEdge);
        // it slides in from the left edge, at most 270 wide, over the whole height
        QVERIFY(waitUntil([&] { return drawer->drawer()->x() == 0; }));
        QVERIFY(drawer->drawer()->width() <= 270);
        QCOMPARE(drawer->drawer()->height(), root.height());
        QVERIFY(saveScreenshots(&root, QStringLiteral("drawer_") + language));
        // The next buildContent() sets both pointers again. If a check fails before this point,
        // the QPointers still become null by themselves once the widgets are deleted.
        galleryImage = nullptr;
        missingImage = nullptr;
    }

private:
    // The handler does nothing, but an empty lambda still makes a non-empty std::function, so the
    // button has something to call. Leaving onTap unset would be a different case, shown by ibOff
    // in buildContent().
    QWidget *headerButton(const QString &icon, const QString &label)
    {
        IconButtonThemeWidget::Params p;
        p.icon = icon;
        p.label = label;
        p.onTap = [] {};
        p.radius = 3;
        p.height = 48;
        return new IconButtonThemeWidget(p);
    }

    // Creates the sections from top to bottom and returns them in a widget without a parent. It
    // needs the language, the server address and pickedPath to be set already. As side effects it
    // sets galleryImage and missingImage and puts the refresh controller into its loading state.
    QWidget *buildContent()
    {
        auto *content = new QWidget;
        auto *col = new QVBoxLayout(content);
        col->setContentsMargins(0, 8, 0, 8);
        col->setSpacing(4);

        // buttons
        auto *tabs = new QWidget;
        auto *tl = new QHBoxLayout(tabs);
        tl->setContentsMargins(0, 0, 0, 0);
        tl->setSpacing(1);
        // Index 0 makes the selected tab and index 1 the unselected one. Both are added with
        // stretch 1, so they share the width equally.
        for (int i = 0; i < 2; ++i) {
            ButtonTabHeaderWidget::Params tp;
            TextWidget::Style ts;
            ts.size = 14;
            ts.weight = 700;
            ts.color = textColor();
            tp.child
                = new TextWidget(translate(i == 0 ? QStringLiteral("by_percent") : QStringLiteral("by_amount")), ts);
            tp.selected = i == 0;
            tp.onTap = [] {};
            tp.minHeight = 40;
            tl->addWidget(new ButtonTabHeaderWidget(tp), 1);
        }
        // onTap is left unset on purpose: this sample shows the button without a handler.
        ButtonWidget::Options disabled;
        disabled.text = translate(QStringLiteral("payment"));
        disabled.icon = QStringLiteral("payments");
        disabled.radius = 3;
        disabled.height = 40;
        IconButtonThemeWidget::Params ib;
        ib.icon = QStringLiteral("add");
        ib.label = translate(QStringLiteral("add"));
        ib.onTap = [] {};
        ib.radius = 5;
        ib.height = 50;
        // Copied after ib is complete, so radius 5 and height 50 stay the same in both, and only
        // the handler, icon and label differ.
        IconButtonThemeWidget::Params ibOff = ib;
        ibOff.onTap = {};
        ibOff.icon = QStringLiteral("delete");
        ibOff.label = translate(QStringLiteral("delete"));
        auto *cardButtons = new QWidget;
        auto *cb = new QHBoxLayout(cardButtons);
        cb->setContentsMargins(0, 0, 0, 0);
        cb->addWidget(new ButtonCardWidget(
            translate(QStringLiteral("cash_in")), [] {}, cashInColor()));
        cb->addWidget(new ButtonCardWidget(
            translate(QStringLiteral("cash_out")), [] {}, cashOutColor()));
        // The flow layout sees the two cards as one item, so they wrap together, and this keeps
        // the pair at least 260 wide.
        cardButtons->setMinimumWidth(260);
        auto *buttonsBody = new QWidget;
        auto *bl = new QVBoxLayout(buttonsBody);
        bl->setContentsMargins(0, 0, 0, 0);
        bl->addWidget(flow({ button(translate(QStringLiteral("submit")), QStringLiteral("send"), [] {}),
            new ButtonSuccessWidget(
                translate(QStringLiteral("accept")), [] {}, 3, QStringLiteral("check")),
            new ButtonErrorWidget(
                translate(QStringLiteral("cancel")), [] {}, 3),
            new ButtonInfoWidget(translate(QStringLiteral("print")), [] {}), new ButtonWidget(disabled),
            new IconButtonThemeWidget(ib), new IconButtonThemeWidget(ibOff), cardButtons }));
        bl->addWidget(tabs);
        col->addWidget(section(translate(QStringLiteral("button")), buttonsBody));

        // keypad
        auto *pad = new QWidget;
        auto *grid = new QGridLayout(pad);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        const QStringList keys { "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "0", "00" };
        // Twelve keys fill four rows of three. Index 10, the "0", goes to row 10 / 3 = 3 and
        // column 10 % 3 = 1, the middle of the last row.
        for (int i = 0; i < keys.size(); ++i) {
            KeypadButtonWidget::Params kp;
            kp.text = keys.at(i);
            kp.minHeight = 55;
            kp.textSize = 22;
            // The decimal point gets no handler, so one key without a handler stands among the
            // working ones.
            if (keys.at(i) != QStringLiteral("."))
                kp.onPressed = [] {};
            grid->addWidget(new KeypadButtonWidget(kp), i / 3, i % 3);
        }
        // The limit applies to the pad alone. The holder around it can take the full width of the
        // section without stretching the keys.
        pad->setMaximumWidth(360);
        auto *padHolder = new QWidget;
        auto *ph = new QHBoxLayout(padHolder);
        ph->setContentsMargins(0, 0, 0, 0);
        ph->addWidget(pad);
        col->addWidget(section(translate(QStringLiteral("keypad")), padHolder));

        // labels and small pieces
        auto *labels = new QWidget;
        auto *ll = new QVBoxLayout(labels);
        ll->setContentsMargins(0, 0, 0, 0);
        LabelStatusWidget::Params paid;
        paid.text = translate(QStringLiteral("paid"));
        paid.fill = successColor();
        // Starts as a copy of paid; the text and fill are replaced so that the two labels differ
        // in nothing else.
        LabelStatusWidget::Params open = paid;
        open.text = translate(QStringLiteral("open"));
        open.fill = warningColor();
        TextWidget::Style ts;
        ts.size = 16;
        ts.color = textColor();
        TextLabelWidget::Style tls;
        tls.labelWeight = 700;
        // The first text mixes Khmer and Latin letters in one widget, so the picture shows both
        // scripts on one line. "Dine In" is in App::saleTypeList and "Unknown" is not.
        ll->addWidget(flow({ new TextWidget(QStringLiteral(u"សួស្តី ក្រុមហ៊ុន — Hello"), ts),
            new TextLabelWidget(
                translate(QStringLiteral("total_amount")) + QStringLiteral(":"), QStringLiteral("12.50 $"), tls),
            new LabelStatusWidget(paid), new LabelStatusWidget(open),
            new LabelSaleTypeWidget(QStringLiteral("Dine In")), new LabelSaleTypeWidget(QStringLiteral("Unknown")),
            new PopupMenuItemWidget(0xe8b8, QStringLiteral("setting")) }));
        ll->addWidget(new ChangeLangaugeWidget([] {}, [] {}));
        auto *bar = new Strip(primaryColor());
        auto *barRow = new QHBoxLayout(bar);
        auto *line = new TextWidget(translate(QStringLiteral("outlet")) + QStringLiteral(" : Riverside / ")
            + translate(QStringLiteral("station")) + QStringLiteral(" : POS-1"));
        // Stretch 1 gives the title all the spare width, which pushes the spinner to the right end
        // of the bar.
        barRow->addWidget(new SystemAppBarTitleWidget(translate(QStringLiteral("receipt")), line), 1);
        barRow->addWidget(new IndecatorWidget(true));
        bar->setMinimumHeight(56);
        ll->addWidget(bar);
        auto *dark = new Strip(QColor(0x36, 0x42, 0x54));
        auto *dl = new QVBoxLayout(dark);
        dl->addWidget(new PoweredByWidget(QMargins(5, 5, 5, 5), Qt::white));
        ll->addWidget(dark);
        col->addWidget(section(translate(QStringLiteral("label")), labels));

        // panels
        UIPanelWidget::Params open1;
        open1.title = translate(QStringLiteral("kitchen_message"));
        open1.body = new TextWidget(QStringLiteral(u"មិនដាក់ទឹកកក / No ice"), ts);
        open1.expandable = true;
        open1.initiallyOpen = true;
        // The copy also takes over the body pointer of open1. It has to get a body of its own
        // before a panel is made from it, or two panels would claim the same widget.
        UIPanelWidget::Params closed = open1;
        closed.body = new TextWidget(QStringLiteral("hidden"), ts);
        closed.initiallyOpen = false;
        closed.title = translate(QStringLiteral("note"));
        auto *panels = new QWidget;
        auto *pl = new QVBoxLayout(panels);
        pl->setContentsMargins(0, 0, 0, 0);
        pl->addWidget(new UIPanelWidget(open1));
        pl->addWidget(new UIPanelWidget(closed));
        col->addWidget(section(translate(QStringLiteral("panel")), panels));

        // key figures
        auto *kpis = new QWidget;
        auto *kl = new QGridLayout(kpis);
        kl->setContentsMargins(0, 0, 0, 0);
        // These parameter sets are filled by position, so the values must stay in the order in
        // which Params declares its fields.
        KPIWidget::Params k1 { translate(QStringLiteral("total_amount")), QStringLiteral("1,250.00 $"),
            QColor(0x00, 0x7e, 0x34), 13, 15, 70 };
        KPIWidget::Params k2 { translate(QStringLiteral("total_order")), QStringLiteral("42"), QColor(0xff, 0x88, 0x00),
            13, 15, 70 };
        kl->addWidget(new KPIWidget(k1), 0, 0);
        kl->addWidget(new KPIWidget(k2), 0, 1);
        KpiCurrencyWidget::Params c1 { translate(QStringLiteral("cash_in")), QStringLiteral(u"៛"), 15,
            QStringLiteral(u"40,000 ៛"), cashInColor(), false };
        // The second value is an empty string here, where the other three cards pass a currency
        // symbol.
        KpiCurrencyWidget::Params c2 { translate(QStringLiteral("cash_out")), QString(), 15, QStringLiteral("12.00 $"),
            cashOutColor(), false };
        KpiCurrencyWidget::Params c3 { translate(QStringLiteral("starting_amount")), QStringLiteral("$"), 13,
            QStringLiteral("100.00 $"), startingAmountColor(), true };
        KpiCurrencyWidget::Params c4 { translate(QStringLiteral("current_balance")), QStringLiteral("$"), 13,
            QStringLiteral("88.00 $"), currentBalanceColor(), true };
        kl->addWidget(new KpiCurrencyWidget(c1), 1, 0);
        kl->addWidget(new KpiCurrencyWidget(c2), 1, 1);
        kl->addWidget(new KpiCurrencyWidget(c3), 2, 0);
        kl->addWidget(new KpiCurrencyWidget(c4), 2, 1);
        col->addWidget(section(translate(QStringLiteral("report")), kpis));

        // cash-drawer rows
        CashDrawerAmountInfoModel m;
        m.title = QStringLiteral("Cash Deposit");
        m.amount = 150;
        m.currency_id = 1;
        m.currency_symbol = QStringLiteral("$");
        m.cash_deposit_to = QStringLiteral("ABA Bank");
        m.note = QStringLiteral(u"ដាក់ប្រាក់ប្រចាំថ្ងៃ");
        m.created_by = QStringLiteral("ann");
        m.created_date = DateTime::parse(QStringLiteral("2024-03-05T14:30:00"));
        m.allow_edit = true;
        // Keeps the amount, currency, author and date of m but clears both optional fields and the
        // edit permission, so the second row shows the shortest form of a tile.
        CashDrawerAmountInfoModel m2 = m;
        m2.title = QStringLiteral("Cash Out");
        m2.note = std::nullopt;
        m2.cash_deposit_to = std::nullopt;
        m2.allow_edit = false;
        auto *rows = new QWidget;
        auto *rl = new QVBoxLayout(rows);
        rl->setContentsMargins(0, 0, 0, 0);
        rl->addWidget(new CashDrawerListTileWidget(
            cashDepositColor(), m, true, [](const QString &) {}, m.allow_edit));
        rl->addWidget(new CashDrawerListTileWidget(cashOutColor(), m2, false, {}, m2.allow_edit));
        col->addWidget(section(translate(QStringLiteral("cash_drawer")), rows));

        // notes
        QList<QWidget *> notes;
        int i = 0;
        for (const QString &text : { QStringLiteral("No ice"), QStringLiteral(u"មិនហឹរ"), QStringLiteral("Less sugar"),
                 QStringLiteral(u"ដាក់ស្ករតិច") }) {
            NoteModel n;
            n.note = text;
            // The test uses the old value of i and then counts up: 0, 1, 2, 3 give selected, not
            // selected, selected, not selected.
            n.is_selected = i++ % 2 == 0;
            notes.append(new NoteBoxItemWidget(n, [](const NoteModel &) {}));
        }
        col->addWidget(section(translate(QStringLiteral("note")), flow(notes)));

        // photos, summary, empty notices
        auto *photos = new QWidget;
        auto *phl = new QVBoxLayout(photos);
        phl->setContentsMargins(0, 0, 0, 0);
        // The server knows "ann.png" but not "nobody.png". Both widgets go into members because
        // gallery() waits for one to load and the other to fall back.
        galleryImage = new ImageWidget(QStringLiteral("ann.png"));
        missingImage = new ImageWidget(QStringLiteral("nobody.png"));
        phl->addWidget(flow({ galleryImage, missingImage,
            new ImageBoxWidget(
                pickedPath, [](const QString &) {}, std::nullopt) }));
        phl->addWidget(new FooterSaleSummaryWidget(3, 1250.5));
        phl->addWidget(new EmptyDataWidget);
        phl->addWidget(new EmptyContentWidget(24));
        col->addWidget(section(translate(QStringLiteral("customer")), photos));

        // the paged list
        auto *list = new PagedListWidget;
        list->setOnRefresh([] {});
        list->setOnLoadMore([] {});
        // The list gets a pointer, not a copy. The controller is a member of the test object, so
        // it is still there when the list of either language is destroyed.
        list->setRefreshController(&refresh);
        // The callback builds a row from its zero-based index, so index 0 reads "Row 1" and index
        // 7 reads "Row 8".
        list->setItems(8, [](int i) {
            NoteModel n;
            n.note = QStringLiteral("Row %1").arg(i + 1);
            auto *row = new NoteBoxItemWidget(n, [](const NoteModel &) {});
            return row;
        });
        list->setColumns(2);
        list->setFixedHeight(260);
        refresh.beginLoading(); // show the load-more indicator in the shot
        col->addWidget(section(translate(QStringLiteral("list")), list));
        return content;
    }

    // The server answers from the event loop of this same thread. Waits for pictures must
    // therefore keep events running, as QTRY_VERIFY does; a blocking sleep would stop the answers
    // too.
    QHttpServer server;
    // The directory is deleted together with the test object, so pickedPath is valid for as long
    // as any test runs.
    QTemporaryDir dir;
    QString pickedPath;
    RefreshController refresh;
    QPointer<ImageWidget> galleryImage;
    QPointer<ImageWidget> missingImage;
};

ORLIX_REGISTER_GUI_TEST(TstWidgetGallery)
#include "tst_widget_gallery.moc"
