// The closed receipts: start, paged read, filter text, key figures and window menu.

#include "core/controllers/receipt_controllers/close_sale_controller.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/icon_codes.h"
#include "core/controllers/receipt_controllers/void_sale_controller.h"
#include "core/languages/language.h"

#include <QPointer>

CloseSaleController::CloseSaleController()
{
    voidSaleController = Registry::instance().hold<VoidSaleController>(this);
}

CloseSaleController::~CloseSaleController() = default;

// Both ends of the range are set to the working day before the list starts, because the first
// query already reads them through getFilter.
void CloseSaleController::onInit()
{
    ReceiptListController::onInit();
    isLoading = true;
    const DateTime date = workingDate();
    dateRanges = std::vector<DateTime> { date, date };
    fromDate = date;
    toDate = date;
    m_list.start([this] { return onInitState(); });
}

// On the receipt tab the first page, the customers and the figures are loaded first; on another
// tab these reads are skipped. The menu and the choice lists are filled in both cases.
QCoro::Task<void> CloseSaleController::onInitState()
{
    QPointer<CloseSaleController> self(this);
    if (currentIndex() == 0) {
        // This number tells after the waits whether a newer read has begun. Only if none has is
        // the page moved to 2, so a newer read keeps its own position.
        const quint64 mine = m_list.nextRead();
        auto load = loadCloseSale(true);
        co_await load;
        if (!self)
            co_return;
        auto customers = loadCustomer();
        co_await customers;
        if (!self)
            co_return;
        // The figures are not waited for; the menu and choice lists below are filled meanwhile.
        loadCloseReceiptSummary();
        if (m_list.isLatest(mine))
            page = 2;
    }
    loadPopupMenuItem();
    loadTableGroupList();
    loadShiftList();
    loadSaleTypeList();
    loadSortOrder();
    // Has to stay last: it selects the first entry of the lists filled just above.
    loadSetDefaultValue();
}

// Ends in an open "$orderby=", since listQuery appends the sort order directly behind it.
QString CloseSaleController::queryHead() const
{
    return QStringLiteral("Sale?$expand=customer($select=customer_name_en,customer_name_kh)&$orderby=");
}

// The text must begin with exactly "&$filter=", because listQuery cuts that many characters off
// before encoding the rest. Each clause brings its own "and" and ends in a space, except the shift
// clause, which therefore has to stay last.
QString CloseSaleController::getFilter() const
{
    QString f = QStringLiteral("&$filter=closed_cash_drawer_id eq ")
        + App::currentStation.cash_drawer_id.value_or(QString()) + QStringLiteral(" and (working_date ge ")
        + App::systemDateFormat(fromDate()) + QStringLiteral(" and working_date le ") + App::systemDateFormat(toDate())
        + QStringLiteral(") ") + QStringLiteral("and is_closed eq true ");
    f += commonClauses();
    // The customer id stands without quotes, in step with isCustomerQuoted() returning false; that
    // makes listQuery check the id before the read.
    if (hasId(selectedCustomer()))
        f += QStringLiteral("and customer_id eq ") + *selectedCustomer()->id + QStringLiteral(" ");
    if (hasId(selectedShift()))
        f += QStringLiteral("and shift_name eq '") + quoted(selectedShift()->shift_name.value_or(QString()))
            + QStringLiteral("'");
    return f;
}

QCoro::Task<bool> CloseSaleController::loadCloseSale(bool isReplace)
{
    return m_list.read(isReplace);
}

// The arguments are positional: keyword, from, to, outlet, table group, table, sale type,
// customer, shift and the format. A choice that is not made is still passed as an empty text, so
// the later ones keep their places.
QString CloseSaleController::summaryParameter() const
{
    // "All" in any letter case stands for no choice.
    auto named = [](const std::optional<QString> &name) {
        const QString n = name.value_or(QString());
        return n.compare(QStringLiteral("all"), Qt::CaseInsensitive) == 0 ? QString() : n;
    };
    const QString group = selectedTableGroup() ? named(selectedTableGroup()->table_group_name_en) : QString();
    const QString table = selectedTable() ? named(selectedTable()->table_name) : QString();
    const QString saleType = selectedSaleType() ? named(selectedSaleType()->sale_type_name) : QString();
    const QString customer = selectedCustomer() ? selectedCustomer()->id.value_or(QString()) : QString();
    // The shift goes by its id instead of its name, because loadShiftList translates the "all"
    // label and a comparison with "all" would miss it in another language.
    const QString shift = hasId(selectedShift()) ? selectedShift()->shift_name.value_or(QString()) : QString();
    // Wraps the value in single quotes and doubles those inside: O'Neil becomes 'O''Neil'.
    auto plain = [](const QString &v) -> QString { return u'\'' + quoted(v) + u'\''; };
    const QStringList args { API::storedProcedureLiteral(keyword()), plain(App::systemDateFormat(fromDate())),
        plain(App::systemDateFormat(toDate())), plain(App::currentOutlet.id.value_or(QString())),
        API::storedProcedureLiteral(group), API::storedProcedureLiteral(table), API::storedProcedureLiteral(saleType),
        plain(customer), plain(shift), QStringLiteral("'json'") };
    return args.join(u',');
}

QCoro::Task<void> CloseSaleController::loadCloseReceiptSummary()
{
    return m_summary.load(QStringLiteral("sp_get_close_receipt_summary"), summaryParameter(), [this](const Json &j) {
        ListSummaryLoader::takeWhole(j, "total_bill", totalBill);
        ListSummaryLoader::takeWhole(j, "total_foc_bill", totalFOCBill);
        ListSummaryLoader::takeWhole(j, "total_deleted_bill", totalDeletedBill);
        ListSummaryLoader::takeNumber(j, "total_revenue", totalRevenue);
    });
}

QCoro::Task<void> CloseSaleController::closeSaleOnRefresh()
{
    // The figures follow the list; the refresh does not wait for them.
    return m_list.refresh([this] { loadCloseReceiptSummary(); });
}

QCoro::Task<void> CloseSaleController::closeSaleOnLoadMore()
{
    return onLoadMore();
}

// The synchronize entry comes first, then the application's window entries. The menu is built
// aside and assigned once, so observers never see it half filled.
void CloseSaleController::loadPopupMenuItem()
{
    PopupMenuItemModel sync;
    sync.iconCode = icon_code::sync;
    sync.isVisable = true;
    sync.key = QStringLiteral("synchronize");
    std::vector<PopupMenuItemModel> items { sync };
    for (const PopupMenuItemModel &item : App::windowTaskBar())
        items.push_back(item);
    popupMenuItems = items;
}

void CloseSaleController::loadTableGroupList()
{
    ReceiptListController::loadTableGroupList();
    // A single entry means the outlet has no groups of its own and only "All" is left. Its id 0
    // adds no clause to the filter.
    if (tableGroupList().size() == 1)
        selectedTableGroup = tableGroupList().front();
}

// The preselected order equals defaultSortOrder(). The first page is read before this runs, so a
// different choice here would sort page 2 differently from page 1.
void CloseSaleController::loadSortOrder()
{
    setSortOrders({ { QStringLiteral("document_number_asc"), QStringLiteral("document_number asc") },
                      { QStringLiteral("document_number_desc"), QStringLiteral("document_number desc") },
                      { QStringLiteral("sale_number_asc"), QStringLiteral("sale_number asc") },
                      { QStringLiteral("sale_number_desc"), QStringLiteral("sale_number desc") } },
        QStringLiteral("document_number desc"));
}
