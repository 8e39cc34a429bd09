/*
 * Finds word boundaries with ICU's Khmer iterator and rebuilds the text with zero-width spaces at
 * them; text without Khmer letters, or without a usable iterator, comes back as given.
 */
#include "core/languages/khmer_word_breaks.h"

#include <algorithm>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/unistr.h>

namespace {

constexpr char16_t kZeroWidthSpace = 0x200B;

bool isKhmer(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x1780 && u <= 0x17FF) || (u >= 0x19E0 && u <= 0x19FF);
}

// Building the iterator loads the dictionary; each thread keeps one.
icu::BreakIterator *khmerWordIterator()
{
    // A failed load is kept as null for the thread and is not tried again.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createWordInstance(icu::Locale("km"), status));
        return U_FAILURE(status) ? nullptr : std::move(it);
    }();
    return iterator.get();
}

} // namespace

QString khmerWordBreaks(const QString &text)
{
    if (!std::any_of(text.cbegin(), text.cend(), isKhmer))
        return text;
    icu::BreakIterator *it = khmerWordIterator();
    if (!it)
        return text;
    // Aliases the QString's UTF-16 buffer without a copy, so text must outlive source, and the
    // iterator's offsets index text directly.
    const icu::UnicodeString source(false, reinterpret_cast<const char16_t *>(text.utf16()), int32_t(text.size()));
    it->setText(source);
    QString out;
    out.reserve(text.size() + text.size() / 4);
    int32_t from = it->first();
    for (int32_t to = it->next(); to != icu::BreakIterator::DONE; from = to, to = it->next()) {
        // Khmer is needed on both sides, so a boundary next to a blank or a Latin letter gets no
        // extra space.
        if (from > 0 && isKhmer(text.at(from - 1)) && isKhmer(text.at(from)))
            out.append(QChar(kZeroWidthSpace));
        out.append(QStringView(text).mid(from, to - from));
    }
    return out;
}
