#pragma once

#include "core/app/observable.h"
#include "core/languages/language.h"
#include "core/models/setting_models/popup_menu_item_model.h"
#include "ui/app/coalesced_call.h"
#include "ui/app/while_alive.h"

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

class BottomTabBarWidget;
class FocusNode;
class LoadingOverlayWidget;
class PagedListWidget;
class QHBoxLayout;
class QVBoxLayout;
class RefreshController;
class TapSurface;
class TextFieldSearchWidget;
class WindowMenuButtonWidget;

// The shared frame of the list pages (expenses, parked items, receipts, customers, coupon vouchers).

// Whether the window holding w is at least the desktop width.
bool isDesktopWindow(const QWidget *w);
// The width of the window holding w (w's own when it has none).
double holdingWindowWidth(const QWidget *w);

// How a list bar's search field sits.
struct ListPageSearchLook
{
    // Wide: centred between two stretches rather than at the bar's end.
    bool centred = false;
    bool height40 = true;
    // Told by the field itself when it takes or loses the focus.
    FocusNode *focus = nullptr;
};

// One drawing of a list page's app bar: a box on the theme colour with one row, filled left to right.
class ListPageBarRow
{
public:
    // A box of its own, or the given one.
    ListPageBarRow(QWidget *parent, int leftMargin, QWidget *box = nullptr);

    QWidget *bar() const { return m_bar; }
    QHBoxLayout *row() const { return m_row; }

    void addBackAndTitle(const QString &title, std::function<void()> onBack = {});
    void addStretch();

    // The search field named `name`: on a wide bar its icon opens the keyboard, on the phone search it is
    // the close cross.
    TextFieldSearchWidget *addSearch(const QString &name, const QString &keyword, bool wide,
        std::function<void(const QString &)> onChanged, std::function<void()> onKeyboard, std::function<void()> onClose,
        ListPageSearchLook look = {});

    // How most list bars start: the back arrow and title unless the phone search is open; the search field on
    // a wide bar or across the phone bar while searching, else a stretch. False while searching (no actions).
    bool addTitleAndSearch(const QString &title, bool wide, bool searching, const QString &searchName,
        const QString &keyword, std::function<void(const QString &)> onChanged, std::function<void()> onKeyboard,
        std::function<void()> onClose, ListPageSearchLook look = {}, std::function<void()> onBack = {});

    // A white icon action named "action_<key>" with the translated key as its tooltip.
    template <class Button> Button *addAction(const QString &key, const QString &glyph, std::function<void()> onTap)
    {
        auto *button = new Button(translate(key), glyph, Qt::white, std::move(onTap), true, false, 0, m_bar);
        placeAction(button, key);
        return button;
    }

    // The phone bar's search toggle and filter sheet, side by side.
    template <class Button> void addSearchAndFilter(std::function<void()> onSearch, std::function<void()> onFilter)
    {
        addAction<Button>(QStringLiteral("search"), QStringLiteral("search"), std::move(onSearch));
        addAction<Button>(QStringLiteral("filter"), QStringLiteral("tune"), std::move(onFilter));
    }

    WindowMenuButtonWidget *addWindowMenu(const QString &name, const std::vector<PopupMenuItemModel> &items,
        std::function<void(const PopupMenuItemModel &)> onSelected);

private:
    void placeAction(QWidget *button, const QString &key);

    QWidget *m_bar = nullptr;
    QHBoxLayout *m_row = nullptr;
};

