/*
 * Holds the English and Khmer wording of messages and short labels, many of them about saves that
 * were refused, partial or of unknown outcome, and turns each list into a lookup table. The two
 * arrays alternate key and text. englishCheckTexts and khmerCheckTexts hand their array to
 * buildTable, which decodes the UTF-8 items and hashes them in pairs, and withCheckTexts lays such
 * a table over a base table of the same language. No state is kept here: the arrays are read and
 * not changed, and each call builds its result anew. Placeholders such as "@file" stay in the
 * tables as written; translate fills them in after the lookup.
 */
#include "core/languages/language.h"

#include <iterator>

// The texts of the terminal's own checks and warnings (bounds, failed reads and saves, files set aside), kept
// apart from the base tables so that a new check adds its English and Khmer text in one place.
namespace {

// Key, text, key, text, ... in key order; the Khmer placeholders match the English ones.
// clang-format off
const char *const kEnglishCheckEntries[] = {
    "Thermal POS Bluetooth", "Thermal POS Bluetooth",
    "cash_in_add_error", "Cash Entry Save Error",
    "cashier_shift_not_closed_count_stored", "The shift was not closed: the server did not keep the close. The counted cash is stored and is not sent again; close the shift again.",
    "cashier_shift_was_closed_not_saved", "Cashier shift was closed on another device. Nothing was saved.",
    "coupon_voucher_was_changed", "This voucher was changed on another station since it was opened. It has been read again with the top-ups typed here; check it and save again.",
    "currency_exchange_rate_is_not_valid", "The exchange rate of this currency is not valid.",
    "customer_was_deleted_on_other_devices", "This customer was deleted on another device. Nothing was saved.",
    "customer_was_modified_on_other_devices", "This customer was changed on another device since it was opened. It has been read again: make the changes again and save.",
    "delete_error", "Delete Error",
    "discount_amount_over_discountable_amount", "Discount amount cannot be more than the amount that can be discounted.",
    "discount_held_to_its_base", "A discount was more than what it applies to: it now takes only that amount.",
    "discount_out_of_bounds_not_applied", "A discount of this bill is out of bounds and was not applied.",
    "discount_value_out_of_range", "Discount cannot be less than 0 or more than 100 %.",
    "kept_bill_new_at_counter", "A new bill at the counter",
    "kept_bill_new_on_table", "A new bill on table @table",
    "kept_bill_not_there", "@bill did not reach the server: key it again.",
    "kept_bill_number", "Bill #@number",
    "kept_bill_saved", "@bill went through: @amount, saved at @time.",
    "kept_bill_still_unknown", "@bill may have gone through, but the server could not be asked. Check it before keying it again.",
    "kept_bills_checked", "Saves left unchecked",
    "kept_post_changed_here_unsaved", "What was typed here since that save is not saved yet: it stays on the form. Save again to keep it.",
    "kept_post_not_there", "An earlier save did not reach the server: @what. Key it again if it is still wanted.",
    "kept_post_saved", "An earlier save went through: @what. It was not sent again.",
    "merge_bills_both_hold_a_coupon", "Both bills hold a coupon. Remove one of them before merging.",
    "number_is_not_valid", "The number is not valid or too large.",
    "parked_item_was_redeemed_elsewhere", "A parked item on this bill was already redeemed on another station. Remove it and save again.",
    "path", "Path",
    "payment_amount_cannot_be_less_than_zero", "The amount cannot be less than zero.",
    "record_was_deleted_on_other_devices", "This was deleted on another device. Nothing was saved.",
    "record_was_modified_on_other_devices", "This was changed on another device since it was read. It has been read again: make the change again and save.",
    "refund_check_another_refund", "another refund of this voucher went out for the same day, shift and drawer meanwhile, so this one cannot be told apart",
    "remaining_amount_cannot_less_than_zero", "Remaining amount cannot be less than zero.",
    "road_finished", "@road went through after all: @bills saved.",
    "road_not_finished", "@road did not finish.",
    "road_not_put_back", "Saved, but not put back, because another device changed them since: @bills.",
    "road_on_no_bill", "On no bill now: @lines.",
    "road_on_two_bills", "On two bills now: @lines.",
    "road_put_back", "Put back as they were: @bills.",
    "road_put_back_later", "Not put back yet, because the server could not be asked: @bills. This is tried again when the table plan or the sale screen opens.",
    "road_still_unknown", "It is not known whether every bill was saved, because the server could not be asked. This is checked again when the table plan or the sale screen opens.",
    "save_check_could_not_read", "The check could not read the server (@reason), so it is not known whether this went through: @what. Nothing was sent again; try again to check.",
    "save_check_reply_unreadable", "an answer that is not the record asked for",
    "save_not_kept_by_server", "The server did not keep the save (@reason), so nothing was saved. It may be pressed again.",
    "save_not_reached_server", "The save did not reach the server, so nothing was saved. It may be pressed again.",
    "save_outcome_found", "The earlier save had gone through. The bill now shows what the server holds; nothing was sent this time.",
    "save_outcome_found_changed_here", "The earlier save had gone through; nothing was sent this time. The bill shows what the server holds, with what was changed here since that save, not yet saved: save again to keep it.",
    "save_outcome_still_unknown", "The server could not be reached to check whether the save went through. Nothing was sent again; try again to check.",
    "save_outcome_unknown", "The save may have gone through. Checking with the server...",
    "save_the_rest", "Save the Rest",
    "split_bill_not_saved", "Not saved",
    "split_bill_saved", "Saved",
    "split_bills_partly_saved", "Some bills of this split were saved and others were not. Items moved out of a saved bill are on no bill until the rest is saved.",
    "split_stopped_read_again", "Bill #@bill was changed on another device while the split was saving. Nothing more was sent, and the bills have been read again.",
    "station_setting_file_cannot_be_read", "The station's setting file @file could not be read. It is left as it is, and settings changed now are not kept.",
    "station_setting_file_kept_as_bad", "The station's setting file could not be read and was kept as @file.",
    "stay", "Stay",
    "table_bills_could_not_be_read", "The open bills of the tables could not be read, so no table can be chosen. Close and try again.",
    "table_was_checked_in_on_other_device", "This table was just checked in on another device.",
    "there_is_no_working_day_open_please_close_working_day_to_continue", "There isn't working day open.",
    "this_order_was_modified_read_again", "This order was modified on other devices and has been read again; changes to saved items and to the bill's header must be made again.",
    "unsettled_entries_set_aside", "Notes of saves still being checked could not be read and were kept in @file: @entries. Those saves may have gone through: look for them on the server before keying them again.",
    "unsettled_post_not_kept", "This station could not keep a note of the save it is checking: do not close or restart it before the check ends.",
    "unsettled_posts_cannot_be_read", "The station's note of saves still being checked (@file) could not be read and is left as it is. Some of those saves may have gone through: look for them on the server before keying them again.",
    "unsettled_posts_set_aside", "The station's note of saves still being checked could not be read whole and was kept as @file. Some of those saves may have gone through: look for them on the server before keying them again.",
    "unsettled_posts_still_kept", "These saves are still kept and are checked before their page posts again: @posts",
    "upload_failed", "Upload Failed",
    "wifi_password_save_error", "WIFI Password Save Error",
    "working_day_was_closed_not_saved", "Working day was closed on another device. Nothing was saved.",
};

// Each key here must also stand in the English list, spelled the same: translate reads just the
// current language's table, so a key that this table lacks is shown as its raw name. A comma left
// out joins two neighbouring literals into one item and shifts the pairs after it: "stay" without
// its comma would become one key made of both strings, with the next key as its text. Placeholder
// names stay in Latin letters as in English, since translate replaces them by exact text; word
// breaking adds its zero-width spaces between two Khmer characters, so "@file" is not split.
const char *const kKhmerCheckEntries[] = {
    "Thermal POS Bluetooth", "ម៉ាស៊ីនបោះពុម្ពកម្ដៅ POS Bluetooth",
    "cash_in_add_error", "កំហុសក្នុងការរក្សាទុកសាច់ប្រាក់",
    "cashier_shift_not_closed_count_stored", "វេនបេឡាករមិនត្រូវបានបិទទេ៖ ម៉ាស៊ីនមេមិនបានរក្សាទុកការបិទនេះទេ។ សាច់ប្រាក់ដែលបានរាប់ត្រូវបានរក្សាទុករួចហើយ ហើយមិនត្រូវបានផ្ញើម្តងទៀតទេ សូមបិទវេនម្តងទៀត។",
    "cashier_shift_was_closed_not_saved", "វេនបេឡាករត្រូវបានបិទនៅលើឧបករណ៍ផ្សេង។ គ្មានអ្វីត្រូវបានរក្សាទុកទេ។",
    "coupon_voucher_was_changed", "ប័ណ្ណនេះត្រូវបានផ្លាស់ប្តូរនៅលើស្ថានីយផ្សេង តាំងពីពេលដែលវាត្រូវបានបើក។ វាត្រូវបានអានឡើងវិញ ជាមួយការបញ្ចូលទឹកប្រាក់ដែលបានវាយនៅទីនេះ សូមពិនិត្យ ហើយរក្សាទុកម្តងទៀត។",
    "currency_exchange_rate_is_not_valid", "អត្រាប្តូរប្រាក់នៃរូបិយប័ណ្ណនេះមិនត្រឹមត្រូវទេ។",
    "customer_was_deleted_on_other_devices", "អតិថិជននេះត្រូវបានលុបនៅលើឧបករណ៍ផ្សេង។ គ្មានអ្វីត្រូវបានរក្សាទុកទេ។",
    "customer_was_modified_on_other_devices", "អតិថិជននេះត្រូវបានផ្លាស់ប្តូរនៅលើឧបករណ៍ផ្សេង តាំងពីពេលដែលវាត្រូវបានបើក។ វាត្រូវបានអានឡើងវិញ៖ សូមធ្វើការផ្លាស់ប្តូរម្តងទៀត ហើយរក្សាទុក។",
    "delete_error", "កំហុសក្នុងការលុប",
    "discount_amount_over_discountable_amount", "ចំនួនបញ្ចុះតម្លៃមិនអាចលើសពីចំនួនដែលអាចបញ្ចុះតម្លៃបានទេ។",
    "discount_held_to_its_base", "ការបញ្ចុះតម្លៃមួយលើសពីចំនួនដែលវាអនុវត្តលើ៖ ឥឡូវនេះវាយកតែចំនួននោះប៉ុណ្ណោះ។",
    "discount_out_of_bounds_not_applied", "ការបញ្ចុះតម្លៃនៃវិក្កយបត្រនេះហួសព្រំដែន ហើយមិនត្រូវបានអនុវត្តទេ។",
    "discount_value_out_of_range", "ការបញ្ចុះតម្លៃមិនអាចតិចជាង 0 ឬលើសពី 100 % បានទេ។",
    "kept_bill_new_at_counter", "វិក្កយបត្រថ្មីនៅបញ្ជរ",
    "kept_bill_new_on_table", "វិក្កយបត្រថ្មីនៅលើតុ @table",
    "kept_bill_not_there", "@bill មិនបានទៅដល់ម៉ាស៊ីនមេទេ៖ សូមវាយបញ្ចូលវាម្តងទៀត។",
    "kept_bill_number", "វិក្កយបត្រ #@number",
    "kept_bill_saved", "@bill បានរក្សាទុករួចហើយ៖ @amount នៅ @time។",
    "kept_bill_still_unknown", "@bill ប្រហែលជាបានរក្សាទុករួចហើយ ប៉ុន្តែមិនអាចសួរម៉ាស៊ីនមេបានទេ។ សូមពិនិត្យវាមុនពេលវាយបញ្ចូលម្តងទៀត។",
    "kept_bills_checked", "ការរក្សាទុកដែលមិនទាន់បានពិនិត្យ",
    "kept_post_changed_here_unsaved", "អ្វីដែលបានវាយបញ្ចូលនៅទីនេះ ក្រោយការរក្សាទុកនោះ មិនទាន់បានរក្សាទុកទេ៖ វានៅលើទម្រង់ដដែល។ សូមរក្សាទុកម្តងទៀត ដើម្បីរក្សាវាទុក។",
    "kept_post_not_there", "ការរក្សាទុកមុននេះមិនបានទៅដល់ម៉ាស៊ីនមេទេ៖ @what។ សូមវាយបញ្ចូលវាម្តងទៀត ប្រសិនបើនៅត្រូវការ។",
    "kept_post_saved", "ការរក្សាទុកមុននេះបានសម្រេចរួចហើយ៖ @what។ វាមិនត្រូវបានផ្ញើម្តងទៀតទេ។",
    "merge_bills_both_hold_a_coupon", "វិក្កយបត្រទាំងពីរមានប័ណ្ណ។ សូមដកប័ណ្ណមួយចេញ មុនពេលបញ្ចូលវិក្កយបត្រ។",
    "number_is_not_valid", "លេខនេះមិនត្រឹមត្រូវ ឬធំពេក។",
    "parked_item_was_redeemed_elsewhere", "ទំនិញដែលបានផ្ញើទុកនៅលើវិក្កយបត្រនេះ ត្រូវបានដកយកនៅលើស្ថានីយផ្សេងរួចហើយ។ សូមដកវាចេញ ហើយរក្សាទុកម្តងទៀត។",
    "path", "ទីតាំងឯកសារ",
    "payment_amount_cannot_be_less_than_zero", "ចំនួនទឹកប្រាក់មិនអាចតិចជាងសូន្យបានទេ។",
    "record_was_deleted_on_other_devices", "កំណត់ត្រានេះត្រូវបានលុបនៅលើឧបករណ៍ផ្សេង។ គ្មានអ្វីត្រូវបានរក្សាទុកទេ។",
    "record_was_modified_on_other_devices", "កំណត់ត្រានេះត្រូវបានផ្លាស់ប្តូរនៅលើឧបករណ៍ផ្សេង តាំងពីពេលដែលវាត្រូវបានអាន។ វាត្រូវបានអានឡើងវិញ៖ សូមធ្វើការផ្លាស់ប្តូរម្តងទៀត ហើយរក្សាទុក។",
    "refund_check_another_refund", "ការសងប្រាក់មួយទៀតនៃប័ណ្ណនេះ ត្រូវបានធ្វើឡើងសម្រាប់ថ្ងៃ វេន និងថតប្រាក់ដដែល ក្នុងពេលជាមួយគ្នា ដូច្នេះមិនអាចបែងចែកការសងប្រាក់នេះបានទេ",
    "remaining_amount_cannot_less_than_zero", "ចំនួនទឹកប្រាក់នៅសល់មិនអាចតិចជាងសូន្យបានទេ។",
    "road_finished", "@road បានសម្រេចរួចហើយ៖ បានរក្សាទុក @bills។",
    "road_not_finished", "@road មិនបានបញ្ចប់ទេ។",
    "road_not_put_back", "បានរក្សាទុក ប៉ុន្តែមិនបានដាក់ត្រឡប់វិញទេ ព្រោះឧបករណ៍ផ្សេងបានកែប្រែវារួចហើយ៖ @bills។",
    "road_on_no_bill", "ឥឡូវមិនស្ថិតនៅលើវិក្កយបត្រណាមួយទេ៖ @lines។",
    "road_on_two_bills", "ឥឡូវស្ថិតនៅលើវិក្កយបត្រពីរ៖ @lines។",
    "road_put_back", "បានដាក់ត្រឡប់វិញដូចដើម៖ @bills។",
    "road_put_back_later", "មិនទាន់បានដាក់ត្រឡប់វិញទេ ព្រោះមិនអាចសួរម៉ាស៊ីនមេបាន៖ @bills។ នឹងព្យាយាមម្តងទៀត នៅពេលបើកប្លង់តុ ឬអេក្រង់លក់។",
    "road_still_unknown", "មិនដឹងថាវិក្កយបត្រទាំងអស់ត្រូវបានរក្សាទុកឬអត់ទេ ព្រោះមិនអាចសួរម៉ាស៊ីនមេបាន។ នឹងពិនិត្យម្តងទៀត នៅពេលបើកប្លង់តុ ឬអេក្រង់លក់។",
    "save_check_could_not_read", "ការពិនិត្យមិនអាចអានម៉ាស៊ីនមេបានទេ (@reason) ដូច្នេះមិនដឹងថាការនេះបានសម្រេចឬអត់ទេ៖ @what។ គ្មានអ្វីត្រូវបានផ្ញើម្តងទៀតទេ សូមព្យាយាមពិនិត្យម្តងទៀត។",
    "save_check_reply_unreadable", "ចម្លើយដែលមិនមែនជាកំណត់ត្រាដែលបានស្នើសុំ",
    "save_not_kept_by_server", "ម៉ាស៊ីនមេមិនបានរក្សាទុកការរក្សាទុកនេះទេ (@reason) ដូច្នេះគ្មានអ្វីត្រូវបានរក្សាទុកទេ។ អាចចុចម្តងទៀតបាន។",
    "save_not_reached_server", "ការរក្សាទុកមិនបានទៅដល់ម៉ាស៊ីនមេទេ ដូច្នេះគ្មានអ្វីត្រូវបានរក្សាទុកទេ។ អាចចុចម្តងទៀតបាន។",
    "save_outcome_found", "ការរក្សាទុកមុននេះបានសម្រេចរួចហើយ។ វិក្កយបត្រឥឡូវបង្ហាញអ្វីដែលម៉ាស៊ីនមេបានរក្សាទុក គ្មានអ្វីត្រូវបានផ្ញើលើកនេះទេ។",
    "save_outcome_found_changed_here", "ការរក្សាទុកមុននេះបានសម្រេចរួចហើយ គ្មានអ្វីត្រូវបានផ្ញើលើកនេះទេ។ វិក្កយបត្របង្ហាញអ្វីដែលម៉ាស៊ីនមេបានរក្សាទុក រួមជាមួយអ្វីដែលបានកែប្រែនៅទីនេះក្រោយការរក្សាទុកនោះ ដែលមិនទាន់រក្សាទុកទេ៖ សូមរក្សាទុកម្តងទៀត ដើម្បីរក្សាវាទុក។",
    "save_outcome_still_unknown", "មិនអាចភ្ជាប់ទៅម៉ាស៊ីនមេ ដើម្បីពិនិត្យថាការរក្សាទុកបានសម្រេចឬអត់ទេ។ គ្មានអ្វីត្រូវបានផ្ញើម្តងទៀតទេ សូមព្យាយាមពិនិត្យម្តងទៀត។",
    "save_outcome_unknown", "ការរក្សាទុកប្រហែលជាបានសម្រេចហើយ។ កំពុងពិនិត្យជាមួយម៉ាស៊ីនមេ...",
    "save_the_rest", "រក្សាទុកដែលនៅសល់",
    "split_bill_not_saved", "មិនទាន់រក្សាទុក",
    "split_bill_saved", "បានរក្សាទុក",
    "split_bills_partly_saved", "វិក្កយបត្រខ្លះនៃការបំបែកនេះបានរក្សាទុកហើយ ខ្លះទៀតមិនទាន់។ ទំនិញដែលបានផ្លាស់ចេញពីវិក្កយបត្រដែលបានរក្សាទុក មិនស្ថិតនៅលើវិក្កយបត្រណាមួយទេ រហូតដល់រក្សាទុកវិក្កយបត្រដែលនៅសល់។",
    "split_stopped_read_again", "វិក្កយបត្រ #@bill ត្រូវបានកែប្រែនៅលើឧបករណ៍ផ្សេង ខណៈពេលកំពុងរក្សាទុកការបំបែក។ គ្មានអ្វីត្រូវបានផ្ញើបន្ថែមទេ ហើយវិក្កយបត្រត្រូវបានអានឡើងវិញ។",
    "station_setting_file_cannot_be_read", "មិនអាចអានឯកសារការកំណត់ស្ថានីយ @file បានទេ។ វាត្រូវបានទុកដដែល ហើយការកំណត់ដែលផ្លាស់ប្តូរឥឡូវនេះ នឹងមិនត្រូវបានរក្សាទុកទេ។",
    "station_setting_file_kept_as_bad", "មិនអាចអានឯកសារការកំណត់ស្ថានីយបានទេ ហើយបានរក្សាវាទុកជា @file។",
    "stay", "នៅទំព័រនេះ",
    "table_bills_could_not_be_read", "មិនអាចអានវិក្កយបត្របើកនៃតុបានទេ ដូច្នេះមិនអាចជ្រើសរើសតុបានទេ។ សូមបិទ ហើយព្យាយាមម្តងទៀត។",
    "table_was_checked_in_on_other_device", "តុនេះទើបតែត្រូវបានឆែកអ៊ីននៅលើឧបករណ៍ផ្សេង។",
    "there_is_no_working_day_open_please_close_working_day_to_continue", "មិនមានថ្ងៃធ្វើការកំពុងបើកទេ។",
    "this_order_was_modified_read_again", "ការកម្មង់នេះត្រូវបានកែប្រែនៅលើឧបករណ៍ផ្សេង ហើយត្រូវបានអានឡើងវិញ។ ការកែប្រែលើមុខទំនិញដែលបានរក្សាទុក និងក្បាលវិក្កយបត្រ ត្រូវធ្វើម្តងទៀត។",
    "unsettled_entries_set_aside", "មិនអាចអានកំណត់ចំណាំនៃការរក្សាទុកដែលកំពុងពិនិត្យបានទេ ហើយបានរក្សាវាទុកក្នុង @file៖ @entries។ ការរក្សាទុកទាំងនោះប្រហែលជាបានសម្រេចហើយ៖ សូមរកមើលវានៅលើម៉ាស៊ីនមេ មុនពេលបញ្ចូលវាម្តងទៀត។",
    "unsettled_post_not_kept", "ស្ថានីយនេះមិនអាចកត់ត្រាការរក្សាទុកដែលកំពុងពិនិត្យបានទេ៖ សូមកុំបិទ ឬចាប់ផ្តើមវាឡើងវិញ មុនពេលការពិនិត្យបញ្ចប់។",
    "unsettled_posts_cannot_be_read", "មិនអាចអានកំណត់ចំណាំរបស់ស្ថានីយនៃការរក្សាទុកដែលកំពុងពិនិត្យ (@file) បានទេ ហើយវាត្រូវបានទុកដដែល។ ការរក្សាទុកខ្លះប្រហែលជាបានសម្រេចហើយ៖ សូមរកមើលវានៅលើម៉ាស៊ីនមេ មុនពេលបញ្ចូលវាម្តងទៀត។",
    "unsettled_posts_set_aside", "មិនអាចអានកំណត់ចំណាំរបស់ស្ថានីយនៃការរក្សាទុកដែលកំពុងពិនិត្យទាំងស្រុងបានទេ ហើយបានរក្សាវាទុកជា @file។ ការរក្សាទុកខ្លះប្រហែលជាបានសម្រេចហើយ៖ សូមរកមើលវានៅលើម៉ាស៊ីនមេ មុនពេលបញ្ចូលវាម្តងទៀត។",
    "unsettled_posts_still_kept", "ការរក្សាទុកទាំងនេះនៅតែត្រូវបានកត់ត្រាទុក ហើយត្រូវបានពិនិត្យ មុនពេលទំព័ររបស់វាផ្ញើម្តងទៀត៖ @posts",
    "upload_failed", "ការផ្ទុកឡើងបរាជ័យ",
    "wifi_password_save_error", "រក្សាទុកលេខសម្ងាត់ WIFI មិនបានសម្រេច",
    "working_day_was_closed_not_saved", "ថ្ងៃធ្វើការត្រូវបានបិទនៅលើឧបករណ៍ផ្សេង។ គ្មានអ្វីត្រូវបានរក្សាទុកទេ។",
};
// clang-format on

} // namespace

