// The intent of a road as it is kept among the unsettled posts: every bill it changes as read, and what became of
// each, so that a restart or another page takes the road up where it stood.

#include "core/writes/bill_road_detail.h"

namespace bill_road {

namespace detail {

namespace {

const char *stateText(State s)
{
    switch (s) {
    case State::Done:
        return "done";
    case State::Back:
        return "back";
    case State::Lost:
        return "lost";
    case State::Refused:
        return "refused";
    case State::Pending:
        break;
    }
    return "pending";
}

State stateOf(const QString &text)
{
    if (text == u"done")
        return State::Done;
    if (text == u"back")
        return State::Back;
    if (text == u"lost")
        return State::Lost;
    if (text == u"refused")
        return State::Refused;
    return State::Pending;
}

} // namespace

QString jsonText(const Json &j, const char *key)
{
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? json::str(it->get<std::string>()) : QString();
}

namespace {

// A bill's body as read, as the intent keeps it: UTF-8 made once for each text and reused while the road keeps the same
// text (a road saves its intent after each step, its bills as read unchanged).
Json restoreText(const QString &restore)
{
    struct Made
    {
        QString from; // shares the text's data, so that no other text is taken for it
        Json text;
    };
    static std::vector<Made> made;
    for (const Made &m : made) {
        if (m.from.constData() == restore.constData() && m.from.size() == restore.size())
            return m.text;
    }
    Json text = json::write(restore);
    // The bills of the roads saved lately; a road has a few.
    constexpr std::size_t kKept = 4;
    if (made.size() == kKept)
        made.erase(made.begin());
    made.push_back({ restore, text });
    return text;
}

Json billJson(const Bill &b)
{
    Json j = Json::object();
    j["name"] = json::write(b.name);
    j["id"] = json::write(b.id);
    j["number"] = json::write(b.number);
    j["table"] = json::write(b.table);
    j["restore"] = b.restore ? restoreText(*b.restore) : Json(nullptr);
    j["deleted_status"] = b.deletedStatus;
    j["deleted_note"] = json::write(b.deletedNote);
    j["kind"] = json::write(b.kind);
    j["key"] = json::write(b.key);
    j["state"] = stateText(b.state);
    j["posted"] = b.posted.text();
    j["back"] = b.back.text();
    if (b.elsewhere) {
        j["elsewhere"] = true;
        j["sent"] = b.sent.text();
    }
    if (b.carried)
        j["carried"] = true;
    if (b.gaveAway)
        j["gave_away"] = true;
    Json redeemed = Json::array();
    for (const QString &id : b.redeemedElsewhere)
        redeemed.push_back(json::write(id));
    j["redeemed_elsewhere"] = std::move(redeemed);
    return j;
}

Copy copyOf(const Json &j, const char *key)
{
    const auto it = j.find(key);
    return it == j.end() ? Copy() : Copy::ofKept(*it);
}

Bill billOf(const Json &j)
{
    if (!j.is_object())
        throw JsonError("a bill of a road is not an object");
    Bill b;
    b.name = jsonText(j, "name");
    b.id = jsonText(j, "id");
    b.number = jsonText(j, "number");
    b.table = jsonText(j, "table");
    if (j.contains("restore") && j["restore"].is_string())
        b.restore = jsonText(j, "restore");
    b.deletedStatus = j.value("deleted_status", Json(0)).is_number_integer() ? j["deleted_status"].get<int>() : 0;
    b.deletedNote = jsonText(j, "deleted_note");
    b.kind = jsonText(j, "kind");
    b.key = jsonText(j, "key");
    b.state = stateOf(jsonText(j, "state"));
    b.posted = copyOf(j, "posted");
    b.back = copyOf(j, "back");
    b.elsewhere = j.value("elsewhere", Json(false)) == Json(true);
    b.sent = copyOf(j, "sent");
    b.carried = j.value("carried", Json(false)) == Json(true);
    b.gaveAway = j.value("gave_away", Json(false)) == Json(true);
    if (const auto redeemed = j.find("redeemed_elsewhere"); redeemed != j.end() && redeemed->is_array()) {
        for (const Json &id : *redeemed) {
            if (id.is_string())
                b.redeemedElsewhere << json::str(id.get<std::string>());
        }
    }
    return b;
}

} // namespace

Json contextOf(const Intent &in)
{
    Json c = Json::object();
    c["road"] = json::write(in.road);
    Json bills = Json::array();
    for (const Bill &b : in.bills)
        bills.push_back(billJson(b));
    c["bills"] = std::move(bills);
    c["backing"] = in.backing;
    return c;
}

std::optional<Intent> intentOf(const unsettled::Post &post)
{
    try {
        Intent in;
        in.id = post.key;
        in.road = jsonText(post.context, "road");
        const auto bills = post.context.find("bills");
        if (bills == post.context.end() || !bills->is_array())
            return std::nullopt;
        for (const Json &b : *bills)
            in.bills.push_back(billOf(b));
        in.backing = post.context.value("backing", Json(false)) == Json(true);
        return in;
    } catch (const JsonError &) {
        return std::nullopt;
    } catch (const Json::exception &) {
        return std::nullopt;
    }
}

} // namespace detail

Copy Copy::ofKept(const Json &kept)
{
    Copy c(bill_write::fromKept(kept));
    if (c.m_sale && kept.is_string())
        c.m_text = kept;
    return c;
}

QString roadOf(const unsettled::Post &post)
{
    return detail::jsonText(post.context, "road");
}

} // namespace bill_road
