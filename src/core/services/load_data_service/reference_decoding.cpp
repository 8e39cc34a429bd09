/*
 * Decodes menu and product replies and joins them into the lists of one menu load. A bad reply
 * comes back from menus and productMenus as an outcome, not as an exception. offThread,
 * releaseLater and a LargeLoadHold let go on the application's thread share a pool of one thread,
 * so decoding, freeing and heap trimming queued there run one after another.
 */
#include "core/services/load_data_service/reference_decoding.h"

#include "core/app/heap_thresholds.h"

#include "core/models/json_depth.h"
#include "core/models/product_models/product_fast_reader.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <map>

namespace reference_decoding {

namespace {

QThreadPool &worker()
{
    // Allocated once and not deleted, so no pool destructor waits for a running job at exit.
    static QThreadPool *pool = []() {
        auto *p = new QThreadPool();
        p->setMaxThreadCount(1);
        return p;
    }();
    return *pool;
}

template <class T, class Read> Decoded<T> fast(const QByteArray &body, Read read)
{
    Decoded<T> out;
    try {
        // When read throws, this assignment does not happen and the list stays empty.
        out.list = read(body);
        out.outcome = Outcome::Ok;
    } catch (const json::MalformedJson &) {
        out.outcome = Outcome::Unreadable;
    } catch (const std::exception &) {
        out.outcome = Outcome::BadRecords;
    }
    return out;
}

} // namespace

Json parseChecked(const QByteArray &text)
{
    // Checked on the raw text, so a reply nested too deeply is turned away before a tree is built
    // from it.
    json::requireDepth(std::string_view(text.constData(), size_t(text.size())));
    return json::parse(text);
}

Decoded<MenuModel> menus(const QByteArray &body)
{
    return fast<MenuModel>(body, product_reader::menusFromReply);
}

Decoded<ProductMenuModel> productMenus(const QByteArray &body)
{
    return fast<ProductMenuModel>(body, product_reader::productMenusFromReply);
}

MenuProductLists menuProductLists(std::vector<MenuModel> menus, std::vector<ProductMenuModel> placements)
{
    MenuProductLists out;
    for (const MenuModel &m : menus) {
        // Copied before the placements are attached below, so the shortcut copies keep
        // product_menus as decoded.
        if (m.is_shortcut_menu == true)
            out.shortcutMenuList.push_back(m);
    }
    out.productList.reserve(placements.size());
    // Holds positions in placements: menu_id values 3, 5, 3 give key 3 the positions 0 and 2, so
    // menu 3 receives those two in reply order. Placements without a menu_id share the empty key.
    std::map<std::optional<int>, std::vector<std::size_t>> byMenu;
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const ProductMenuModel &pm = placements[i];
        if (pm.product)
            out.productList.push_back(pm.product);
        byMenu[pm.menu_id].push_back(i);
    }
    for (MenuModel &menu : menus) {
        std::vector<ProductMenuModel> own;
        const auto it = byMenu.find(menu.id);
        if (it != byMenu.end()) {
            own.reserve(it->second.size());
            for (const std::size_t i : it->second)
                own.push_back(placements[i]);
        }
        menu.product_menus = std::move(own);
    }
    out.menuList = std::move(menus);
    // Moved only now, because the loop above still copies from placements.
    out.productMenuList = std::move(placements);
    return out;
}

QCoro::Task<void> offThread(std::function<void()> work)
{
    co_await QtConcurrent::run(&worker(), std::move(work));
}

void releaseLater(std::function<void()> release)
{
    // Ahead of any decoding already queued: at start-up the next load's reply is often waiting, and the
    // replaced lists should be gone before its lists are built.
    worker().start(std::move(release), 1);
}

LargeLoadHold::LargeLoadHold()
{
    heap_thresholds::beginLargeLoad();
}

LargeLoadHold::~LargeLoadHold()
{
    // Trimming the heaps takes a few milliseconds: done here when let go on the worker, after the release that held
    // it, and never on the screens' thread.
    const QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        worker().start([]() { heap_thresholds::endLargeLoad(); });
    else
        heap_thresholds::endLargeLoad();
}

} // namespace reference_decoding
