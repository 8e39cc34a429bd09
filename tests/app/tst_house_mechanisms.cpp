#include "core/app/controller.h"
#include "core/app/local_store.h"
#include "core/app/locator.h"
#include "core/app/observable.h"
#include "core/app/pending_value.h"
#include "core/app/registry.h"
#include "fake_ui.h"
#include "models/test_registry.h"
#include "wait_until.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

namespace {
QStringList events;

class ChildController : public Controller
{
    Q_OBJECT
public:
    ChildController() { events << QStringLiteral("child:ctor"); }
    ~ChildController() override { events << QStringLiteral("child:dtor"); }
    void onInit() override { events << QStringLiteral("child:onInit"); }
    void onClose() override { events << QStringLiteral("child:onClose"); }
};

// Like a screen controller that finds or creates the controller it builds on.
class ParentController : public Controller
{
    Q_OBJECT
public:
    explicit ParentController(int v = 0) : value(v)
    {
        events << QStringLiteral("parent:ctor");
        child = Registry::instance().put<ChildController>();
    }
    void onInit() override { events << QStringLiteral("parent:onInit"); }
    void onClose() override { events << QStringLiteral("parent:onClose"); }
    int value;
    ChildController *child;
};

// Controllers that need the child and hold it for as long as they live, as a page's controller holds the controllers
// it brings up.
class HoldingController : public Controller
{
    Q_OBJECT
public:
    HoldingController() { child = Registry::instance().hold<ChildController>(this); }
    QPointer<ChildController> child;
};
class OtherHoldingController : public Controller
{
    Q_OBJECT
public:
    OtherHoldingController() { child = Registry::instance().hold<ChildController>(this); }
    QPointer<ChildController> child;
};

struct IGreeter
{
    virtual ~IGreeter() = default;
    virtual QString greet() const = 0;
};
struct Greeter : IGreeter
{
    static inline int made = 0;
    Greeter() { ++made; }
    QString greet() const override { return QStringLiteral("hello"); }
};
struct OtherGreeter : IGreeter
{
    QString greet() const override { return QStringLiteral("other"); }
};
} // namespace

