#pragma once

#include "core/models/date_time.h"
#include "ui/widgets/text_widget.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class HomeController;
class PeriodBlockWidget;
class PeriodFigureWidget;
class QVBoxLayout;

// The text of the lines on the pages that start or close a working day or a cashier shift: 14, the
// text colour, wrapping, at the given side.
TextWidget::Style periodTextStyle(Qt::Alignment align = Qt::AlignLeft);

// A column of such lines, top-aligned, each line also appended to lines.
QVBoxLayout *periodLineColumn(
    const QStringList &texts, Qt::Alignment align, int spacing, QWidget *parent, QList<TextWidget *> &lines);

// Bold text in the text colour: the branch name, the headings.
TextWidget *periodBoldText(
    const QString &text, double size, const QString &objectName, QWidget *parent, bool wrap = true);

// The business branch name in large letters at the top of these pages.
TextWidget *periodBranchName(const QString &name, QWidget *parent = nullptr);

// The branch the closing pages name: the one the app holds, else the one read at start-up.
QString closingBranchName(const HomeController *home);

// "date time" and "by : user" of an opening or a closing.
QString periodWhen(const std::optional<DateTime> &at);
QString periodBy(const std::optional<QString> &user);

// The note an opening was given, as a line of its block.
TextWidget *openNoteLine(const QString &note);

// A heading and under it a framed block (see PeriodBlockWidget), added to the column.
PeriodBlockWidget *addPeriodBlock(QVBoxLayout *column, const QString &headingKey, const QStringList &left,
    const QStringList &right, QWidget *below, const QString &objectName);

// The count of the orders still pending, with a button to them.
PeriodFigureWidget *pendingOrderFigure(double count, std::function<void()> onTap, QWidget *parent);
