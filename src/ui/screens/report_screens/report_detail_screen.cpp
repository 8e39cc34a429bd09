/*
 * Shows one report: an app bar with title and actions, the current tab's view under a loading
 * overlay, and a tab bar. Everything is drawn from a ReportDetailController found in the registry
 * and shared by all open report screens. Taps only call the controller; its observables then
 * report a change, and that requests a redraw of the bar and the body. The bar is refreshed in
 * place, whereas the body is rebuilt only when the tab, the kind of report or its visibility
 * changes.
 */
#include "ui/screens/report_screens/report_detail_screen.h"

#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/layouts/window_app_bar.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/screens/report_screens/report_list_support.h"
#include "ui/screens/report_screens/sale_product_working_day_widget.h"
#include "ui/screens/report_screens/working_day_information_widget.h"
#include "ui/widgets/bottom_tab_bar_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/ui_page_center_widget.h"
#include "ui/widgets/window_menu_button_widget.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Counts the screens that share the controller: the constructor adds one and the destructor takes
// one off. With two open, closing the first leaves the controller registered and closing the
// second removes it.
int s_liveScreens = 0;
// Held inside the function so that it exists at first use, whenever the setter is called. Until a
// factory is set, the receipts tab is a blank widget.
ReportDetailScreen::TabViewFactory &receiptsFactory()
{
    static ReportDetailScreen::TabViewFactory factory;
    return factory;
}

TextWidget *barText(const QString &text, double size, int weight, QWidget *parent)
{
    TextWidget::Style st;
    st.size = size;
    st.weight = weight;
    st.color = Qt::white;
    return new TextWidget(text, st, parent);
}

// Ids match regardless of case, so "ab" equals "AB". Two missing ids do not match, which keeps a
// record without an id from passing for the report's own.
bool sameId(const std::optional<QString> &a, const std::optional<QString> &b)
{
    return a && b && a->compare(*b, Qt::CaseInsensitive) == 0;
}

// The report's name and " #" with the record's number once the record of this report has loaded; until then
// the opener's.
std::pair<QString, QString> reportTitle(const ReportDetailController &c)
{
    // The number to fall back on while the loaded record is absent or its id is that of another
    // report.
    std::optional<QString> number = c.reportNumber();
    if (c.cashierShiftId()) {
        if (c.cashierShift() && sameId(c.cashierShift()->id, c.cashierShiftId()))
            number = c.cashierShift()->cashier_shift_number;
    } else if (c.workingDay() && sameId(c.workingDay()->id, c.workingDayId())) {
        number = c.workingDay()->working_day_number;
    }
    const QString key = c.cashierShiftId() ? QStringLiteral("cashier_shift_report_detail")
                                           : QStringLiteral("working_day_report_detail");
    return { translate(key), QStringLiteral(" #") + number.value_or(QString()) };
}

} // namespace

ReportTitleLabel::ReportTitleLabel(const TextWidget::Style &style, QWidget *parent)
    : TextWidget(QString(), style, parent)
{
}

// shownText cuts the number off the end of the text by its length, so the title has to be set
// through here and not with setText alone.
void ReportTitleLabel::setTitle(const QString &name, const QString &number)
{
    m_number = number;
    setText(name + number);
    update();
}

QString ReportTitleLabel::shownText() const
{
    // Where the bar is too narrow the name gives way with an ellipsis, never the number nor half a glyph.
    const QFontMetrics metrics(font());
    const int room = contentsRect().width();
    if (metrics.horizontalAdvance(text()) <= room)
        return text();
    // With the number " #12" the last four characters go, and only the name is left to shorten.
    const QString name = text().chopped(m_number.size());
    // If 100 is available and the number takes 30, the name gets 70. The lower limit of zero
    // covers a bar narrower than the number itself.
    return metrics.elidedText(name, Qt::ElideRight, std::max(0, room - metrics.horizontalAdvance(m_number))) + m_number;
}

