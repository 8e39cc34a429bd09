#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/models/sale_models/group_sale_model.h"
#include "core/models/sale_models/sale_model.h"
#include "core/services/print_service/print_request.h"
#include "core/writes/bill_road.h"
#include "core/writes/bill_write.h"
#include "core/writes/sale_save_freshness.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QString>
#include <map>
#include <optional>
#include <vector>

class ISaleService;
class SaleController;

// The split of the bill on the sale screen, together with the other open bills of its table, into as
// many bills as the guests want. Every bill is a working copy: nothing reaches the server and the live
// bill is untouched until the save posts the changed bills.
//
// Concerns by file: sale_split_bill_controller.cpp (start, taps, bills, totals), sale_split_bill_moves.cpp
// (moving lines and taking in the selected quantities), sale_split_bill_save.cpp (line ids and the posts),
// sale_split_bill_freshness.cpp (the reads before the posts), sale_split_bill_unsettled.cpp (the posts),
// sale_split_bill_stop.cpp (a split stopped part-way: its road put back).
//
// Bills are named by their generateId; positions of bills count every bill of `bills` unless a comment
// says they count the shown columns only (what the screen reports).
class SaleSplitBillController : public Controller
{
    Q_OBJECT
public:
    SaleSplitBillController();

    QPointer<SaleController> saleController;
    ISaleService &saleService;
    Observable<bool> isLoading { true };
    Observable<bool> isSaving { false };
    Observable<std::vector<GroupSaleModel>> bills;
    std::vector<GroupSaleModel> removedBills; // taken off the split, oldest first
    bool isSaveTried = false; // a save has run: the columns show which bills were saved

    void onInit() override;
    QCoro::Task<void> onInitState();
    // The table's other open unprinted bills; empty (with the error shown) when the read fails.
    QCoro::Task<std::vector<SaleModel>> getSaleData();

    // --- lines (sale_split_bill_moves.cpp)
    // A drop of a line; the bill positions count the shown columns.
    void onSaleProductItemMoved(int oldItemIndex, int oldListIndex, int newItemIndex, int newListIndex,
        bool isWholeLine = false, bool isFromSelection = false);
    // The same move with positions over every bill.
    void moveSaleProduct(int oldItemIndex, int oldListIndex, int newItemIndex, int newListIndex,
        bool isWholeLine = false, bool isFromSelection = false);
    // Takes every selected quantity of every bill into this bill.
    void _movedItemSelected(const QString &billId);
    // A full copy of the line through its JSON form, with this quantity and the line's origin key.
    static SaleProductModel _getMovedSaleProduct(const SaleProductModel &line, double quantity);
    // A move that would leave a saved bill holding a payment without lines (or with voided ones only) is refused, and
    // the cashier told: the split deletes an emptied bill, and its payment would be on no bill.
    bool refusesEmptyingPaidBill(int itemIndex, int billIndex, bool isWholeLine);
    static void refuseEmptying(const SaleModel &bill);

    // --- taps, bills and columns (sale_split_bill_controller.cpp)
    void _onItemPressed(const QString &billId, int itemIndex);
    void onDownloadItemPressed(const QString &billId);
    // Moves the bill's lines whole to the end of the target (the current bill when none is given) and takes
    // the bill off the split.
    void onRemoveBillPressed(const QString &billId, std::optional<QString> targetBillId = std::nullopt);
    QCoro::Task<void> onNewBillPressed();
    // A column dragged to another place; both positions count the shown columns, hidden bills keep theirs.
    void onSaleDragMoved(int from, int to);
    void onSaleSplitBillSaleListPressed();
    // The drawer: a tile shows or hides its bill; "hide_all" hides every bill.
    void onBillVisibleToggled(const QString &billId);
    void onHideAllPressed();
    void _onCanDownloadItemLoad();
    QString getTotalAmount() const;
    QString getTotalBills() const;
    bool isShowButtonShow() const;
    // The bill that was open on the sale screen.
    bool isCurrentBill(const GroupSaleModel &bill) const;
    int billIndex(const QString &billId) const;
    // Shown column -> position over every bill; -1 when there is no such column.
    int billIndexOfColumn(int column) const;

