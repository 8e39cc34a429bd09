#pragma once

#include <array>
#include <string_view>

// Code points of the bundled icon font (Material Icons) for the menus whose entries carry their icon as a
// number. Each is listed with the font's own name for the glyph, so that a test can check that the font has
// the code point and that it draws that very glyph: a code taken from another icon set may be missing (an
// empty box) or draw something else.
#define ORLIX_ICON_CODES(X)                                                                                            \
    X(accountBalance, "account_balance", 0xe84f)                                                                       \
    X(accountBalanceWallet, "account_balance_wallet", 0xe850)                                                          \
    X(callMerge, "call_merge", 0xe0b3)                                                                                 \
    X(callSplit, "call_split", 0xe0b6)                                                                                 \
    X(cardMembership, "card_membership", 0xe8f7)                                                                       \
    X(close, "close", 0xe5cd)                                                                                          \
    X(deleteBin, "delete", 0xe872)                                                                                     \
    X(edit, "edit", 0xe3c9)                                                                                            \
    X(eventNote, "event_note", 0xe616)                                                                                 \
    X(eventSeat, "event_seat", 0xe903)                                                                                 \
    X(mergeType, "merge_type", 0xe252)                                                                                 \
    X(minimize, "minimize", 0xe931)                                                                                    \
    X(people, "people", 0xe7fb)                                                                                        \
    X(print, "print", 0xe8ad)                                                                                          \
    X(receipt, "receipt", 0xe8b0)                                                                                      \
    X(redeem, "redeem", 0xe8b1)                                                                                        \
    X(refresh, "refresh", 0xe5d5)                                                                                      \
    X(restaurantMenu, "restaurant_menu", 0xe561)                                                                       \
    X(swapHoriz, "swap_horiz", 0xe8d4)                                                                                 \
    X(swapVert, "swap_vert", 0xe8d5)                                                                                   \
    X(sync, "sync", 0xe627)                                                                                            \
    X(translate, "translate", 0xe8e2)                                                                                  \
    X(viewModule, "view_module", 0xe8f0)

namespace icon_code {

#define ORLIX_ICON_CODE_CONSTANT(id, name, code) inline constexpr int id = code;
ORLIX_ICON_CODES(ORLIX_ICON_CODE_CONSTANT)
#undef ORLIX_ICON_CODE_CONSTANT

struct Entry
{
    std::string_view name; // the font's ligature for the glyph
    int code;
};

#define ORLIX_ICON_CODE_ENTRY(id, name, code) Entry { name, code },
inline constexpr std::array all { ORLIX_ICON_CODES(ORLIX_ICON_CODE_ENTRY) };
#undef ORLIX_ICON_CODE_ENTRY

} // namespace icon_code
