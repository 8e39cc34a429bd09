// A save's own bookkeeping on the screens' thread, on a bill of 20, 150 and 300 lines, each against a yardstick
// run beside it in the same loop (so that a loaded machine weighs on both alike): the same bytes written to a file
// in the same folder as the store writes its own, a new file put durably in place of the old one (QSaveFile).
// Each is timed as the screens' thread is held (wall time, *_wall_ms: the goals) and as what it cost the processor
// (thread CPU time, *_ms); the yardstick's cost is mostly the disk's, so the work's own share shows in the CPU
// figures.
//
//   BM_KeepDrop     one post of a saved bill kept in the store of unsettled posts with its copy read before, then
//                   dropped: what a save that was answered costs the store. The yardstick is the store's two files
//                   (after the keep, after the drop). Goal: keep_drop_wall_over_yardstick <= 1.5. The post is made
//                   beforehand, as the bill write makes it; making its copy read before is timed apart (copy_ms).
//   BM_Check        the check of what a kept post changed: its body and its copy read before read back from the kept
//                   post, the server's copy taken from a service that answers at once, and the post's changes
//                   compared with it. The yardstick is the kept entry. Goal: linear in the lines, twice the lines at
//                   most 2.5 times the cost: check_over_half <= 2.5, against the check of half the lines timed beside.
//   BM_MergeIntent  the intent of a merge of two bills: kept with both bills as read, then for each bill its write's
//                   own store work (the intent noted before the post, the kept posts looked for, the bill post kept
//                   and dropped, the intent noted done with the saved copy), and the intent dropped. Nothing is sent
//                   (a read that refuses at once stands for the reads and posts), so the store alone is timed; per
//                   post, and its longest step (longest_step_wall_ms, longest_step_ms in CPU time: the longest the
//                   screens are held at once). The yardstick is every file the store wrote. Goals:
//                   intent_wall_over_yardstick <= 1.5 and longest_step_wall_ms <= 50, the time the screens are held.
//                   intent_over_yardstick is told beside them: the yardstick's processor time is mostly the kernel's
//                   writing to the disk, so that ratio says more of the disk than of the intent.
//                   What the kernel took, which the allocator's thresholds decide: faults_per_merge (pages handed in
//                   afresh, a count a loaded machine does not move) and intent_sys_ms.
//
//   scripts/bench bench_save_path
//
// The merge at 300 lines, the allocator's free top kept up to 8 MiB against 64 MiB, ten runs of each interleaved on
// a machine under a load of 6-7 (medians, ranges): faults_per_merge 2450 (61-4574) against 84 (13-173), intent_ms 47.1
// (37.7-51.7) against 40.6 (37.4-48.9), longest_step_wall_ms 26 (17-101) against 28 (15-60: waits for the disk). With
// 64 MiB, one run of the whole program under a load of 5: intent_wall_over_yardstick 1.38, 1.39 and 1.36 at 20, 150
// and 300 lines, longest_step_wall_ms 8, 10 and 18, faults_per_merge 0, 18 and 154.

#include "core/app/local_store.h"
#include "core/app/locator.h"
#include "core/models/json_record_writer.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/sale_models/sale_product_model.h"
#include "core/services/sale_service/sale_service.h"
#include "core/writes/bill_road.h"
#include "core/writes/bill_write.h"
#include "core/writes/unsettled_posts.h"

#include "thread_cpu_time.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

const QString kStation = QStringLiteral("5a000001-0000-4000-8000-000000000001");

QString idOf(int kind, int n)
{
    return QStringLiteral("%1-0000-4000-8000-%2").arg(kind, 8, 16, QLatin1Char('0')).arg(n, 12, 10, QLatin1Char('0'));
}

DateTime at(int minute, int ms = 0)
{
    return DateTime::local(2024, 6, 1, 10, minute % 60, 0, ms);
}

