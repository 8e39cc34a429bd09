/*
 * Builds the pieces shared by the pages that start or close a period: styled lines, bold texts,
 * headed blocks, the pending-order figure and the strings shown in them. Each function stands
 * alone and keeps nothing between calls; the finished widgets and layouts go back to the caller,
 * who places them. Text is translated or formatted at the moment of the call, so a page has to
 * build its pieces again to show newer values.
 */
#include "ui/screens/period_screens/period_summary_rows.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/home_controllers/home_controller.h"
#include "core/languages/language.h"
#include "ui/screens/working_day_screens/period_block_widget.h"
#include "ui/screens/working_day_screens/period_header_widget.h"
#include "ui/widgets/button_widget.h"

#include <QVBoxLayout>

TextWidget::Style periodTextStyle(Qt::Alignment align)
{
    TextWidget::Style st;
    st.size = 14;
    st.color = textColor();
    st.wrap = true;
    st.alignment = align | Qt::AlignVCenter;
    return st;
}

// The layout comes back without a parent, so the caller must install it in a widget or another
// layout. The list is appended to and not cleared, so several columns can collect their lines in
// one list.
QVBoxLayout *periodLineColumn(
    const QStringList &texts, Qt::Alignment align, int spacing, QWidget *parent, QList<TextWidget *> &lines)
{
    auto *column = new QVBoxLayout;
    column->setSpacing(spacing);
    for (const QString &t : texts) {
        auto *w = new TextWidget(t, periodTextStyle(align), parent);
        lines.append(w);
        column->addWidget(w);
    }
    // The stretch takes up the spare height; without it, a short column beside a taller one would
    // spread its lines apart.
    column->addStretch(1);
    return column;
}

TextWidget *periodBoldText(const QString &text, double size, const QString &objectName, QWidget *parent, bool wrap)
{
    TextWidget::Style st;
    st.size = size;
    st.weight = 700;
    st.color = textColor();
    st.wrap = wrap;
    auto *w = new TextWidget(text, st, parent);
    w->setObjectName(objectName);
    return w;
}

TextWidget *periodBranchName(const QString &name, QWidget *parent)
{
    return periodBoldText(name, 24, QStringLiteral("branchName"), parent);
}

QString closingBranchName(const HomeController *home)
{
    // The start-up branch stands unless both the home controller and its app controller exist. The
    // branch is replaced whole, so both names come from the same one.
    BusinessBranchModel branch = App::businessBranch;
    if (home && home->appController)
        branch = home->appController->businessBranch();
    return App::textTranslate(branch.business_branch_name_en, branch.business_branch_name_kh);
}

QString periodWhen(const std::optional<DateTime> &at)
{
    return App::dateFormat(at) + QLatin1Char(' ') + App::timeFormat(at);
}

QString periodBy(const std::optional<QString> &user)
{
    // Without a user the label still stands, with nothing after the colon.
    return translate(QStringLiteral("by")) + QStringLiteral(" : ") + user.value_or(QString());
}

TextWidget *openNoteLine(const QString &note)
{
    auto *line = new TextWidget(periodLine(QStringLiteral("note"), note), periodTextStyle());
    line->setObjectName(QStringLiteral("openNote"));
    return line;
}

PeriodBlockWidget *addPeriodBlock(QVBoxLayout *column, const QString &headingKey, const QStringList &left,
    const QStringList &right, QWidget *below, const QString &objectName)
{
    // The column must already be installed on a widget, or sit inside a layout that is; otherwise
    // this parent is null.
    QWidget *parent = column->parentWidget();
    column->addWidget(periodHeading(translate(headingKey), parent));
    auto *block = new PeriodBlockWidget(left, right, below, parent);
    block->setObjectName(objectName);
    column->addWidget(block);
    return block;
}

PeriodFigureWidget *pendingOrderFigure(double count, std::function<void()> onTap, QWidget *parent)
{
    auto *button = new ButtonInfoWidget(translate(QStringLiteral("pending_order")), std::move(onTap));
    button->setObjectName(QStringLiteral("pendingOrderButton"));
    auto *figure
        = new PeriodFigureWidget(App::numberFormat(count), translate(QStringLiteral("pending_order")), button, parent);
    figure->setObjectName(QStringLiteral("pendingOrderFigure"));
    return figure;
}
