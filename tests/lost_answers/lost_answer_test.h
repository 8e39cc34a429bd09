#pragma once

// What every test class of the lost-answer pages starts from: the locator and English once, a fresh station of a
// back office that keeps its own precision for each test function, and the client's time-out put back after it.

#include "core/app/setup_locator.h"
#include "core/languages/language.h"
#include "core/services/api_service/api.h"
#include "lost_answer_page.h"
#include "server_like.h"

#include <QObject>
#include <chrono>
#include <memory>

// The precision a test back office keeps times at is a column of the tables.
Q_DECLARE_METATYPE(BackOffice::TimePrecision)

namespace lost_answer_pages {

class LostAnswerTest : public QObject
{
    Q_OBJECT

protected:
    // The page of a kind, opened and filled in over its data on the station; nothing when that failed.
    template <class P> std::unique_ptr<P> opened(std::unique_ptr<P> page)
    {
        if (!page || !page->prepare() || !page->open() || !station->settle())
            return nullptr;
        return page;
    }

    // The page pressed with its check unable to read the server from the post on (the post itself fails as the
    // test set it), until the page says what the check's read answered and the station is settled.
    bool pressWhileUnreadable(Page &page, ServerLike &server)
    {
        API::setTimeout(std::chrono::milliseconds(600));
        server.unreadableAfterPost(true);
        page.press();
        return waitUntil([this] { return saidCouldNotRead(station->fakeUi()); }, 8000) && station->settle();
    }

    std::unique_ptr<Station> station;

private Q_SLOTS:
    void initTestCase()
    {
        setupLocator();
        Language::setCurrent(QStringLiteral("en"));
    }
    void init() { station = realServerStation(); }
    void cleanup()
    {
        station.reset();
        API::setTimeout(std::chrono::seconds(20));
    }
};

} // namespace lost_answer_pages
