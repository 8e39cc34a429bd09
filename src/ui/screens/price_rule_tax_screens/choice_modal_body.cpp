/*
 * Fills a dialog body with a scroll area between two lines and hands back the layout inside it.
 * The caller can then add and replace choices without touching the frame around them.
 */
#include "ui/screens/price_rule_tax_screens/choice_modal_body.h"

#include "ui/widgets/widget_style.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
QFrame *thinLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #e0e0e0;"));
    return line;
}
} // namespace

// The body must not have a layout yet, as Qt refuses a second one on the same widget.
QVBoxLayout *buildChoiceModalBody(QWidget *body)
{
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(2, 2, 2, 2);
    col->setSpacing(0);
    col->addWidget(thinLine(body));
    auto *area = new QScrollArea(body);
    area->setObjectName(QStringLiteral("choiceModalScroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    enableDragScroll(area);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("choiceModalContent"));
    // The selector names the content widget, so the white does not spread to the choice boxes
    // inside it.
    area->setStyleSheet(QStringLiteral("QScrollArea, #choiceModalContent { background: white; }"));
    auto *inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    // The scroll area takes ownership of the content here.
    area->setWidget(content);
    col->addWidget(area, 1);
    col->addWidget(thinLine(body));
    return inner;
}