SaleProductModel lineOf(int bill, int n)
{
    SaleProductModel line;
    line.id = idOf(0x5c000000 + bill, n);
    line.sale_id = idOf(0x5b000000, bill);
    line.generateId = idOf(0x5d000000 + bill, n);
    line.station_id = kStation;
    line.product_id = 100 + n % 40;
    line.product_code = QStringLiteral("P%1").arg(100 + n % 40);
    line.product_name_en = QStringLiteral("Product %1").arg(n);
    line.product_name_kh = QStringLiteral("ផលិតផល %1").arg(n);
    line.product_category_en = QStringLiteral("Food");
    line.product_category_kh = QStringLiteral("ម្ហូប");
    line.portion_name = QStringLiteral("Normal");
    line.portion_id = 1;
    line.quantity = 1 + n % 4;
    line.price = 2.5 + (n % 7) * 1.25;
    line.tax_1_rate = 0.1;
    line.tax_2_rate = 0.05;
    line.created_by = QStringLiteral("sokha");
    line.created_date = at(n, n % 1000);
    line.note = n % 9 == 0 ? std::optional<QString>(QStringLiteral("no chilli")) : std::nullopt;
    std::vector<SaleProductModifierModel> modifiers(2);
    modifiers[0].modifier_name = QStringLiteral("Extra cheese");
    modifiers[0].product_modifier_id = QStringLiteral("pm-7");
    modifiers[0].modifier_id = QStringLiteral("m-70");
    modifiers[0].price = 0.75;
    modifiers[1].modifier_name = QStringLiteral("No onion");
    modifiers[1].product_modifier_id = QStringLiteral("pm-8");
    modifiers[1].modifier_id = QStringLiteral("m-80");
    modifiers[1].price = 0.25;
    line.sale_product_modifiers = modifiers;
    line.sale_product_modifier_name = QStringLiteral("Extra cheese, No onion");
    SaleProductPrintQueueModel job;
    job.printer_name = QStringLiteral("Kitchen");
    job.quantity = line.quantity;
    line.sale_product_print_queues = std::vector<SaleProductPrintQueueModel> { job };
    return line;
}

// A saved bill of `lines` lines as this station read it just before a post.
SaleModel readBill(int bill, int lines)
{
    SaleModel s;
    s.id = idOf(0x5b000000, bill);
    s.sale_number = QStringLiteral("S-%1").arg(1000 + bill);
    s.station_id = kStation;
    s.sale_type = QStringLiteral("Dine in");
    s.table_id = bill;
    s.table_name = QStringLiteral("T%1").arg(bill);
    s.guest_cover = 2;
    s.status_id = 1;
    s.created_by = QStringLiteral("sokha");
    s.created_date = at(0);
    s.last_modified_date = at(30);
    for (int i = 0; i < lines; ++i)
        s.get_sale_products().push_back(lineOf(bill, i));
    s.sale_payments = std::vector<SalePaymentModel> {};
    return s;
}

// The post made from it: two quantities changed, a line voided, two lines added and a payment.
SaleModel postedBill(const SaleModel &read)
{
    SaleModel p = read;
    auto &lines = p.get_sale_products();
    const int n = int(lines.size());
    lines[std::size_t(n / 3)].quantity = 9;
    lines[std::size_t(2 * n / 3)].quantity = 7;
    lines[std::size_t(n - 1)].is_deleted = true;
    for (int i = 0; i < 2; ++i) {
        SaleProductModel added = lineOf(99, n + i);
        added.id = QStringLiteral("00000000-0000-0000-0000-000000000000");
        added.created_date = at(45, i);
        lines.push_back(added);
    }
    SalePaymentModel cash;
    cash.payment_type_id = 1;
    cash.currency_id = 1;
    cash.payment_amount = 10;
    cash.created_date = at(46);
    p.sale_payments = std::vector<SalePaymentModel> { cash };
    return p;
}

