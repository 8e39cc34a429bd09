/*
 * Pages through the membership cards and shows them as one growing list. Opening, refreshing and
 * searching empty the lists and read again, while a pull raises `page` and appends what comes
 * next; all of them go through onLoadCustomerCardList. That coroutine builds its query from `page`
 * and `keyword`, so both must be set before it is called.
 */
#include "core/controllers/sale_controllers/sale_membership_card_filter_controller.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/controllers/list_controllers/search_keyboard.h"
#include "core/controllers/sale_controllers/sale_membership_card_controller.h"
#include "core/controllers/widget_controllers/refresh_controller.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/services/api_service/api.h"

#include <QPointer>
#include <algorithm>

SaleMembershipCardFilterController::SaleMembershipCardFilterController()
    : membershipCardController(Registry::instance().hold<SaleMembershipCardController>(this)),
      refreshController(new RefreshController(this))
{
}

SaleMembershipCardFilterController::~SaleMembershipCardFilterController() = default;

void SaleMembershipCardFilterController::onInit()
{
    Controller::onInit();
    // While the list is open, scans do not reach the card entry.
    if (membershipCardController)
        membershipCardController->isScanEnabled = false;
    clearLists();
    onLoadCustomerCardList();
}

void SaleMembershipCardFilterController::onClose()
{
    delete refreshController;
    // Set to null because onPull and onRefreshData may still resume after the close; they test
    // this pointer before they report to it.
    refreshController = nullptr;
    Controller::onClose();
}

void SaleMembershipCardFilterController::clearLists()
{
    customerCardList = std::vector<CustomerCardModel> {};
    loadedCustomerCards = std::vector<CustomerCardModel> {};
}

QString SaleMembershipCardFilterController::cardListQuery() const
{
    // The skip is the number of cards on the pages before this one: page 1 skips 0 and page 3
    // skips 3 * 10 - 10 = 20. The filter takes the current date, so the server leaves expired
    // cards out of both the page and the count.
    return QStringLiteral("CustomerCard?keyword=") + API::encodeQueryValue(keyword())
        + QStringLiteral("&$expand=customer&$top=") + QString::number(pageSize) + QStringLiteral("&$skip=")
        + QString::number(page() * pageSize - pageSize) + QStringLiteral("&$filter=expiry_date ge ")
        + App::systemDateFormat(clock_source::now()) + QStringLiteral("&$count=true");
}

QCoro::Task<void> SaleMembershipCardFilterController::onLoadCustomerCardList()
{
    QPointer<SaleMembershipCardFilterController> self(this);
    const quint64 seq = ++m_loadSeq;
    isLoading = true;
    auto reading = API::ODATA_GET(App::localApi, cardListQuery());
    const ODATAGETResponse r = co_await reading;
    // A later search or page has taken this read's place.
    if (!self || seq != m_loadSeq)
        co_return;
    if (r.isSuccess && r.value) {
        try {
            // Converted before anything is stored, so a card that cannot be read leaves the counts
            // and both lists as they were.
            std::vector<CustomerCardModel> cards = json::toList<CustomerCardModel>(*r.value, "CustomerCard");
            totalCount = r.count;
            // Rounds up: 23 cards give (23 + 9) / 10 = 3 pages, 20 give 2 and none give 0.
            pageCount = (r.count + pageSize - 1) / pageSize;
            loadedCustomerCards.update([&cards](std::vector<CustomerCardModel> &loaded) {
                loaded.insert(loaded.end(), cards.begin(), cards.end());
            });
            customerCardList = loadedCustomerCards();
        } catch (const JsonError &) {
            // an unreadable page adds nothing, like a failed read
        }
    }
    // A read that was overtaken has returned above, so it cannot switch the loading mark off while
    // its successor is still running.
    isLoading = false;
}

QCoro::Task<void> SaleMembershipCardFilterController::onPull()
{
    QPointer<SaleMembershipCardFilterController> self(this);
    // With 23 cards in total, pages 1 and 2 allow another pull (10 and 20 are below 23), and page
    // 3 does not (30).
    if (page() * pageSize < totalCount()) {
        page = page() + 1;
        auto load = onLoadCustomerCardList();
        co_await load;
        if (!self)
            co_return;
    }
    // Reached also when there was nothing more to load, so that the pull gesture still ends.
    if (refreshController)
        refreshController->loadComplete();
}

QCoro::Task<void> SaleMembershipCardFilterController::onRefreshData()
{
    QPointer<SaleMembershipCardFilterController> self(this);
    page = 1;
    clearLists();
    auto load = onLoadCustomerCardList();
    co_await load;
    if (self && refreshController)
        refreshController->refreshCompleted();
}

void SaleMembershipCardFilterController::onSearchChanged(const QString &text)
{
    clearLists();
    keyword = text;
    page = 1;
    // Starting a new read makes the replies of earlier ones stale; otherwise cards of the previous
    // keyword could be appended to the list just emptied.
    onLoadCustomerCardList();
}

void SaleMembershipCardFilterController::onSearchKeyboardShow()
{
    search_keyboard::show(this, keyword(), [this](const QString &text) { onSearchChanged(text); });
}

QString SaleMembershipCardFilterController::showingText() const
{
    // For 23 cards, page 2 shows "1 - 20" and page 3 "1 - 23" instead of 30. An empty result reads
    // "1 - 0".
    const int upper = std::min(page() * pageSize, totalCount());
    return translate(QStringLiteral("showing")) + QStringLiteral(" 1 - ") + QString::number(upper) + u' '
        + translate(QStringLiteral("of")) + u' ' + QString::number(totalCount());
}
