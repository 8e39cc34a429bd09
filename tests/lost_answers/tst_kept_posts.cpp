// A kept post always ends and a damaged store strands none. For each kind of record the back-office pages create, a
// post the server never took is kept because its check could not read; the terminal stops and its store is found
// damaged (one field of the entry of another type, or the file cut short). The start-up names what was set aside and
// the posts still kept; the page's next press is not blocked and the record ends on the server once. A kept bill whose
// record was deleted elsewhere (it answers "not found" by its id) is not there once a second read agrees, and ends. A
// kept record post that cannot be read as the post it was is set aside and named, as a bill post is.

#include "core/writes/bill_write.h"
#include "core/writes/unsettled_posts.h"
#include "lost_answer_pages.h"
#include "lost_answer_test.h"
#include "models/test_registry.h"
#include "server_like.h"

#include <QFile>
#include <memory>

using namespace lost_answer_pages;

class TstKeptPosts : public LostAnswerTest
{
    Q_OBJECT
private Q_SLOTS:
    void aDamagedStoreBlocksNoPage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("damage");
        // Each kind meets another damage, so every field's wrong type is met by some page.
        const char *damages[] = { "body", "kept", "context", "id", "kind", "key", "cut" };
        int n = 0;
        for (const char *kind : { "working day", "cashier shift", "counted cash", "cash in", "cash out", "cash deposit",
                 "expense", "customer by code", "numbered customer", "note", "open item name", "top-up", "refund" }) {
            const char *damage = damages[n++ % std::size(damages)];
            QTest::addRow("%s, %s", kind, damage) << QString::fromLatin1(kind) << QString::fromLatin1(damage);
        }
    }
    void aDamagedStoreBlocksNoPage()
    {
        QFETCH(QString, kind);
        QFETCH(QString, damage);
        std::unique_ptr<Page> page = opened(pageFor(kind, *station));
        QVERIFY(page);
        BackOffice &bo = *station->bo;
        FakeUi &ui = station->fakeUi();
        ServerLike server(bo, page->entities(), page->savePath(), page->checkPath());
        const int before = page->records();
        bo.clear();
        ui.finishSnackbars();
        ui.snackbars.clear();

        // The server never takes the post and its check cannot read: the post stays kept.
        bo.setFault(page->savePath(), BackOffice::Fault::drop(), BackOffice::Method::Post);
        QVERIFY2(pressWhileUnreadable(*page, server), "the page did not say so");
        QCOMPARE(page->records(), before);
        // A post of another record, kept as well (of a kind no page here settles: a bill post that cannot be read
        // as one is set aside when a bill page opens).
        unsettled::Post other { QStringLiteral("other_record"), QStringLiteral("table:99"), QStringLiteral("{}") };
        other.label = QStringLiteral("sale");
        other.amount = QStringLiteral("$1.00");
        QVERIFY(unsettled::keep(other));

        // The terminal stops and its store is found damaged.
        station->stop();
        App::resetForTests();
        LocalStore::closeAll();
        const QString path = station->stores->dir.filePath(QString::fromUtf16(unsettled::kStoreName) + u".json");
        const QString name = damageEntry(path, damage);
        QVERIFY(!name.isEmpty());
        LocalStore::openAll(station->stores->dir.path());
        std::optional<LocalStore::Unread> file;
        for (const LocalStore::Unread &u : LocalStore::takeUnread()) {
            if (u.file == QString::fromUtf16(unsettled::kStoreName) + u".json")
                file = u;
        }
        const QString notice = unsettled::takeDamageNotice(file);
        const std::optional<unsettled::Post> stillKept = unsettled::find(other.kind, other.key);
        QVERIFY(stillKept);
        QVERIFY2(notice.contains(unsettled::describe(*stillKept)), qPrintable(notice));
        QVERIFY2(notice.contains(damage == u"cut" ? file->keptAs : name), qPrintable(notice));

        // The page's next press is not blocked: the record ends on the server once.
        bo.clearFaults();
        server.unreadableAfterPost(false);
        ui.snackbars.clear();
        QVERIFY(page->open());
        QVERIFY(station->settle());
        page->press();
        QVERIFY(station->settle());
        QCOMPARE(page->records(), before + 1);
        QVERIFY2(page->endedAsSaved(), "the page did not end as after a save");
        QVERIFY(unsettled::find(other.kind, other.key));
        unsettled::drop(*stillKept);
    }

    // A kept post whose entry reads but cannot be read as the post of its record (its body is not one) is set aside in
    // a file of its own and named at the next press, which posts nothing, as a bill post is: never told as not there,
    // never a block. The press after posts the record, once. Met by a form opened afresh (the scan of the posts other
    // forms kept), it is named the same way and that form's record is posted at once.
    void aKeptPostThatCannotBeReadIsSetAside_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("afresh");
        for (const char *kind : { "counted cash", "cash in", "expense", "customer by code", "note", "top-up" })
            QTest::newRow(kind) << QString::fromLatin1(kind) << false;
        // A top-up's form scans only its own voucher's posts, and a body that is not a top-up names no voucher.
        for (const char *kind : { "cash in", "expense", "customer by code", "note" })
            QTest::addRow("%s, met by a form opened afresh", kind) << QString::fromLatin1(kind) << true;
    }
    void aKeptPostThatCannotBeReadIsSetAside()
    {
        QFETCH(QString, kind);
        QFETCH(bool, afresh);
        std::unique_ptr<Page> page = opened(pageFor(kind, *station));
        QVERIFY(page);
        BackOffice &bo = *station->bo;
        FakeUi &ui = station->fakeUi();
        ServerLike server(bo, page->entities(), page->savePath(), page->checkPath());
        const int before = page->records();
        bo.setFault(page->savePath(), BackOffice::Fault::drop(), BackOffice::Method::Post);
        QVERIFY2(pressWhileUnreadable(*page, server), "the page did not say so");
        bo.clearFaults();
        server.unreadableAfterPost(false);

        // The kept entry no longer reads as the post it was.
        std::optional<unsettled::Post> kept;
        for (const char *k : { "counted_cash", "cash_drawer", "expense", "customer", "note", "coupon_voucher" }) {
            for (unsettled::Post &p : unsettled::all(QString::fromLatin1(k)))
                kept = p;
        }
        QVERIFY(kept);
        kept->body = QStringLiteral("{\"id\": 5}");
        QVERIFY(unsettled::keep(*kept));
        ui.finishSnackbars();
        ui.snackbars.clear();

        const int othersBefore = page->otherRecords();
        if (afresh)
            page->pressAnotherAfresh();
        else
            page->tryAgain();
        QVERIFY(station->settle());
        const QString setAside = translate(QStringLiteral("unsettled_entries_set_aside"));
        bool named = false;
        for (const FakeUi::Snack &s : ui.snackbars)
            named = named
                || (s.message.startsWith(setAside.left(setAside.indexOf(u'@')))
                    && s.message.contains(kept->kind + u'/' + kept->key));
        QVERIFY2(named, shownOn(ui));
        QVERIFY2(!said(ui, "save_not_reached_server") && !saidKeptNotThere(ui), shownOn(ui));
        QVERIFY(!unsettled::find(kept->kind, kept->key));
        if (afresh) {
            QVERIFY2(server.posts() == 2, shownOn(ui));
            QCOMPARE(page->records(), before);
            QCOMPARE(page->otherRecords(), othersBefore + 1);
            QVERIFY2(page->endedAsSavedOther(), shownOn(ui));
            return;
        }
        QCOMPARE(server.posts(), 1);

        ui.finishSnackbars();
        page->tryAgain();
        QVERIFY(station->settle());
        QCOMPARE(server.posts(), 2);
        QCOMPARE(page->records(), before + 1);
        QVERIFY2(page->endedAsSaved(), shownOn(ui));
    }

    // Another station deleted the bill whose post was kept: read by its id it answers "not found". Not there once a
    // second read agrees, the post is dropped and the next press of that bill is free.
    void aKeptBillDeletedElsewhereEnds()
    {
        QVERIFY(station->start());
        BackOffice &bo = *station->bo;
        bo.loadOpenBills();
        const QString id = QString::fromLatin1(backoffice::kOpenBillId);
        Json bill;
        Json &sales = bo.collection(QStringLiteral("Sale"));
        for (auto it = sales.begin(); it != sales.end(); ++it) {
            if (it->value("id", Json()) == Json(id.toStdString())) {
                bill = *it;
                sales.erase(it);
                break;
            }
        }
        QVERIFY(bill.is_object());
        bill["sale_note"] = "Posted before the answer was lost";
        const QString body = QString::fromStdString(bill.dump());
        const unsettled::Post post = unsettled::identified({ sale_posts::kBill, id.toLower(), body });
        QVERIFY(unsettled::keep(post));
        bo.clear();

        const server_read::Answer<SaleModel> answer
            = QCoro::waitFor(unsettled::readBack<SaleModel>(post, [post] { return bill_write::check(post); }));
        QVERIFY(answer.read && !answer.found);
        QCOMPARE(bo.requestsTo(QStringLiteral("Sale(") + id + u')').size(), 2);
        QVERIFY(!unsettled::find(post.kind, post.key));
    }

