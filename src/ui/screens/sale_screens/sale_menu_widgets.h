#pragma once

#include "core/models/product_models/menu_model.h"
#include "core/services/sale_service/sale_menu_buttons.h"
#include "ui/widgets/tap_surface.h"

#include <QSizeF>
#include <QUrl>
#include <functional>
#include <vector>

class FlowLayout;
class QScrollArea;
class TextWidget;

// The common frame of every menu-grid button: a card of exactly the button size with corners of 5 and a
// margin of 4, a 0.5 red frame while something of it is on the bill, and either the server picture (scaled
// to cover) or the background colour.
class SaleMenuButtonWidget : public TapSurface
{
    Q_OBJECT
public:
    struct Params
    {
        QColor background;
        std::optional<QString> photo;
        std::function<void()> onPressed;
        QSizeF size;
        double quantity = 0;
        // Darkens the picture (sub-menus) so that white text reads on it.
        double pictureVeil = 0;
    };
    explicit SaleMenuButtonWidget(const Params &params, QWidget *parent = nullptr);

    bool hasPicture() const { return m_url.isValid(); }
    bool isFramed() const { return m_params.quantity > 0; }
    QSize sizeHint() const override;

protected:
    void paintBox(QPainter &p, const QRectF &box) override;

private:
    Params m_params;
    QUrl m_url;
};

// A sub-menu button: its name in the menu language over its colours, or white over its darkened picture.
class SaleMenuCategoryButtonWidget : public SaleMenuButtonWidget
{
    Q_OBJECT
public:
    SaleMenuCategoryButtonWidget(const MenuModel &menu, std::function<void(const MenuModel &)> onPressed,
        const QSizeF &size, QWidget *parent = nullptr);
    QString name() const;
    const MenuModel &menu() const { return m_menu; }

private:
    static Params paramsOf(const MenuModel &menu, std::function<void(const MenuModel &)> onPressed, const QSizeF &size);
    MenuModel m_menu;
    TextWidget *m_name = nullptr;
};

// A product button: its picture, the price in a tag at the top right, the name on a dark band at the foot,
// and the ordered quantity in a round badge when it may show.
class SaleMenuProductButtonWidget : public SaleMenuButtonWidget
{
    Q_OBJECT
public:
    SaleMenuProductButtonWidget(const SaleMenuProductButton &button, const QSizeF &size, QWidget *parent = nullptr);
    QString name() const { return m_button.displayName; }
    QString priceText() const { return m_button.priceText; }
    // The badge text; empty when no badge shows.
    QString badgeText() const;
    const SaleMenuProductButton &button() const { return m_button; }

protected:
    void paintBox(QPainter &p, const QRectF &box) override;

private:
    SaleMenuProductButton m_button;
};

// The back button of the grid: a reply arrow over "back".
class SaleMenuBackButtonWidget : public SaleMenuButtonWidget
{
    Q_OBJECT
public:
    SaleMenuBackButtonWidget(std::function<void()> onBack, const QSizeF &size, QWidget *parent = nullptr);
};

// The grid: the back button (when shown) and the given buttons, wrapping 1 apart, scrolling vertically.
class SaleMenuListWidget : public QWidget
{
    Q_OBJECT
public:
    SaleMenuListWidget(std::function<void()> onBack, bool showBack,
        const std::vector<SaleMenuCategoryButton> &categories, const std::vector<SaleMenuProductButton> &products,
        const QSizeF &size, QWidget *parent = nullptr);
    SaleMenuBackButtonWidget *backButton() const { return m_back; }
    QList<SaleMenuCategoryButtonWidget *> categoryButtons() const { return m_categories; }
    QList<SaleMenuProductButtonWidget *> productButtons() const { return m_products; }
    QScrollArea *scrollArea() const { return m_scroll; }

private:
    QScrollArea *m_scroll = nullptr;
    SaleMenuBackButtonWidget *m_back = nullptr;
    QList<SaleMenuCategoryButtonWidget *> m_categories;
    QList<SaleMenuProductButtonWidget *> m_products;
};

// The shortcut chips above the grid, by parent (then the server's order), centred in wrapping rows on a
// white bar with a light red line at its foot; nothing without shortcuts.
class SaleMenuShortcurtWidget : public QWidget
{
    Q_OBJECT
public:
    SaleMenuShortcurtWidget(const std::vector<MenuModel> &shortcuts, std::function<void(const MenuModel &)> onPressed,
        QWidget *parent = nullptr);
    QList<TapSurface *> chips() const { return m_chips; }
    QStringList chipTexts() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<TapSurface *> m_chips;
};

// The size of one grid button in the desktop layout: the menu side shared by the column count, less 11;
// the stored height, or 141 below 100.
QSizeF saleMenuButtonSize(double windowWidth);
// The width of the bill side: 490 from a 1366 wide window, else 420.
int saleBillSideWidth(double windowWidth);
// The size of one grid cell on the phone: the window width shared by the column count, less 11; the stored
// height, or 120 below 100.
QSizeF saleSmallMenuButtonSize(double windowWidth);