// A list page's app bar: drawn anew on the next turn of the event loop when what it shows changes, and
// when the window crosses the desktop width. A keyword set elsewhere (the keyboard sheet, the search
// toggle, a chip's delete) shows in its search field too.
class ListPageAppBarWidget : public QWidget
{
    Q_OBJECT
public:
    bool isWide() const { return m_wide; }
    TextFieldSearchWidget *searchField() const;
    WindowMenuButtonWidget *windowMenu() const;
    QWidget *titleWidget() const;
    TapSurface *backButton() const;
    void rebuild();

protected:
    ListPageAppBarWidget(QString searchName, QString windowMenuName, QWidget *parent);
    void rebuildOn(std::initializer_list<ObservableBase *> changes);
    // With several keywords (one a tab), the field shows the one `current` names (none: leave it).
    using Keyword = Observable<QString>;
    void showKeywordOf(std::initializer_list<Keyword *> keywords, std::function<const Keyword *()> current = {});
    // The bar for this width; null while there is nothing to draw.
    virtual QWidget *draw(bool wide) = 0;
    // Wide on a desktop window unless the page says otherwise.
    virtual bool wideNow() const;
    template <class T> T *barChild(const QString &name) const { return m_bar ? m_bar->findChild<T *>(name) : nullptr; }
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_searchName;
    QString m_windowMenuName;
    QPointer<QWidget> m_bar;
    bool m_wide = true;
    CoalescedCall m_rebuildCall { this, [this] { rebuild(); } };
};

// The frame of a list page, top to bottom: the app bar, the busy overlay over the page ground with a
// centred page holding one row (filter panel, then the list), and the tab bar when the page has tabs.
class ListPageFrame : public QWidget
{
    Q_OBJECT
public:
    LoadingOverlayWidget *overlay() const { return m_overlay; }

protected:
    enum class Ground {
        Lined, // light grey with slanted lines
        White,
        None, // the page shows the frame's own background
    };
    struct Page
    {
        Ground ground = Ground::Lined;
        QMargins margins { 10, 10, 10, 10 };
        std::optional<int> width = 1024;
        // The row never holds the window wide (its filter column goes once the window is narrow).
        bool shrinks = true;
        bool busy = false;
    };

    explicit ListPageFrame(QWidget *parent);
    void addAppBar(QWidget *bar);
    // Lays out the page under the bar; returns its row.
    QHBoxLayout *addPage(const Page &page);
    // A box in the row (a white card or a plain one) holding a column of widgets `margins` in.
    QVBoxLayout *addBox(bool card, const QMargins &margins, int stretch);
    // The filter panels' column, 300 wide at the row's start, shown on a desktop window only.
    QVBoxLayout *addFilterColumn();
    QWidget *filterColumnBox() const { return m_filterColumn; }
    void addTabBar(BottomTabBarWidget *tabs);
    void syncFilterColumn();
    void resizeEvent(QResizeEvent *event) override;

private:
    QVBoxLayout *m_column = nullptr;
    QHBoxLayout *m_row = nullptr;
    QWidget *m_filterColumn = nullptr;
    LoadingOverlayWidget *m_overlay = nullptr;
};

// The pull-to-refresh list of a list page: a pull runs onRefresh, reaching its end onLoadMore, both
// through the page's refresh controller.
PagedListWidget *newListPageList(const QString &name, int spacing, RefreshController *refresh,
    std::function<void()> onRefresh, std::function<void()> onLoadMore, QWidget *parent);

// The row of total tiles and the wrapping row of filter chips a list body starts with.
QWidget *newListPageTileRow(const QString &name, QWidget *parent);
QWidget *newListPageChipRow(const QString &name, QWidget *parent);

// The end of a list page's filter form: its search button ("searchButton"), at the bottom of a sheet, right
// under the fields on a panel.
void addFilterSearchButton(QVBoxLayout *col, bool isSheet, std::function<void()> onSearch, QWidget *parent);

// The column of a list card that holds its rows; without rows it shows "empty_record" centred 40 below the
// top instead, and gives null.
QVBoxLayout *newListCardColumn(QWidget *card, bool hasRows);

// The rows of a page from the oldest down (the server sends the newest first).
template <class Row> std::vector<Row> oldestFirst(std::vector<Row> rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        using Date = typename std::decay_t<decltype(a.created_date)>::value_type;
        return a.created_date.value_or(Date()) < b.created_date.value_or(Date());
    });
    return rows;
}