private:
    // Makes the page's kept entry of the store file unreadable (or cuts the file after the other entry); gives the
    // entry's name.
    static QString damageEntry(const QString &path, const QString &damage)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        Json store = json::parse(f.readAll());
        f.close();
        QString name;
        for (auto it = store.begin(); it != store.end(); ++it) {
            if (it.key() != "other_record/table:99")
                name = QString::fromStdString(it.key());
        }
        if (name.isEmpty())
            return QString();
        Json &entry = store[name.toStdString()];
        QByteArray bytes;
        if (damage == u"cut") {
            // The other entry first and whole, the page's one cut in its middle.
            Json ordered = Json::object();
            ordered["other_record/table:99"] = store["other_record/table:99"];
            ordered[name.toStdString()] = entry;
            bytes = json::dumpUtf8(ordered);
            bytes.chop(json::dumpUtf8(entry).size() / 2);
        } else {
            const std::string field = damage.toStdString();
            if (field == "body" || field == "kind")
                entry[field] = 5;
            else if (field == "kept")
                entry[field] = "yesterday";
            else if (field == "context")
                entry[field] = "x";
            else if (field == "id")
                entry[field] = 7;
            else
                entry[field] = Json::array();
            bytes = json::dumpUtf8(store);
        }
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        f.write(bytes);
        return name;
    }
};

ORLIX_REGISTER_GUI_TEST(TstKeptPosts)
#include "tst_kept_posts.moc"