// The server's copy after the post: the new lines and the payment given ids, the bill stamped anew.
SaleModel heldBill(const SaleModel &posted)
{
    SaleModel h = posted;
    int n = 0;
    for (SaleProductModel &line : h.get_sale_products()) {
        if (line.id == QStringLiteral("00000000-0000-0000-0000-000000000000"))
            line.id = idOf(0x5e000000, n++);
    }
    for (SalePaymentModel &p : *h.sale_payments)
        p.id = idOf(0x5f000000, n++);
    h.last_modified_date = at(47);
    return h;
}

QString textOf(const SaleModel &bill)
{
    return QString::fromStdString(json::textOf(bill));
}

// The post of a bill as the bill write keeps it: its body, and the copy read just before it when its write read one.
unsettled::Post billPost(
    const SaleModel &read, const QString &body, const QString &kind = sale_posts::kBill, bool readFirst = true)
{
    unsettled::Post post = unsettled::identified({ kind, sale_posts::billKey(*read.id), body });
    post.context["posted_at"] = "2024-06-01T10:46:00.000+07:00";
    post.label = QStringLiteral("sale");
    post.amount = QStringLiteral("$100.00");
    if (readFirst)
        bill_write::keepReadBefore(post.context, read);
    return post;
}

QByteArray storeBytes(const QTemporaryDir &dir)
{
    QFile f(dir.filePath(QString::fromUtf16(unsettled::kStoreName) + u".json"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The yardstick: `bytes` written to a file as the store writes its own.
void writePlainly(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        qFatal("cannot write %s", qPrintable(path));
}

// A station's store of unsettled posts in a folder of its own, empty.
struct Store
{
    QTemporaryDir dir;
    Store()
    {
        LocalStore::closeAll();
        LocalStore::openAll(dir.path());
    }
    ~Store() { LocalStore::closeAll(); }
    QString yardstickPath() const { return dir.filePath(QStringLiteral("yardstick.json")); }
};

struct Timed
{
    double cpuMs = 0;
    double wallMs = 0;
    long faults = 0;
    double sysMs = 0;
};

template <class F> Timed timed(F &&f)
{
    QElapsedTimer wall;
    wall.start();
    const double t0 = threadCpuMs();
    const ThreadKernelUse k0 = threadKernelUse();
    f();
    const ThreadKernelUse k1 = threadKernelUse();
    return { threadCpuMs() - t0, double(wall.nsecsElapsed()) / 1e6, k1.faults - k0.faults, k1.sysMs - k0.sysMs };
}

void report(benchmark::State &state, const std::string &what, const Timed &work, const Timed &yardstick)
{
    const double n = double(state.iterations());
    state.counters[what + "_ms"] = work.cpuMs / n;
    state.counters[what + "_wall_ms"] = work.wallMs / n;
    state.counters["yardstick_ms"] = yardstick.cpuMs / n;
    state.counters["yardstick_wall_ms"] = yardstick.wallMs / n;
    state.counters[what + "_over_yardstick"] = yardstick.cpuMs > 0 ? work.cpuMs / yardstick.cpuMs : 0;
    state.counters[what + "_wall_over_yardstick"] = yardstick.wallMs > 0 ? work.wallMs / yardstick.wallMs : 0;
}

void add(Timed &sum, const Timed &t)
{
    sum.cpuMs += t.cpuMs;
    sum.wallMs += t.wallMs;
    sum.faults += t.faults;
    sum.sysMs += t.sysMs;
}

void BM_KeepDrop(benchmark::State &state)
{
    Store store;
    const SaleModel read = readBill(1, int(state.range(0)));
    const QString body = textOf(postedBill(read));
    // The files the store writes, once kept and once dropped.
    unsettled::Post probe = billPost(read, body);
    unsettled::keep(probe);
    const QByteArray kept = storeBytes(store.dir);
    unsettled::drop(probe);
    const QByteArray dropped = storeBytes(store.dir);
    if (unsettled::find(probe.kind, probe.key))
        state.SkipWithError("the post was not dropped");

    Timed copying;
    Timed work;
    Timed yardstick;
    for (auto _ : state) {
        unsettled::Post post;
        add(copying, timed([&] { post = billPost(read, body); }));
        add(work, timed([&] {
            unsettled::keep(post);
            unsettled::drop(post);
        }));
        add(yardstick, timed([&] {
            writePlainly(store.yardstickPath(), kept);
            writePlainly(store.yardstickPath(), dropped);
        }));
    }
    report(state, "keep_drop", work, yardstick);
    state.counters["copy_ms"] = copying.cpuMs / double(state.iterations());
    state.counters["entry_kb"] = double(kept.size()) / 1024;
    state.SetLabel("goal: keep_drop_wall_over_yardstick <= 1.5; yardstick: the store's files after the keep and after "
                   "the drop written plainly");
}
BENCHMARK(BM_KeepDrop)->Arg(20)->Arg(150)->Arg(300)->Unit(benchmark::kMillisecond);

// A service that answers the read of a bill at once with the server's copy.
class HeldBill : public SaleService
{
public:
    const SaleModel *held = nullptr;
    QCoro::Task<LoadSaleResult> onLoadSaleResult(std::optional<CashierShiftModel>, bool, QString) override
    {
        co_return LoadSaleResult { *held, true, QString() };
    }
};

struct CheckCase
{
    SaleModel held;
    unsettled::Post post;
    QByteArray entry;

    explicit CheckCase(int lines)
    {
        const SaleModel read = readBill(1, lines);
        const SaleModel posted = postedBill(read);
        held = heldBill(posted);
        post = billPost(read, textOf(posted));
    }
};

bool checkFinds(HeldBill &service, const CheckCase &c)
{
    service.held = &c.held;
    const server_read::Answer<SaleModel> answer = QCoro::waitFor(bill_write::check(c.post));
    return answer.read && answer.found.has_value();
}

void BM_Check(benchmark::State &state)
{
    Store store;
    auto service = std::make_shared<HeldBill>();
    locator().registerInstance<ISaleService>(service);
    const int lines = int(state.range(0));
    CheckCase whole(lines);
    CheckCase half(lines / 2);
    unsettled::keep(whole.post);
    whole.entry = storeBytes(store.dir);
    unsettled::drop(whole.post);
    if (!checkFinds(*service, whole) || !checkFinds(*service, half))
        state.SkipWithError("the check did not find the post");

    Timed work;
    Timed halfWork;
    Timed yardstick;
    for (auto _ : state) {
        add(work, timed([&] { benchmark::DoNotOptimize(checkFinds(*service, whole)); }));
        add(halfWork, timed([&] { benchmark::DoNotOptimize(checkFinds(*service, half)); }));
        add(yardstick, timed([&] { writePlainly(store.yardstickPath(), whole.entry); }));
    }
    report(state, "check", work, yardstick);
    const double n = double(state.iterations());
    state.counters["check_half_ms"] = halfWork.cpuMs / n;
    state.counters["check_over_half"] = halfWork.cpuMs > 0 ? work.cpuMs / halfWork.cpuMs : 0;
    state.SetLabel("goal: check_over_half <= 2.5 (linear in the lines); yardstick: the kept entry written plainly");
    locator().unregister<ISaleService>();
}
BENCHMARK(BM_Check)->Arg(20)->Arg(150)->Arg(300)->Unit(benchmark::kMillisecond);

struct MergeBill
{
    QString name;
    QString kind; // its post's
    bool readFirst; // whether its write reads the bill first (the merged-away bill's does not)
    SaleModel read;
    QString body;
    SaleModel held;
};

void BM_MergeIntent(benchmark::State &state)
{
    Store store;
    const int lines = int(state.range(0));
    std::vector<MergeBill> bills;
    for (const int bill : { 1, 2 }) {
        const bool away = bill == 1;
        MergeBill b { away ? QStringLiteral("away") : QStringLiteral("target"),
            away ? sale_posts::kMergeSource : sale_posts::kBill, !away, readBill(bill, lines), QString(),
            SaleModel {} };
        const SaleModel posted = postedBill(b.read);
        b.body = textOf(posted);
        b.held = heldBill(posted);
        bills.push_back(std::move(b));
    }
    QObject page;

    // The merge's store work, step by step; `step` is handed each step and what it wrote.
    const auto merge = [&](const std::function<void(const std::function<void()> &)> &step) {
        bill_road::Road road;
        step([&] { road = bill_road::Road::begin(bill_road::kMerge, &page); });
        for (const MergeBill &b : bills) {
            step([&] {
                bill_road::Bill bill;
                bill.name = b.name;
                bill.id = *b.read.id;
                bill.number = *b.read.sale_number;
                bill.restore = textOf(b.read);
                road.add(std::move(bill));
            });
        }
        for (const MergeBill &b : bills) {
            // The write's own steps before its post: the intent noted, the kept posts looked for; the read that
            // would come next refuses at once, so nothing is sent.
            step([&] {
                bill_write::Write w = bill_write::Write::of(QStringLiteral("merge"), b.kind,
                    sale_posts::billKey(*b.read.id), QStringLiteral("Sale/Save?is_edit=false"));
                w.reads = bill_write::Reads::none();
                w.reads.more.push_back([]() -> QCoro::Task<SaleFreshness> {
                    co_return SaleFreshness { SaleFreshness::Kind::Changed, QString() };
                });
                const bill_write::Outcome o = QCoro::waitFor(road.write(b.name, std::move(w)));
                if (o.kind != bill_write::Outcome::Kind::Stale)
                    qFatal("the write went on");
            });
            const unsettled::Post post = billPost(b.read, b.body, b.kind, b.readFirst);
            step([&] { unsettled::keep(post); });
            step([&] { unsettled::drop(post); });
            step([&] { road.answered(b.name, b.held); });
        }
        step([&] { road.finish(); });
    };

    // The files the store writes, once.
    std::vector<QByteArray> written;
    merge([&](const std::function<void()> &f) {
        const QByteArray before = storeBytes(store.dir);
        f();
        const QByteArray after = storeBytes(store.dir);
        if (after != before)
            written.push_back(after);
    });
    if (!unsettled::all(sale_posts::kRoad).empty() || !unsettled::all(sale_posts::kBill).empty())
        state.SkipWithError("the store is not empty after the merge");

    Timed work;
    Timed yardstick;
    Timed longest;
    for (auto _ : state) {
        merge([&](const std::function<void()> &f) {
            const Timed t = timed(f);
            longest.cpuMs = std::max(longest.cpuMs, t.cpuMs);
            longest.wallMs = std::max(longest.wallMs, t.wallMs);
            add(work, t);
        });
        add(yardstick, timed([&] {
            for (const QByteArray &bytes : written)
                writePlainly(store.yardstickPath(), bytes);
        }));
    }
    report(state, "intent", work, yardstick);
    const double n = double(state.iterations());
    state.counters["intent_per_post_ms"] = work.cpuMs / n / double(bills.size());
    state.counters["longest_step_ms"] = longest.cpuMs;
    state.counters["longest_step_wall_ms"] = longest.wallMs;
    state.counters["faults_per_merge"] = double(work.faults) / n;
    state.counters["yardstick_faults"] = double(yardstick.faults) / n;
    state.counters["intent_sys_ms"] = work.sysMs / n;
    state.counters["yardstick_sys_ms"] = yardstick.sysMs / n;
    state.counters["files_written"] = double(written.size());
    state.SetLabel("goals: intent_wall_over_yardstick <= 1.5, longest_step_wall_ms <= 50; yardstick: every file the "
                   "store wrote, written plainly");
}
BENCHMARK(BM_MergeIntent)->Arg(20)->Arg(150)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