// Draws the text itself, because the base holds the full title while the bar may have room only
// for the shortened one.
void ReportTitleLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(contentsRect(), int(alignment()), shownText());
}

// Applies to every screen, but only when a receipts tab is next built; one already showing stays
// as it is.
void ReportDetailScreen::setReceiptsViewFactory(TabViewFactory factory)
{
    receiptsFactory() = std::move(factory);
}

ReportDetailScreen::ReportDetailScreen(QWidget *parent) : QWidget(parent)
{
    // The opener registered and pointed the controller; a screen opened without one shows an empty report.
    m_controller = Registry::instance().find<ReportDetailController>();
    if (!m_controller)
        m_controller = Registry::instance().put<ReportDetailController>();
    ++s_liveScreens;
    setObjectName(QStringLiteral("reportDetailScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, lightColor());
    setPalette(pal);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    // The callbacks hold this guarded pointer, so a tap that comes after the controller is
    // destroyed does nothing.
    QPointer<ReportDetailController> c = m_controller;
    m_appBar = windowAppBar(
        QString(),
        [] {
            if (ui_port::isInstalled())
                ui_port::get().back();
        },
        m_controller->popupMenuItems,
        [c](const PopupMenuItemModel &item) {
            if (c)
                c->onPopupSelected(item);
        },
        this);
    // May be null when the bar has no menu button, hence the checks wherever m_menu is used.
    m_menu = m_appBar->findChild<WindowMenuButtonWidget *>();
    auto *row = qobject_cast<QHBoxLayout *>(m_appBar->layout());
    // The bar's own caption is hidden and its place taken by two stacked labels, the report's
    // title and the name of the current tab.
    if (auto *caption = m_appBar->findChild<TextWidget *>(QStringLiteral("backAppBarTitle"))) {
        caption->hide();
        auto *titles = new QWidget(m_appBar);
        // A long title is cut rather than widening a phone's bar.
        titles->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto *tl = new QVBoxLayout(titles);
        tl->setContentsMargins(0, 0, 0, 0);
        tl->setSpacing(0);
        TextWidget::Style st;
        st.size = 14;
        st.weight = 600;
        st.color = Qt::white;
        m_title = new ReportTitleLabel(st, titles);
        m_title->setObjectName(QStringLiteral("reportDetailTitle"));
        tl->addWidget(m_title);
        m_subtitle = barText(QString(), 11, 400, titles);
        m_subtitle->setObjectName(QStringLiteral("reportDetailTab"));
        tl->addWidget(m_subtitle);
        if (row) {
            const int at = row->indexOf(caption) + 1;
            row->insertWidget(at, titles, 1, Qt::AlignVCenter);
            // The titles take the room the bar's spacer held, not half of it.
            if (at + 1 < row->count() && row->itemAt(at + 1)->spacerItem())
                row->setStretch(at + 1, 0);
        }
    }
    m_print = appBarIconButton(
        QStringLiteral("print"),
        [c] {
            if (c)
                c->onPrintPressed();
        },
        m_appBar);
    m_print->setObjectName(QStringLiteral("printReport"));
    m_print->setToolTip(translate(QStringLiteral("print")));
    m_reload = appBarIconButton(
        QStringLiteral("refresh"),
        [c] {
            if (c)
                c->onRefresh();
        },
        m_appBar);
    m_reload->setObjectName(QStringLiteral("reloadData"));
    m_reload->setToolTip(translate(QStringLiteral("reload_data")));
    m_spinner = new IndecatorWidget(false, nullptr, 15, m_appBar);
    m_spinner->setObjectName(QStringLiteral("reportDetailSpinner"));
    // Print, reload, then the window menu; the spinner stands in for them while busy.
    if (row) {
        // All three are inserted at the same index, and each pushes the earlier ones to the right.
        // The reverse order of the calls thus gives print, reload, spinner, menu.
        const int menuAt = m_menu ? row->indexOf(m_menu) : row->count();
        row->insertWidget(menuAt, m_spinner, 0, Qt::AlignVCenter);
        row->insertWidget(menuAt, m_reload, 0, Qt::AlignVCenter);
        row->insertWidget(menuAt, m_print, 0, Qt::AlignVCenter);
    }
    m_column->addWidget(m_appBar);

    m_bodyHost = new QWidget;
    m_bodyLayout = new QVBoxLayout(m_bodyHost);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_overlay = new LoadingOverlayWidget(m_bodyHost, m_controller->isLoading(), this);
    m_column->addWidget(m_overlay, 1);

    // The casts give the list a single element type, as the observables hold different values. Any
    // change requests both redraws, which costs little for the body because redrawBody returns
    // early when its shape is unchanged.
    for (ObservableBase *o : { static_cast<ObservableBase *>(&m_controller->isLoading),
             static_cast<ObservableBase *>(&m_controller->tabIndex),
             static_cast<ObservableBase *>(&m_controller->canViewSaleReceipt),
             static_cast<ObservableBase *>(&m_controller->cashierShiftId),
             static_cast<ObservableBase *>(&m_controller->reportNumber),
             static_cast<ObservableBase *>(&m_controller->workingDay),
             static_cast<ObservableBase *>(&m_controller->cashierShift),
             static_cast<ObservableBase *>(&m_controller->popupMenuItems) })
        connect(o, &ObservableBase::changed, this, [this] {
            m_redrawBar.request();
            m_redrawBody.request();
        });
    redrawTabs();
    // Writes to the titles, buttons, overlay and tabs, so it can run only after all of them have
    // been created.
    redrawBar();
    redrawBody();
}

ReportDetailScreen::~ReportDetailScreen()
{
    // A report opened from a report (a receipt's day link) shares the controller; the last screen ends it.
    if (--s_liveScreens == 0)
        Registry::instance().remove<ReportDetailController>();
}

// The full title, even when the bar shows it shortened; shownTitle gives the text as painted.
QString ReportDetailScreen::title() const
{
    return m_title ? m_title->text() : QString();
}

QString ReportDetailScreen::shownTitle() const
{
    return m_title ? m_title->shownText() : QString();
}

QString ReportDetailScreen::subtitle() const
{
    return m_subtitle ? m_subtitle->text() : QString();
}

// Replaces the tab bar only when the number of tabs changes, that is, when the report switches
// between a cashier shift with three and a working day with four.
void ReportDetailScreen::redrawTabs()
{
    const int count = m_controller && m_controller->cashierShiftId() ? 3 : 4;
    if (count == m_tabCount)
        return;
    m_tabCount = count;
    if (m_tabs) {
        // Hidden at once but deleted later, since the call may have come from a tap that the old
        // bar is still handling.
        m_tabs->hide();
        m_tabs->deleteLater();
    }
    // The order of the entries must match the cases in workingDayDetailWidget, as the index tapped
    // here is the one switched on there.
    QList<BottomTabBarWidget::Entry> entries { { QStringLiteral("info_outline"),
                                                   QStringLiteral("summary_information") },
        { QStringLiteral("receipt"), QStringLiteral("sale_receipt") },
        { QStringLiteral("apps"), QStringLiteral("sale_product") } };
    // Added last so that indexes 0 to 2 mean the same tabs in both kinds of report.
    if (count == 4)
        entries.append({ QStringLiteral("access_time"), QStringLiteral("cashier_shift") });
    QPointer<ReportDetailController> c = m_controller;
    m_tabs = new BottomTabBarWidget(
        entries,
        [c](int index) {
            if (c)
                c->onReportDetailChangedIndex(index);
        },
        { 12, 12 }, this);
    m_tabs->setObjectName(QStringLiteral("reportDetailTabs"));
    // Four labels must not hold a narrow window wider than it is.
    m_tabs->setSizePolicy(QSizePolicy::Ignored, m_tabs->sizePolicy().verticalPolicy());
    // The app bar and the overlay are already in the column, so appending puts the first bar, and
    // any replacement, at the bottom.
    m_column->addWidget(m_tabs);
}

void ReportDetailScreen::redrawBar()
{
    if (!m_controller)
        return;
    // Comes before setCurrentIndex below, because a tab bar that has just been replaced does not
    // yet know the current tab.
    redrawTabs();
    const auto [name, number] = reportTitle(*m_controller);
    m_title->setTitle(name, number);
    const int tab = m_controller->tabIndex();
    m_subtitle->setText(translate(m_controller->tabKeys.value(tab)));
    m_tabs->setCurrentIndex(tab);
    const bool busy = m_controller->isLoading();
    m_overlay->setBusy(busy);
    m_spinner->setVisible(busy);
    m_spinner->setBusy(busy);
    m_print->setVisible(!busy && m_controller->canPrint());
    m_reload->setVisible(!busy && m_controller->canReloadData());
    // The menu is also hidden when it has no items to offer.
    if (m_menu)
        m_menu->setVisible(!busy && !m_controller->popupMenuItems().empty());
}

// Returns a new widget without a parent, which redrawBody puts into the page. An unknown index
// gives a blank widget rather than null, so the caller can add the result unchecked.
QWidget *ReportDetailScreen::workingDayDetailWidget()
{
    switch (m_controller->tabIndex()) {
    case 0:
        return new WorkingDayInformationWidget;
    case 1:
        return receiptsFactory() ? receiptsFactory()() : new QWidget;
    case 2:
        return new SaleProductWorkingDayWidget;
    case 3:
        return new CashierShiftOnWorkingDayWidget(m_controller->cashierShiftList);
    default:
        return new QWidget;
    }
}

void ReportDetailScreen::redrawBody()
{
    if (!m_controller)
        return;
    // Too narrow a window for a report: the bars only.
    const bool shown = report_list::windowWidth(this) > 339;
    // Tab 1 gives "1/0" for a working day and "1/1" for a cashier shift. The loaded records are
    // left out on purpose of the comparison: new data alone does not rebuild the view, so its
    // scroll position and state are not thrown away.
    const QString shape = shown ? QString::number(m_controller->tabIndex()) + QLatin1Char('/')
            + QString::number(m_controller->cashierShiftId().has_value())
                                : QStringLiteral("hidden");
    if (shape == m_drawnBody)
        return;
    m_drawnBody = shape;
    if (m_page) {
        m_page->hide();
        m_bodyLayout->removeWidget(m_page);
        m_page->deleteLater();
    }
    // The old view goes with its page, and the pointer stays null while the window is too narrow
    // for a body.
    m_tabView = nullptr;
    if (!shown)
        return;
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(10, 10, 10, 10);
    m_tabView = workingDayDetailWidget();
    col->addWidget(m_tabView);
    // Keeps a short view at the top of the page.
    col->addStretch(1);
    UIPageCenterWidget::Params p;
    p.width = 800;
    p.child = content;
    m_page = new UIPageCenterWidget(p, m_bodyHost);
    m_page->setObjectName(QStringLiteral("reportDetailPage"));
    m_bodyLayout->addWidget(m_page);
}

void ReportDetailScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_redrawBody.request();
}

void ReportDetailScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The bars keep the screen from narrowing with the window; the body follows the window itself.
    if (QWidget *top = window(); top && top != this && top != m_watchedWindow) {
        // The screen may have moved to another window, and resizes of the old one no longer
        // concern it.
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top;
        top->installEventFilter(this);
    }
    m_redrawBody.request();
}

bool ReportDetailScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Only takes note of the resize; the event still goes on to the base class and the window
    // handles it as usual.
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        m_redrawBody.request();
    return QWidget::eventFilter(watched, event);
}
