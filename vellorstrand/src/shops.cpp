/*
 * Holds what the three shops share. shop_screen builds a whole page as one string,
 * equipment_column formats an item's right column, buy_equipment carries out a purchase against
 * the gold `a`, and refusal turns an outcome into its message. It also defines each shop's state
 * globals and the weapon bonuses.
 */
#include "shops.h"

#include "hero.h"
#include "shop_rules.h"

int puk = 1, zakup = 1;
char handl2 = 0;
int miksturson = 1, kupowanie = 1;
char zakupowanie = 0;
int kupiec_zakup = 1, kupieclol = 1;
char kupiec_zakupowanie = 0;

// extern gives these const values external linkage, which they would otherwise lack, so the
// declarations in shops.h refer to them.
extern const int wbo = 250, lko = 110, mmo = 160;
extern const int kwo = 110, kmo = 160, kho = 250;
extern const int klo = 135, dlo = 180, leo = 240;

const char kAlreadyOwned[] = "Juz masz ten przedmiot.";
const char kTooLittleGold[] = "Masz za malo pieniedzy.";

std::string shop_screen(const ShopPage& page, int row, const RightColumn& right,
                        const std::string& message, int gold) {
    std::string out(10, '\n');
    out += page.page_line;
    out += std::string(1 + page.empty_lines_after_page_line, '\n');
    size_t bar_line = 0;
    for (const ShopLine& line : page.lines) {
        out += std::string(page.marker_width - 2, ' ');
        out += line.row != 0 && line.row == row ? "> " : "  ";
        if (line.bar) {
            std::string name = line.name;
            name.resize(static_cast<size_t>(page.name_width), ' ');
            out += name;
            // right must hold one entry per bar line; at() throws std::out_of_range when it runs
            // short.
            out += right.empty() ? std::string(page.bar_alone) : "| " + right.at(bar_line);
            ++bar_line;
        } else {
            out += line.name;
        }
        out += "\n\n";
    }
    if (!message.empty()) {
        out += std::string(page.extra_empty_lines_before_message, '\n');
        out += std::string(page.message_indent, ' ') + message + "\n\n";
    }
    out += std::string(10, ' ') + "$: " + std::to_string(gold);
    return out;
}

RightColumn equipment_column(const Equipment& item, const std::string& price_suffix,
                             const std::string& value_label) {
    return {item.description1, item.description2,
            "Cena: " + std::to_string(item.price) + price_suffix,
            value_label + std::to_string(item.value)};
}

PurchaseResult buy_equipment(const Equipment* items, int count, int chosen, bool credit_counts) {
    const Equipment& item = items[chosen];
    if (item.owned == 1) return {Purchase::AlreadyOwned, a};
    const Equipment* held = nullptr;
    for (int i = 0; i < count; ++i)
        if (items[i].owned == 1) held = &items[i];
    const int credit = held ? held->price / 2 : 0;
    // Example: the held item cost 250, so credit is 125. With a at 100, an item at 200 passes when
    // credit counts (225) and a ends at 25, but it fails when credit does not count.
    if ((credit_counts ? a + credit : a) < item.price) return {Purchase::TooLittleGold, a};
    if (held) {
        held->owned = 0;
        a += credit;
    }
    const int before_price = a;
    a -= item.price;
    item.owned = 1;
    return {held ? Purchase::BoughtWithTradeIn : Purchase::Bought, before_price};
}

const char* refusal(Purchase outcome) {
    switch (outcome) {
    case Purchase::AlreadyOwned:
        return kAlreadyOwned;
    case Purchase::TooLittleGold:
        return kTooLittleGold;
    default:
        return nullptr;
    }
}
