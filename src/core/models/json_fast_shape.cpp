#include "core/models/json_fast.h"

#include <cstring>

// Reading a reply's shape over its raw text: where its record list lies, without parsing the records.
namespace json::fast {

namespace {

const char *skipSpace(const char *p, const char *end)
{
    while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
        ++p;
    return p;
}

// Past the closing quote of the text whose opening quote is at p; nullptr when it never closes.
const char *pastString(const char *p, const char *end)
{
    ++p;
    for (;;) {
        const auto *q = static_cast<const char *>(std::memchr(p, '"', size_t(end - p)));
        if (!q)
            return nullptr;
        const char *b = q;
        while (b > p && b[-1] == '\\')
            --b;
        p = q + 1;
        if (((q - b) & 1) == 0)
            return p;
    }
}

bool endsScalar(char c)
{
    return c == ',' || c == ']' || c == '}' || c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Past the value that starts at p; nullptr when it does not end before `end` or nests more than `room`
// levels. Only the nesting is followed: the parser checks each element in full, and anything this gets
// wrong fails there. Counting the levels here spares a scan of the whole reply for its nesting bound.
const char *pastValue(const char *p, const char *end, int room)
{
    if (p >= end)
        return nullptr;
    if (*p == '"')
        return pastString(p, end);
    if (*p != '{' && *p != '[') {
        while (p < end && !endsScalar(*p))
            ++p;
        return p;
    }
    int depth = 0;
    while (p < end) {
        switch (*p) {
        case '"':
            p = pastString(p, end);
            if (!p)
                return nullptr;
            continue;
        case '{':
        case '[':
            if (++depth > room)
                return nullptr;
            break;
        case '}':
        case ']':
            if (--depth == 0)
                return p + 1;
            break;
        default:
            break;
        }
        ++p;
    }
    return nullptr;
}

} // namespace

bool valueElements(std::string_view text, ReplyShape &shape)
{
    std::vector<std::string_view> &elements = shape.elements;
    const char *p = text.data();
    const char *const end = p + text.size();
    p = skipSpace(p, end);
    if (p >= end || *p != '{')
        return false;
    p = skipSpace(p + 1, end);
    bool found = false;
    for (;;) {
        if (p >= end || *p != '"')
            return false;
        const char *afterKey = pastString(p, end);
        if (!afterKey)
            return false;
        const std::string_view key(p + 1, size_t(afterKey - 1 - (p + 1)));
        if (key.find('\\') != std::string_view::npos)
            return false; // an escaped key may spell "value"
        p = skipSpace(afterKey, end);
        if (p >= end || *p != ':')
            return false;
        p = skipSpace(p + 1, end);
        if (key == "value") {
            if (p >= end || *p != '[')
                return false;
            const char *const listBegin = p;
            elements.clear();
            p = skipSpace(p + 1, end);
            if (p < end && *p == ']') {
                ++p;
            } else {
                for (;;) {
                    if (p >= end || *p != '{')
                        return false;
                    // Below the reply's object and its list.
                    const char *e = pastValue(p, end, kMaxDepth - 2);
                    if (!e)
                        return false;
                    elements.emplace_back(p, size_t(e - p));
                    p = skipSpace(e, end);
                    if (p < end && *p == ',') {
                        p = skipSpace(p + 1, end);
                        continue;
                    }
                    if (p < end && *p == ']') {
                        ++p;
                        break;
                    }
                    return false;
                }
            }
            shape.list = std::string_view(listBegin, size_t(p - listBegin));
            found = true;
        } else {
            p = pastValue(p, end, kMaxDepth - 1);
            if (!p)
                return false;
        }
        p = skipSpace(p, end);
        if (p < end && *p == ',') {
            p = skipSpace(p + 1, end);
            continue;
        }
        if (p < end && *p == '}') {
            ++p;
            break;
        }
        return false;
    }
    return found && skipSpace(p, end) == end;
}

void checkAroundList(std::string_view text, std::string_view list)
{
    // The reply with its list emptied: a few hundred bytes, read through in full as a document of its own.
    const std::size_t before = std::size_t(list.data() - text.data());
    const std::size_t after = text.size() - before - list.size();
    QByteArray rest;
    rest.reserve(qsizetype(before + 2 + after) + kPadding);
    rest.append(text.data(), qsizetype(before));
    rest.append("[]", 2);
    rest.append(list.data() + list.size(), qsizetype(after));
    document(padded(std::move(rest)), [](Value root) {
        skip(root);
        return true;
    });
}

QByteArray padded(QByteArray text)
{
    if (text.capacity() - text.size() >= kPadding)
        return text;
    QByteArray copy;
    copy.reserve(text.size() + kPadding);
    copy.append(text);
    std::memset(copy.data() + copy.size(), 0, size_t(copy.capacity() - copy.size()));
    return copy;
}

} // namespace json::fast
