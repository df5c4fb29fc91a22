// What the three shops share: the layout of a shop screen, the purchase of an
// item of an equipment page with its trade-in, and the message screens.
#pragma once

#include <string>
#include <vector>

// One line of a shop page: the row whose cursor marker it carries (0: none),
// the text in the name field, and whether the bar and the right column follow
// it. A line without the bar is written as it stands.
struct ShopLine {
    int row;
    const char* name;
    bool bar;
};

struct ShopPage {
    const char* page_line;  // with its leading spaces
    int empty_lines_after_page_line;
    int marker_width;  // the marker "> " takes its last two columns
    int name_width;
    std::vector<ShopLine> lines;
    const char* bar_alone;  // what the bar lines end with while "Wroc" is selected
    int message_indent;
    int extra_empty_lines_before_message;
};

// The right column of the selected item, one entry per bar line, top down;
// empty while "Wroc" is selected.
using RightColumn = std::vector<std::string>;

// The browse screen (no message) or a message screen, up to and including
// the gold line, which has no line end.
std::string shop_screen(const ShopPage& page, int row, const RightColumn& right,
                        const std::string& message, int gold);

// An item of an equipment page: its owned flag, price and value (the armour
// of an armour, the damage bonus of a weapon) and its description.
struct Equipment {
    int& owned;
    int price;
    int value;
    const char* description1;
    const char* description2;
};

// The item's four right-column lines: description, price, value.
RightColumn equipment_column(const Equipment& item, const std::string& price_suffix,
                             const std::string& value_label);

enum class Purchase { AlreadyOwned, TooLittleGold, Bought, BoughtWithTradeIn };

struct PurchaseResult {
    Purchase outcome;
    int gold_before_price;  // the gold with the trade-in credit, before paying
};

// Buys items[chosen] of an equipment page: an owned item is refused first;
// then the gold test is decided once, before anything is paid (with the
// trade-in credit counted only where `credit_counts`); then the held item of
// the page is given up for half its price, and the price is paid.
PurchaseResult buy_equipment(const Equipment* items, int count, int chosen, bool credit_counts);

// The messages every shop shows.
extern const char kAlreadyOwned[];
extern const char kTooLittleGold[];

// The refusal message of an outcome, or nullptr for a purchase.
const char* refusal(Purchase outcome);
