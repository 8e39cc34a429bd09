#pragma once

// A server that commits a page's post only after the first read of the page's check (whatever its method: the
// drawer's statement is read through a procedure post), so that read says "not there"; and one whose check
// cannot read from the post on. Counts the posts to the page's save path across the test's own clear().

#include "back_office.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <map>
#include <utility>

namespace lost_answer_pages {

class ServerLike : public QObject
{
public:
    ServerLike(BackOffice &bo, QStringList entities, QString savePath, QString checkPath)
        : m_bo(bo), m_entities(std::move(entities)), m_savePath(std::move(savePath)), m_checkPath(std::move(checkPath))
    {
        connect(&bo, &BackOffice::requestReceived, this, &ServerLike::onRequest);
    }

    void commitLate(bool on) { m_commitLate = on; }
    // From the post on, the page's check cannot read the server (the reads before the post still can).
    void unreadableAfterPost(bool on) { m_unreadable = on; }
    // Posts to the save path, whatever the test's own bookkeeping clears.
    int posts() const { return m_posts; }
    // What another station does on the server after the page's post and before the page's check reads it: run once,
    // as the first read of the check arrives; that read is answered kElsewhereMs later, after it (the other station's
    // own pages ask the server meanwhile).
    static constexpr int kElsewhereMs = 2500;
    void beforeFirstCheck(std::function<void()> elsewhere) { m_elsewhere = std::move(elsewhere); }

private:
    void onRequest(const BackOffice::Request &request)
    {
        // What the other station's pages ask meanwhile is theirs, not the page's.
        if (m_elsewhereRunning)
            return;
        if (request.path.compare(m_savePath, Qt::CaseInsensitive) == 0) {
            ++m_posts;
            if (m_unreadable)
                m_bo.setFault(m_checkPath, BackOffice::Fault::withStatus(503));
            m_before = snapshot();
            m_reads = 0;
            m_posted = true;
            return;
        }
        if (m_posted && m_elsewhere && request.path.compare(m_checkPath, Qt::CaseInsensitive) == 0) {
            // That read is answered once the other station is done; it works on what the server holds now.
            m_bo.failNext(m_checkPath, BackOffice::Fault::commitThenAnswer(kElsewhereMs, kElsewhereMs));
            QTimer::singleShot(0, this, [this, elsewhere = std::exchange(m_elsewhere, {}), request] {
                m_elsewhereRunning = true;
                elsewhere();
                m_elsewhereRunning = false;
                checkRead(request);
            });
            return;
        }
        checkRead(request);
    }

    void checkRead(const BackOffice::Request &request)
    {
        if (!m_commitLate || m_before.empty() || request.path.compare(m_checkPath, Qt::CaseInsensitive) != 0)
            return;
        // The first read after the post does not see it yet; the next one does.
        if (++m_reads == 1) {
            m_committed = snapshot();
            restore(m_before);
        } else if (m_reads == 2) {
            restore(m_committed);
            m_before.clear();
        }
    }

    std::map<QString, BackOffice::Json> snapshot() const
    {
        std::map<QString, BackOffice::Json> out;
        for (const QString &entity : m_entities)
            out[entity] = m_bo.collection(entity);
        return out;
    }

    void restore(const std::map<QString, BackOffice::Json> &rows)
    {
        for (const auto &[entity, held] : rows)
            m_bo.collection(entity) = held;
    }

    BackOffice &m_bo;
    QStringList m_entities;
    QString m_savePath;
    QString m_checkPath;
    bool m_commitLate = false;
    bool m_unreadable = false;
    bool m_posted = false;
    bool m_elsewhereRunning = false;
    std::function<void()> m_elsewhere;
    int m_posts = 0;
    int m_reads = 0;
    std::map<QString, BackOffice::Json> m_before;
    std::map<QString, BackOffice::Json> m_committed;
};

} // namespace lost_answer_pages