class TstHouseMechanisms : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        events.clear();
        Registry::instance().clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        events.clear();
    }

    void registryReturnsLiveInstanceAndRunsHooksInOrder()
    {
        Registry &r = Registry::instance();
        QVERIFY(!r.find<ParentController>());
        auto *p = r.put<ParentController>(7);
        QCOMPARE(events, QStringList({ "parent:ctor", "child:ctor", "child:onInit", "parent:onInit" }));
        QCOMPARE(p->value, 7);
        QCOMPARE(r.find<ChildController>(), p->child);

        // A second registration hands back the live one; no constructor, no onInit.
        events.clear();
        QCOMPARE(r.put<ParentController>(99), p);
        QCOMPARE(p->value, 7);
        QVERIFY(events.isEmpty());

        QVERIFY(r.remove<ParentController>());
        QVERIFY(!r.remove<ParentController>());
        QCOMPARE(events, QStringList({ "parent:onClose" }));
        QVERIFY(!r.find<ParentController>());
        QVERIFY(r.find<ChildController>()); // removing one never removes others

        // After removal the next registration creates and starts a fresh one.
        events.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto *again = r.put<ParentController>(1);
        QCOMPARE(again->value, 1);
        QCOMPARE(events, QStringList({ "parent:ctor", "parent:onInit" }));
    }

    void registryClearClosesNewestFirst()
    {
        Registry &r = Registry::instance();
        r.put<ParentController>();
        events.clear();
        r.clear();
        QCOMPARE(events, QStringList({ "parent:onClose", "child:onClose" }));
        QCOMPARE(r.size(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(events.contains("child:dtor"));
    }

    // A controller brought up for another goes once every one holding it has gone; one registered otherwise (a page's
    // own) is only borrowed, and one removed by hand is no longer theirs.
    void aHeldControllerGoesWithThoseHoldingIt_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("stays");
        QTest::newRow("brought up by its holder, which goes") << "holder goes" << false;
        QTest::newRow("a page's own, borrowed by the holder") << "page's own" << true;
        QTest::newRow("held by two, the first goes") << "first of two goes" << true;
        QTest::newRow("held by two, both go") << "both go" << false;
        QTest::newRow("a page that shows it holds it too") << "page holds too" << true;
        QTest::newRow("that page goes as well") << "page goes too" << false;
        QTest::newRow("removed by hand and registered again") << "removed by hand" << true;
        QTest::newRow("a holder deleted without being removed") << "holder deleted" << false;
    }
    void aHeldControllerGoesWithThoseHoldingIt()
    {
        QFETCH(QString, road);
        QFETCH(bool, stays);
        Registry &r = Registry::instance();
        auto page = std::make_unique<QObject>();
        if (road == u"page's own")
            r.put<ChildController>();
        QPointer<HoldingController> holder = r.put<HoldingController>();
        QVERIFY(holder->child);
        QCOMPARE(r.find<ChildController>(), holder->child.data());
        if (road.contains(u"two") || road == u"both go")
            QCOMPARE(r.put<OtherHoldingController>()->child.data(), holder->child.data());
        if (road.startsWith(u"page"))
            QCOMPARE(r.hold<ChildController>(page.get()), holder->child.data());
        if (road == u"removed by hand") {
            r.remove<ChildController>();
            r.put<ChildController>();
        }
        QPointer<ChildController> child = r.find<ChildController>();

        if (road == u"holder deleted")
            delete holder.data();
        else
            r.remove<HoldingController>();
        if (road == u"both go")
            r.remove<OtherHoldingController>();
        if (road == u"page goes too")
            page.reset();

        QCOMPARE(r.find<ChildController>() == child.data() && child, stays);
        QCOMPARE(r.isRegistered<ChildController>(), stays);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(bool(child), stays);
    }

    void locatorCreatesLazilyOnce()
    {
        Locator l;
        Greeter::made = 0;
        l.registerLazySingleton<IGreeter>([] { return std::make_shared<Greeter>(); });
        QCOMPARE(Greeter::made, 0);
        QVERIFY(!l.isCreated<IGreeter>());
        IGreeter &a = l.get<IGreeter>();
        IGreeter &b = l.get<IGreeter>();
        QCOMPARE(&a, &b);
        QCOMPARE(Greeter::made, 1);
        QCOMPARE(a.greet(), QStringLiteral("hello"));

        l.registerInstance<IGreeter>(std::make_shared<OtherGreeter>());
        QCOMPARE(l.get<IGreeter>().greet(), QStringLiteral("other"));

        l.unregister<IGreeter>();
        QVERIFY_THROWS_EXCEPTION(std::logic_error, l.get<IGreeter>());
    }

    void observableSignalsOnlyRealChanges()
    {
        Observable<int> count(1);
        QSignalSpy spy(&count, &ObservableBase::changed);
        count = 1;
        QCOMPARE(spy.count(), 0);
        count = 2;
        QCOMPARE(spy.count(), 1);
        QCOMPARE(count.value(), 2);

        Observable<QStringList> list;
        QSignalSpy listSpy(&list, &ObservableBase::changed);
        list.update([](QStringList &l) { l << QStringLiteral("a"); });
        list.raw() << QStringLiteral("b");
        list.refresh();
        QCOMPARE(listSpy.count(), 2);
        QCOMPARE(list().size(), 2);
    }

    void localStorePersistsAtomically()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("nested/binData"));
        {
            LocalStore s(QStringLiteral("appSetting"), folder);
            QCOMPARE(s.open(), LocalStore::Opened::Read);
            QVERIFY(!s.contains(QStringLiteral("menuLang")));
            QVERIFY(s.write(QStringLiteral("menuLang"), Json("en")));
            QVERIFY(s.write(QStringLiteral("menuGridCount"), Json(5)));
            QVERIFY(s.write(QStringLiteral("isPrintOnLocal"), Json(true)));
        }
        LocalStore again(QStringLiteral("appSetting"), folder);
        QCOMPARE(again.open(), LocalStore::Opened::Read);
        QCOMPARE(again.readString(QStringLiteral("menuLang")), std::optional<QString>(QStringLiteral("en")));
        QVERIFY(!again.readString(QStringLiteral("menuGridCount"))); // not a text
        QCOMPARE(again.read(QStringLiteral("menuGridCount"))->get<int>(), 5);
        QVERIFY(again.remove(QStringLiteral("menuLang")));
        QVERIFY(!again.contains(QStringLiteral("menuLang")));
        // Only the store file itself is in the folder: no temporary left behind.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({ "appSetting.json" }));
    }

    // An entry given as its text reads as the value it stands for, before and after the store is read again, and
    // the file stays the dump of the whole store whichever way its entries were written.
    void localStoreTakesAnEntryAsItsText()
    {
        QTemporaryDir dir;
        LocalStore s(QStringLiteral("unsettledPosts"), dir.path());
        QCOMPARE(s.open(), LocalStore::Opened::Read);
        QVERIFY(s.write(QStringLiteral("a"), Json(1)));
        QVERIFY(s.writeText(QStringLiteral("b"), "{\"x\":\"\\\"\",\"y\":[1,null]}"));
        QVERIFY(s.writeText(QStringLiteral("c"), "true"));
        QVERIFY(s.write(QStringLiteral("c"), Json("now a tree")));
        QVERIFY(s.writeText(QStringLiteral("a"), "2"));
        const Json b = json::parse(std::string_view("{\"x\":\"\\\"\",\"y\":[1,null]}"));
        QVERIFY(s.read(QStringLiteral("b")) == b);
        QCOMPARE(s.keys(), QStringList({ "a", "b", "c" }));
        QFile f(s.filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QCOMPARE(bytes, json::dumpUtf8(json::parse(bytes)));

        LocalStore again(QStringLiteral("unsettledPosts"), dir.path());
        QCOMPARE(again.open(), LocalStore::Opened::Read);
        QVERIFY(again.read(QStringLiteral("a")) == Json(2));
        QVERIFY(again.read(QStringLiteral("b")) == b);
        QVERIFY(again.read(QStringLiteral("c")) == Json("now a tree"));
        QVERIFY(s.remove(QStringLiteral("b")));
        QVERIFY(!s.read(QStringLiteral("b")));
        QCOMPARE(s.keys(), QStringList({ "a", "c" }));
    }

    void localStoreSurvivesAnUnreadableFile_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("cut short") << QByteArray("{\"_machine\": \"abc");
        QTest::newRow("nested 10,000 deep")
            << QByteArray("{\"_machine\":\"abc\",\"x\":" + QByteArray(10000, '[') + QByteArray(10000, ']') + "}");
    }
    void localStoreSurvivesAnUnreadableFile()
    {
        QFETCH(QByteArray, text);
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("appConfig.json")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        LocalStore s(QStringLiteral("appConfig"), dir.path());
        QCOMPARE(s.open(), LocalStore::Opened::SetAside);
        QVERIFY(!s.contains(QStringLiteral("_machine")));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("appConfig.json.bad"))));
        QVERIFY(s.write(QStringLiteral("currentLanguage"), Json("kh")));
    }

    // No folder to keep the store in, or a store file that cannot be opened: nothing to read, nothing renamed.
    void localStoreThatCannotBeOpened()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        LocalStore underAFile(QStringLiteral("appConfig"), blocker.fileName() + QStringLiteral("/binData"));
        QCOMPARE(underAFile.open(), LocalStore::Opened::Unreadable);

        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("appSetting.json")));
        LocalStore aFolder(QStringLiteral("appSetting"), dir.path());
        QCOMPARE(aFolder.open(), LocalStore::Opened::Unreadable);
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("appSetting.json"))).isDir());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("appSetting.json.bad"))));
    }

    // A store file that is there but cannot be opened (a socket stands in for a file this process may not
    // read) is never written over: whatever the station had stays for someone to recover, and every write
    // says that it did not persist.
    void anUnreadableStoreNeverWritesOverItsFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("appConfig.json"));
        QLocalServer blocker;
        QVERIFY(blocker.listen(path));
        LocalStore s(QStringLiteral("appConfig"), dir.path());
        QCOMPARE(s.open(), LocalStore::Opened::Unreadable);
        QVERIFY(!s.write(QStringLiteral("currentLanguage"), Json("kh")));
        QVERIFY(!s.remove(QStringLiteral("_machine")));
        QCOMPARE(s.readString(QStringLiteral("currentLanguage")), std::optional<QString>(QStringLiteral("kh")));
        const QFileInfo info(path);
        QVERIFY(info.exists() && !info.isFile());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    // A store damaged again keeps the earlier damaged copy: each is set aside under a name of its own.
    void eachDamagedFileIsKeptApart()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("appSetting.json"));
        const QList<QByteArray> damaged { "first {", "second [" };
        for (const QByteArray &text : damaged) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
            f.close();
            LocalStore s(QStringLiteral("appSetting"), dir.path());
            QCOMPARE(s.open(), LocalStore::Opened::SetAside);
            QVERIFY(s.write(QStringLiteral("menuLang"), Json("en")));
        }
        const QStringList names { QStringLiteral("appSetting.json.bad"), QStringLiteral("appSetting.json.bad.1") };
        for (int i = 0; i < names.size(); ++i) {
            QFile kept(dir.filePath(names[i]));
            QVERIFY2(kept.open(QIODevice::ReadOnly), qPrintable(names[i]));
            QCOMPARE(kept.readAll(), damaged[i]);
        }
        LocalStore again(QStringLiteral("appSetting"), dir.path());
        QCOMPARE(again.open(), LocalStore::Opened::Read);
    }

    // Every name a damaged copy could take is in use, so the file cannot be set aside: it stays as it is.
    void aDamagedFileThatCannotBeSetAsideIsNeverWrittenOver()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("appSetting.json"));
        for (int n = 0; n < 1000; ++n) {
            QFile taken(path + QStringLiteral(".bad") + (n == 0 ? QString() : QStringLiteral(".%1").arg(n)));
            QVERIFY(taken.open(QIODevice::WriteOnly));
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("damaged {");
        f.close();

        LocalStore s(QStringLiteral("appSetting"), dir.path());
        QCOMPARE(s.open(), LocalStore::Opened::Unreadable);
        QVERIFY(!s.write(QStringLiteral("menuLang"), Json("en")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("damaged {"));
    }

    void namedStoresOpenTogether()
    {
        QTemporaryDir dir;
        LocalStore::openAll(dir.path());
        QVERIFY(LocalStore::isOpen(QStringLiteral("appConfig")));
        QVERIFY(LocalStore::get(QStringLiteral("appSetting")).write(QStringLiteral("k"), Json(1)));
        LocalStore::closeAll();
        QVERIFY_THROWS_EXCEPTION(std::logic_error, LocalStore::get(QStringLiteral("appConfig")));
    }

    void fakeUiQueuesSnackbarsAndAwaitsDialogs()
    {
        ScopedFakeUi scoped;
        FakeUi &ui = scoped.ui;
        QVERIFY(!ui.hasQueuedSnackbars());
        ui.showSnackbar(SnackbarKind::Warning, QStringLiteral("t"), QStringLiteral("m"));
        ui.showSnackbar(SnackbarKind::Error, QStringLiteral("t2"), QStringLiteral("m2"));
        QVERIFY(ui.isSnackbarShowing());
        ui.closeCurrentSnackbar();
        QVERIFY(ui.isSnackbarShowing()); // the waiting one took its place
        ui.closeCurrentSnackbar();
        QVERIFY(!ui.hasQueuedSnackbars());

        std::optional<QVariant> result;
        ui_port::get().showDialog(QStringLiteral("pick"), { { QStringLiteral("a"), 1 } }).then([&](QVariant v) {
            result = v;
        });
        QVERIFY(ui.isDialogOpen());
        QVERIFY(!result);
        ui.closeDialog(QStringLiteral("chosen"));
        QVERIFY(waitUntil([&] { return result.has_value(); }, 1000));
        QCOMPARE(result->toString(), QStringLiteral("chosen"));
        QCOMPARE(ui.lastOpened(QStringLiteral("pick"))->args.value(QStringLiteral("a")).toInt(), 1);

        ui.answer(QStringLiteral("auto"), [](const QVariantMap &) { return QVariant(42); });
        std::optional<QVariant> scripted;
        ui.showBottomSheet(QStringLiteral("auto"), {}).then([&](QVariant v) { scripted = v; });
        QVERIFY(waitUntil([&] { return scripted.has_value(); }, 1000));
        QCOMPARE(scripted->toInt(), 42);

        bool confirmed = false;
        ui.confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        ConfirmRequest request;
        request.title = QStringLiteral("t");
        request.onConfirm = [&] { confirmed = true; };
        ui.showConfirm(request);
        QVERIFY(confirmed);
    }

    void pendingValueKeepsTheFirstResolution()
    {
        auto *p = new PendingValue;
        p->resolve(1);
        p->resolve(2);
        QCOMPARE(p->value().toInt(), 1);
        std::optional<QVariant> got;
        PendingValue::wait(p).then([&](QVariant v) { got = v; });
        QVERIFY(waitUntil([&] { return got.has_value(); }, 1000));
        QCOMPARE(got->toInt(), 1);
        delete p;
    }

    // Owners resolve and then delete the pending value later; a flush of deferred deletes between the two
    // (a widget closing, a nested loop) must not strand the waiter.
    void aWaiterHearsAValueDeletedRightAfterResolving()
    {
        auto *p = new PendingValue;
        std::optional<QVariant> got;
        PendingValue::wait(p).then([&](QVariant v) { got = v; });
        p->resolve(7);
        p->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(waitUntil([&] { return got.has_value(); }, 1000));
        QCOMPARE(got->toInt(), 7);
    }

    // A pending value can go before it resolves: deleted at once, deleted later, or with the object that
    // owns it (a dialog closed another way, a screen popped, the Ui port torn down). The waiter and every
    // coroutine awaiting it must still end, reading the empty value a dialog closed without an answer gives,
    // and free their frames.
    void aWaitEndsAsNoWhenThePendingValueGoesUnresolved_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("deleted") << QStringLiteral("delete");
        QTest::newRow("deleteLater") << QStringLiteral("deleteLater");
        QTest::newRow("with its owner") << QStringLiteral("owner");
    }
    void aWaitEndsAsNoWhenThePendingValueGoesUnresolved()
    {
        QFETCH(QString, how);
        auto *owner = new QObject;
        QPointer<PendingValue> p = new PendingValue(owner);
        // Stands for a chain like a confirmation awaited inside an action handler: the frame keeps what it
        // captured until the chain ends.
        const auto held = std::make_shared<int>(0);
        const auto chain = [](QPointer<PendingValue> pending, std::shared_ptr<int> keep) -> QCoro::Task<bool> {
            Q_UNUSED(keep);
            const QVariant answer = co_await PendingValue::wait(pending);
            co_return answer.toBool();
        };
        std::optional<bool> said;
        std::optional<QVariant> raw;
        chain(p, held).then([&](bool yes) { said = yes; });
        PendingValue::wait(p).then([&](QVariant v) { raw = v; });
        QCOMPARE(held.use_count(), 2);

        if (how == QStringLiteral("delete"))
            delete p.data();
        else if (how == QStringLiteral("deleteLater"))
            p->deleteLater();
        if (how == QStringLiteral("owner"))
            delete owner;
        else
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(p.isNull());

        QVERIFY(waitUntil([&] { return said.has_value() && raw.has_value(); }, 1000));
        QCOMPARE(*said, false);
        QVERIFY(!raw->isValid());
        QCOMPARE(held.use_count(), 1); // the chain's frame is gone
        if (how != QStringLiteral("owner"))
            delete owner;
    }

    // The fake Ui owns what its open dialogs, sheets and routes wait on: tearing it down ends those waits.
    void theFakeUiEndsItsOpenWaitsWhenItGoes()
    {
        std::optional<QVariant> dialog;
        std::optional<QVariant> route;
        {
            FakeUi ui;
            ui.showDialog(QStringLiteral("d"), {}).then([&](QVariant v) { dialog = v; });
            ui.navigate(QStringLiteral("r"), {}).then([&](QVariant v) { route = v; });
            QVERIFY(ui.isDialogOpen());
        }
        QVERIFY(waitUntil([&] { return dialog.has_value() && route.has_value(); }, 1000));
        QVERIFY(!dialog->isValid());
        QVERIFY(!route->isValid());
    }
};

ORLIX_REGISTER_TEST(TstHouseMechanisms)
#include "tst_house_mechanisms.moc"
