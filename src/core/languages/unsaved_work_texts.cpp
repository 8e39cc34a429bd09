#include "core/languages/unsaved_work_texts.h"

#include "core/languages/language.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>

const QStringList &unsavedWorkKeys()
{
    static const QStringList keys {
        // Pages left, and with them what was keyed on them, for a period closed on another station.
        QStringLiteral("working_day_closed_pages_left"),
        QStringLiteral("cashier_shift_closed_pages_left"),
        // A bill or a record refused for a period closed or no longer held; the page it was keyed on is left.
        QStringLiteral("working_day_was_closed_bill_not_saved"),
        QStringLiteral("cashier_shift_was_closed_bill_not_saved"),
        QStringLiteral("working_day_was_closed_not_saved"),
        QStringLiteral("cashier_shift_was_closed_not_saved"),
        QStringLiteral("working_period_not_held"),
        QStringLiteral("working_day_open_on_drawer_taken"),
        QStringLiteral("cashier_shift_open_on_drawer_taken"),
        QStringLiteral("working_day_open_here_taken"),
        QStringLiteral("working_day_left_open_here"),
        // Read again after another station's change: what was changed here must be made again.
        QStringLiteral("this_order_was_modified_read_again"),
        QStringLiteral("this_order_was_modified_new_lines_kept"),
        QStringLiteral("this_order_was_changed_by_own_road"),
        QStringLiteral("customer_was_modified_on_other_devices"),
        QStringLiteral("customer_was_deleted_on_other_devices"),
        QStringLiteral("record_was_modified_on_other_devices"),
        QStringLiteral("record_was_deleted_on_other_devices"),
        // Typed here and kept on the form, not saved yet: it is saved only when pressed again.
        QStringLiteral("kept_post_changed_here_unsaved"),
        QStringLiteral("save_outcome_found_changed_here"),
        QStringLiteral("correction_not_saved_unreadable"),
        // Chosen on a bill that is closed: not added to it.
        QStringLiteral("this_order_is_closed_takes_no_item"),
    };
    return keys;
}

namespace {

// One pattern per listed text of a language, built when that language is first asked.
const QList<QRegularExpression> &patternsOf(const QString &locale)
{
    static QHash<QString, QList<QRegularExpression>> byLocale;
    auto it = byLocale.find(locale);
    if (it != byLocale.end())
        return *it;
    static const QRegularExpression placeholder(QStringLiteral("@[A-Za-z_]+"));
    QList<QRegularExpression> patterns;
    for (const QString &key : unsavedWorkKeys()) {
        // A text's placeholders ("@date") stand for whatever was put in their place.
        QStringList parts;
        for (const QString &part : translate(key).split(placeholder))
            parts << QRegularExpression::escape(part);
        patterns << QRegularExpression(
            parts.join(QStringLiteral(".*")), QRegularExpression::DotMatchesEverythingOption);
    }
    return *byLocale.insert(locale, patterns);
}

} // namespace

bool saysUnsavedWork(const QString &message)
{
    if (message.isEmpty())
        return false;
    for (const QRegularExpression &text : patternsOf(Language::currentLocale())) {
        if (message.contains(text))
            return true;
    }
    return false;
}
