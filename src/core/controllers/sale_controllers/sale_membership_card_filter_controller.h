#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/models/customer_models/customer_card_model.h"

#include <QCoroTask>
#include <QString>
#include <vector>

class RefreshController;
class SaleMembershipCardController;

// The searchable list of unexpired membership cards, 10 a page, from which a card can be picked.
class SaleMembershipCardFilterController : public Controller
{
    Q_OBJECT
public:
    static constexpr int pageSize = 10;

    SaleMembershipCardFilterController();
    ~SaleMembershipCardFilterController() override;

    SaleMembershipCardController *membershipCardController = nullptr;
    Observable<bool> isLoading { false };
    Observable<QString> keyword;
    RefreshController *refreshController = nullptr;
    // The number of pages loaded.
    Observable<int> page { 1 };
    Observable<int> totalCount { 0 };
    int pageCount = 0;
    Observable<std::vector<CustomerCardModel>> customerCardList;
    Observable<std::vector<CustomerCardModel>> loadedCustomerCards;

    void onInit() override;
    void onClose() override;

    QCoro::Task<void> onLoadCustomerCardList();
    QString cardListQuery() const;
    QCoro::Task<void> onPull();
    QCoro::Task<void> onRefreshData();
    void onSearchChanged(const QString &text);
    void onSearchKeyboardShow();

    // The footer: "Showing 1 - n of total", n never above the total.
    QString showingText() const;

private:
    void clearLists();
    quint64 m_loadSeq = 0;
};
