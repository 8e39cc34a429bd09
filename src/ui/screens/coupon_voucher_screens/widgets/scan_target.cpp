/*
 * Accepts a scan for a tab by testing its visibility first and then the type of the focused
 * widget.
 */
#include "ui/screens/coupon_voucher_screens/widgets/scan_target.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

bool isScanForTab(const QWidget *tab)
{
    if (!tab || !tab->isVisible())
        return false;
    // No focused widget makes every cast null, so the scan is accepted.
    const QWidget *focus = QApplication::focusWidget();
    return !(qobject_cast<const QLineEdit *>(focus) || qobject_cast<const QTextEdit *>(focus)
        || qobject_cast<const QPlainTextEdit *>(focus) || qobject_cast<const QAbstractSpinBox *>(focus));
}
