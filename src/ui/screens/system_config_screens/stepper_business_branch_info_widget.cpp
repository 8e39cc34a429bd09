/*
 * Formats branch details as centred text. StepperTextLabelWidget arranges one label and value in a
 * row or a stack, while StepperBusinessBranchInfoWidget writes a column of lines, skipping an
 * address or contact detail that is empty. Both translate or copy their text at construction and
 * do not update it afterwards.
 */
#include "ui/screens/system_config_screens/stepper_business_branch_info_widget.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/widgets/text_widget.h"

#include <QBoxLayout>

namespace {
// Wrapping is on by default here; StepperTextLabelWidget turns it off for its side-by-side form.
TextWidget::Style textStyle(double size, int weight = 400)
{
    TextWidget::Style st;
    st.size = size;
    st.weight = weight;
    st.color = textColor();
    st.alignment = Qt::AlignCenter;
    st.wrap = true;
    return st;
}
} // namespace

StepperTextLabelWidget::StepperTextLabelWidget(
    const QString &label, const QString &value, double size, bool isStacked, QWidget *parent)
    : QWidget(parent)
{
    // The casts give both branches one type, since pointers to the two layout classes do not
    // convert to each other in a conditional expression.
    QBoxLayout *box = isStacked ? static_cast<QBoxLayout *>(new QVBoxLayout(this))
                                : static_cast<QBoxLayout *>(new QHBoxLayout(this));
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(isStacked ? 0 : 5);
    // With the stretch added at the end, this centres the pair in the row. The stacked form needs
    // neither, as its texts are centred themselves.
    if (!isStacked)
        box->addStretch(1);
    // Side by side the line stays whole; stacked, a long address may wrap.
    TextWidget::Style st = textStyle(size);
    st.wrap = isStacked;
    m_label = new TextWidget(label, st, this);
    m_value = new TextWidget(value, st, this);
    box->addWidget(m_label);
    box->addWidget(m_value);
    if (!isStacked)
        box->addStretch(1);
}

QString StepperTextLabelWidget::text() const
{
    // Joins the two with one space in either layout, so label "Name" and value "Main" give "Name
    // Main".
    return m_label->text() + u' ' + m_value->text();
}

StepperBusinessBranchInfoWidget::StepperBusinessBranchInfoWidget(const BusinessBranchModel &b, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("businessBranchInfo"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    // Every line carries the same object name, which is how lines() finds it again; a line added
    // without it would be missing there.
    const auto line = [&](const QString &text, double size, int weight = 400) {
        auto *t = new TextWidget(text, textStyle(size, weight), this);
        t->setObjectName(QStringLiteral("branchLine"));
        col->addWidget(t);
    };
    // The fallback applies only when the name is absent; a name that is present but empty is shown
    // as it is.
    line(b.business_branch_name_en.value_or(translate(QStringLiteral("no_name"))), 24, 700);
    const QString address = App::textTranslate(b.address_en, b.address_kh);
    if (!address.isEmpty())
        line(address, 14);
    col->addSpacing(10);
    // The value decides whether the line appears and shown is what it prints. They differ for the
    // telephone, which depends on phone_1 but prints phoneNumber().
    const auto labelled = [&](const QString &key, const std::optional<QString> &value, const QString &shown) {
        if (value.value_or(QString()).isEmpty())
            return;
        line(translate(key) + QStringLiteral(" : ") + shown, 12);
    };
    labelled(QStringLiteral("website"), b.website, b.website.value_or(QString()));
    labelled(QStringLiteral("email"), b.email, b.email.value_or(QString()));
    labelled(QStringLiteral("telephone"), b.phone_1, b.phoneNumber());
    col->addSpacing(10);
}

QStringList StepperBusinessBranchInfoWidget::lines() const
{
    QStringList out;
    // Children are returned in the order they were created, which here is also their order from
    // top to bottom.
    for (const TextWidget *t : findChildren<TextWidget *>(QStringLiteral("branchLine")))
        out.append(t->text());
    return out;
}