// buildTable walks the array two items at a time, the first as key and the second as text, so
// "delete_error" is stored with "Delete Error". The result is a hash, so the key order of the
// array helps readers and does not affect lookup; a key listed twice would keep the text of its
// later pair. Keys are case-sensitive and matched whole. Every call decodes the whole array again
// and returns a table of its own, which the caller may change without touching the array or an
// earlier result, so a caller with many lookups should keep the table.
QHash<QString, QString> language_detail::englishCheckTexts()
{
    // The count handed over is the number of items, keys and texts together: a list of three
    // entries gives 6, and buildTable reserves room for 3. std::size takes it from the array type
    // at compile time, so a new entry is counted without another edit here, and turning the array
    // into a plain pointer would stop this line from compiling. buildTable goes on while a full
    // pair remains, so with an odd count such as 7 it reads items 0 to 5 and passes over the last
    // one without an error.
    return buildTable(kEnglishCheckEntries, std::size(kEnglishCheckEntries));
}

// Gives the Khmer texts as the array holds them, before any word breaking. translate adds the
// zero-width spaces to what it returns, while translateAsData hands out the table's own form;
// typing such spaces into the array would carry them into saved, sent or compared text too. A
// changed wording also changes what saysUnsavedWork recognises, because its patterns are built
// from the texts of keys such as "record_was_deleted_on_other_devices". If the table lacked such a
// key, the pattern would look for the key's name, and an empty text would give a pattern that
// matches any message that is not empty.
QHash<QString, QString> language_detail::khmerCheckTexts()
{
    // The Khmer letters take several bytes each in UTF-8, and buildTable decodes them with
    // QString::fromUtf8, so the source has to be saved and compiled as UTF-8; in another encoding
    // the bytes would not decode to the same letters. Each item ends at the zero byte of its
    // literal, and the QStrings made from it are copies, so the table does not depend on the array
    // afterwards. The count is taken from this array and not from the English one, so each list is
    // read to its own end even while their lengths differ.
    return buildTable(kKhmerCheckEntries, std::size(kKhmerCheckEntries));
}

// Returns the union of a base table and the check texts. For a key found in both, the check text
// wins: a base with "path" as "Folder" and checks with "path" as "Path" give "Path", while base
// keys that the checks lack keep their text. Empty checks return the base as it was, and an empty
// base returns the checks alone. Languages are not compared, so the caller has to pair tables of
// the same one; Khmer checks over an English base would mix both in one table.
QHash<QString, QString> language_detail::withCheckTexts(
    QHash<QString, QString> base, const QHash<QString, QString> &checks)
{
    // Inserting a whole hash adds its entries and replaces the value of a key already present, so
    // the direction matters: inserting base into checks would let the base text win. base is the
    // function's own parameter, and QHash shares its data until a write, so a table still shared
    // with the caller is detached here and the caller's copy keeps its entries. Returning the
    // parameter then moves it out, which avoids copying the merged entries again. checks is read
    // and stays unchanged.
    base.insert(checks);
    return base;
}