    // --- the save (sale_split_bill_save.cpp)
    QCoro::Task<void> onSavePressed();
    QCoro::Task<void> _onSave();
    // What a column says about its bill once a save has run.
    enum class SaveMark { None, Saved, NotSaved };
    SaveMark saveMark(const GroupSaleModel &bill) const;
    // Some bill went to the server and something is still to be sent: lines moved out of a saved bill
    // stand on no bill until the rest is saved.
    bool isPartlySaved() const;
    // The close icon and "cancel": the split is dropped, unless it is half saved, then the user chooses
    // between saving the rest and staying. Ignored while the posts run.
    void onClosePressed();
    // Which bill each line is saved with, and the line ids the server keeps or creates.
    static void numberSaleProducts(std::vector<GroupSaleModel> &bills);

private:
    QCoro::Task<void> start();
    // The quantity dialog for a line of more than one unit dropped without a selection.
    void askMovedQuantity(int oldItemIndex, int oldListIndex, int newItemIndex, int newListIndex);
    QString currentSaleId() const;
    // Steps of the save that settle the bills before posting.
    void settleEmptyBills();
    // Reads every saved bill about to be posted, and the working period, before the first post
    // (sale_split_bill_freshness.cpp); false when nothing may be posted: the page has said why and read the
    // bills again, or left.
    QCoro::Task<bool> readTargetsBeforeSave();
    // The page starts again from the bills as the server holds them, saying `told`; `current` is what became of
    // the bill on the sale screen when it must be read again (closed: both pages leave it).
    QCoro::Task<void> readAgain(std::optional<SaleFreshness> current, QString told);
    // How the posts of one press ended: a post refused or not known stopped them, or a bill changed elsewhere
    // (or its reads) did.
    struct PostsEnd
    {
        bool failed = false;
        bool unknown = false; // a post not known: the road waits, kept, for the next press
        bool cut = false; // the pages were closed under the posts
        std::optional<SaleFreshness> stoppedAt;
        QString stoppedBill; // its sale number
        bool stoppedIsCurrent = false;
    };
    // The posts of one press, as one road of several posts (bill_road.h): every bill it posts is kept as read
    // before the first post.
    QCoro::Task<PostsEnd> postUpdatedBills(bill_road::Road road);
    // Posts one bill of the split through the one order of steps (bill_write.h), with the reads the sale screen's
    // save makes (the voucher, the parked lines): read just before its own post. One found earlier as the page
    // would post it now is taken without a second post; one found with other content takes the server's identity
    // and is saved over (sale_split_bill_unsettled.cpp).
    QCoro::Task<bill_write::Outcome> postSplitBill(QString generateId, SaleModel bill, bill_road::Road road);
    // A split stopped halfway (sale_split_bill_stop.cpp): every bill the road posted is put back as read, the page
    // read again, the cashier told which bills were put back and what, if anything, is on no bill.
    QCoro::Task<void> stopSplit(bill_road::Road road, PostsEnd end);
    // Settles every kept post of the split's bills (an emptied or removed bill's too, and those an earlier split
    // left) before anything is read or posted; false when one still cannot be asked about. A bill found with other
    // content than the page would post now takes the server's identity, so it is saved over, never made twice. A
    // post of this page's own road found saved counts as done on it.
    QCoro::Task<bool> settleKeptPosts(bill_road::Road road);
    // What names a bill's post among the unsettled ones, and the body the page would post for it now.
    QString postKey(const GroupSaleModel &bill) const;
    QString postBody(SaleModel bill) const;
    GroupSaleModel *groupById(const QString &generateId);
    // The saved bills of the split and those taken off it: none of them is a new bill found on the table.
    std::vector<QString> splitBillIds() const;
    std::map<QString, SaleModel> m_foundPosts;
    // This press: the saved bills as the server held them before it (by generateId).
    std::map<QString, SaleModel> m_beforePress;
    // The road of the last press while one of its posts is not known (bill_road.h); the next press takes it up.
    QString m_roadId;
    // The ids of the lines the split's bills held as read: a parked line one of them redeemed is no new redeem.
    QStringList heldLines() const;

    // The kitchen tickets of the bills saved so far; the success waits for them.
    std::vector<QCoro::Task<PrintOutcome>> m_kitchenPrints;
};
