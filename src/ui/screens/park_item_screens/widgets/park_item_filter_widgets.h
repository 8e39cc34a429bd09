#pragma once

#include "ui/app/coalesced_call.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class FilterDateBoxWidget;
class ParkItemSelectCustomerWidget;
class ParkListController;

// The filter form of a tab: "filter", the date box, the customer chip and the "search" button.
class ParkListFilterForm : public QWidget
{
    Q_OBJECT
public:
    ParkListFilterForm(ParkListController *controller, bool isRedeem, bool isSheet, std::function<void()> onSearch,
        QWidget *parent = nullptr);

    FilterDateBoxWidget *dateBox() const;
    ParkItemSelectCustomerWidget *customer() const;
    QWidget *searchButton() const;
    void rebuild();

    // The date box's label: the dates when a range was picked (the park tab also when today is not the
    // working date), else "select_date".
    static QString dateLabel(const ParkListController &controller, bool isRedeem);

private:
    QPointer<ParkListController> m_controller;
    bool m_isRedeem;
    bool m_isSheet;
    std::function<void()> m_onSearch;
    QPointer<QWidget> m_content;
    CoalescedCall m_rebuildCall { this, [this] { rebuild(); } };
};

// The filter column beside the list on windows 800 wide or more.
class ParkListFilterPanelWidget : public QWidget
{
    Q_OBJECT
public:
    ParkListFilterForm *form() const { return m_form; }

protected:
    ParkListFilterPanelWidget(ParkListController *controller, bool isRedeem, QWidget *parent);

private:
    ParkListFilterForm *m_form = nullptr;
};

class ParkItemFilterPanelWidget : public ParkListFilterPanelWidget
{
    Q_OBJECT
public:
    explicit ParkItemFilterPanelWidget(QWidget *parent = nullptr);
};

class RedeemFilterPanelWidget : public ParkListFilterPanelWidget
{
    Q_OBJECT
public:
    explicit RedeemFilterPanelWidget(QWidget *parent = nullptr);
};

// The filter of phones, a bottom sheet 40 % of the window high; "search" applies it and closes the sheet.
class ParkListBottomSheetWidget : public QWidget
{
    Q_OBJECT
public:
    ParkListFilterForm *form() const { return m_form; }

protected:
    ParkListBottomSheetWidget(ParkListController *controller, bool isRedeem, QWidget *parent);
    void showEvent(QShowEvent *event) override;

private:
    ParkListFilterForm *m_form = nullptr;
};

class ParkItemBottomSheetWidget : public ParkListBottomSheetWidget
{
    Q_OBJECT
public:
    explicit ParkItemBottomSheetWidget(QWidget *parent = nullptr);
};

class RedeemBottomSheetWidget : public ParkListBottomSheetWidget
{
    Q_OBJECT
public:
    explicit RedeemBottomSheetWidget(QWidget *parent = nullptr);
};
