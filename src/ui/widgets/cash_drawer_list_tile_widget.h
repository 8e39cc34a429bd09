#pragma once

#include "core/models/working_period_models/cash_drawer_amount_info_model.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QMenu;
class TapSurface;
class TextWidget;

// One movement of the cash drawer: currency circle (wide layout), title, deposit target, note and
// by-line, the amount in its currency, and a menu of "edit" and "delete" unless the row may not be edited.
class CashDrawerListTileWidget : public QWidget
{
    Q_OBJECT
public:
    CashDrawerListTileWidget(const QColor &color, const CashDrawerAmountInfoModel &movement, bool isWide,
        std::function<void(const QString &)> onMenuSelected, std::optional<bool> showMenu, QWidget *parent = nullptr);

    // The translation key of a movement title: lower case, blanks as "_".
    static QString titleKey(const QString &title);

    // The texts shown, top to bottom, then the amount (for tests and accessibility).
    QStringList lines() const;
    QString amountText() const;
    TapSurface *menuButton() const { return m_menuButton; }
    // Opens the menu (as the dots button does) and returns it.
    QMenu *openMenu();

private:
    std::function<void(const QString &)> m_onMenu;
    QList<TextWidget *> m_lines;
    TextWidget *m_amount = nullptr;
    TapSurface *m_menuButton = nullptr;
    QPointer<QMenu> m_menu;
};
