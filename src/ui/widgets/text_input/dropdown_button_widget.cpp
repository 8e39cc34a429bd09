/*
 * Builds a dropdown's frame, title and combo box from one Look, in two layouts: a box with its
 * title in a column on the left, or a form field with a label floating on the outline. A pick by
 * the user goes to the subclass through chosen(), while the floating label follows every change of
 * the current index.
 */
#include "ui/widgets/text_input/dropdown_button_widget.h"

#include "ui/widgets/text_input/field_frame.h"
#include "ui/widgets/text_input/text_input_style.h"
#include "ui/widgets/widget_style.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace st = text_input_style;

DropdownBase::DropdownBase(const Look &given, const QStringList &texts, int currentIndex, bool enabled, QWidget *parent)
    : QWidget(parent)
{
    // An empty title is no title: no title column, and no gap in the outline for a floating label.
    Look look = given;
    if (look.title && look.title->isEmpty())
        look.title.reset();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(look.margin);
    row->setSpacing(0);

    const bool isBox = look.style == Style::Box;
    if (isBox && look.title) {
        m_title = new QLabel(*look.title, this);
        m_title->setObjectName(QStringLiteral("dropdownTitle"));
        m_title->setFont(appFont(14, look.titleWeight));
        m_title->setWordWrap(true);
        m_title->setStyleSheet(QStringLiteral("background: transparent;"));
        row->addWidget(m_title, 3);
    }

    auto *frame = new FieldFrame(this);
    m_box = frame;
    frame->setObjectName(QStringLiteral("dropdownBox"));
    frame->setRadius(isBox ? 3 : 4);
    frame->setOutline(true, 1, palette::grey(), palette::grey());
    if (isBox && look.height > 0)
        frame->setFixedHeight(look.height);
    row->addWidget(frame, m_title ? 7 : 1);

    const int labelInset = (!isBox && look.title) ? 8 : 0;
    if (labelInset)
        frame->setTopInset(labelInset);
    auto *inner = new QHBoxLayout(frame);
    inner->setContentsMargins(isBox ? 5 : 8, (isBox ? 5 : 8) + labelInset, isBox ? 5 : 8, isBox ? 5 : 8);

    m_combo = new QComboBox(frame);
    m_combo->setObjectName(QStringLiteral("dropdownCombo"));
    m_combo->setFont(appFont(16));
    // With combobox-popup at 0 the list opens as a scrolling view rather than a menu, which the
    // limit on visible items below needs to take effect.
    m_combo->setStyleSheet(QStringLiteral("QComboBox { border: none; background: transparent; color: %1; "
                                          "combobox-popup: 0; padding: 0 4px; }")
                               .arg(st::rgba(palette::black87())));
    m_combo->addItems(texts);
    m_combo->setPlaceholderText(look.hint);
    // An index of -1 selects nothing, and the hint shows as the placeholder.
    m_combo->setCurrentIndex(currentIndex);
    m_combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (look.maxMenuHeight > 0) {
        // Turns a height in pixels into a number of rows: a font height of 20 makes rows of 28, so
        // a limit of 200 shows 7. At least one row is kept.
        const int rowHeight = qMax(1, m_combo->fontMetrics().height() + 8);
        m_combo->setMaxVisibleItems(qMax(1, look.maxMenuHeight / rowHeight));
    }
    m_combo->setEnabled(enabled);
    if (!enabled)
        frame->setCursor(Qt::ForbiddenCursor);
    inner->addWidget(m_combo, 1, Qt::AlignVCenter);

    if (!isBox && look.title) {
        auto *floating = new QLabel(*look.title, frame);
        floating->setObjectName(QStringLiteral("floatingLabel"));
        floating->setFont(appFont(12));
        floating->setStyleSheet(
            QStringLiteral("color: %1; background: transparent; padding: 0 3px;").arg(st::rgba(palette::black54())));
        floating->adjustSize();
        floating->move(8, 0);
        // Puts the top line through the middle of the label: a label 16 high gives an inset of 8
        // and an inner top margin of 16. This replaces the provisional inset set above.
        frame->setTopInset(floating->height() / 2);
        inner->setContentsMargins(8, 8 + floating->height() / 2, 8, 8);
        // The gap is the label's geometry in the frame's coordinates, so the label must be sized
        // and moved before the first call. With nothing chosen, label and gap both go and the
        // outline closes.
        auto place = [frame, floating](int index) {
            floating->setVisible(index >= 0);
            frame->setOutlineGap(index >= 0 ? floating->geometry() : QRect());
        };
        place(currentIndex);
        connect(m_combo, &QComboBox::currentIndexChanged, floating, place);
    }

    // activated fires only on the user's choice, so setting the index from code does not reach
    // chosen().
    connect(m_combo, &QComboBox::activated, this, [this](int index) { chosen(index); });
}
