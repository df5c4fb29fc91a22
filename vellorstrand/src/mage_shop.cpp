// Samson's shop: the mage's weapons on "BRONIE", the potions on "MIKSTURY".
#include <iostream>
#include <string>

#include "console/console.h"
#include "dialogues.h"
#include "hero.h"
#include "shop_rules.h"
#include "shops.h"
#include "key_codes.h"


namespace {

// Prices in gold, in the order of the weapon rows.
const int kwc = 2000, kmc = 3500, khc = 5000;
const int mikstura_lc = 400, mikstura_sc = 400;

// Indexed by menu row minus one; each entry links the owned flag that rodzaj_klasy reads to a
// price and a damage bonus.
const Equipment kWeapons[] = {
    {kw, kwc, kwo, "Opis: Kij uzywany przez wedrowcow podczas morderczych wedrowek przez",
     "niezbadane pustkowia. Za jego pomoca mozna rzucac proste zaklecia."},
    {km, kmc, kmo, "Opis: Prosty, przesycony moca blyskawic miecz.",
     "Zawiera czysta energie czerwonego ksiezyca."},
    {kh, khc, kho, "Opis: Katalizator magii uzywany i dziedziczony",
     "od pokolen przez heretyckich czarodziejow."},
};

struct Potion {
    int& count;
    int price;
    const char* description;
    const char* description_on_success;
};

// Only the focus potion's success text differs: it drops the mention of stamina.
const Potion kPotions[] = {
    {mikstura_leczenia, mikstura_lc, "Opis:  Przywraca 50 punktow zdrowia.",
     "Opis:  Przywraca 50 punktow zdrowia."},
    {mikstura_skupienia, mikstura_sc, "Opis:  Przywraca 50 punktow skupienia lub kondycji.",
     "Opis:  Przywraca 50 punktow skupienia."},
};

// The header marks the open tab with '>'; the empty entry sits between the items and Wroc.
const ShopPage kWeaponPage{"        > BRONIE     MIKSTURY", 2, 10, 20,
                           {{1, "Kij wedrowca", true},
                            {2, "Ksiezycowy miecz", true},
                            {3, "Kostur Heretyka", true},
                            {0, "", true},
                            {4, "Wroc ", false}},
                           "| ", 10, 0};
const ShopPage kPotionPage{"          BRONIE   > MIKSTURY", 2, 10, 20,
                           {{1, "Mikstura zdrowia", true},
                            {2, "Mikstura skupienia", true},
                            {0, "", true},
                            {3, "Wroc ", false}},
                           "| ", 10, 0};

// Also the highest row of each page, so mage_shop clamps the cursor to it.
const int kWeaponsBack = 4;  // the "Wroc" row of each page
const int kPotionsBack = 3;

// Rows 1 to 3 map to kWeapons[row - 1]; the Wroc row gets an empty column.
RightColumn weapon_column(int row) {
    if (row >= kWeaponsBack) return {};
    return equipment_column(kWeapons[row - 1], " $", "Obrazenia: ");
}

RightColumn potion_column(int row, bool success) {
    if (row >= kPotionsBack) return {};
    const Potion& potion = kPotions[row - 1];
    return {success ? potion.description_on_success : potion.description, "",
            "Cena: " + std::to_string(potion.price) + " $"};
}

std::string potion_counts() {
    return "\n\n" + std::string(10, ' ') + "Mikstury zdrowia: " + std::to_string(mikstura_leczenia) +
           "\n\n" + std::string(10, ' ') + "Mikstury skupienia: " +
           std::to_string(mikstura_skupienia) + "\n\n";
}

void draw(const std::string& message, int gold, bool potion_bought) {
    if (miksturson == 1)
        std::cout << shop_screen(kWeaponPage, kupowanie, weapon_column(kupowanie), message, gold);
    else
        std::cout << shop_screen(kPotionPage, kupowanie, potion_column(kupowanie, potion_bought),
                                 message, gold)
                  << potion_counts();
}

void show_message(const char* message, int gold, bool potion_bought = false) {
    console::clear();
    draw(message, gold, potion_bought);
    console::sleep_ms(1000);
}

const char kSuccess[] = "Gratulacje masz nowy przedmiot.";

// The trade-in credit counts toward the price here, and the success screen
// shows the gold with the credit, before the price is taken.
void buy_weapon() {
    // The item index is the row minus one, 0 to 2; a null refusal means the purchase went through.
    const PurchaseResult result = buy_equipment(kWeapons, 3, kupowanie - 1, true);
    const char* message = refusal(result.outcome);
    show_message(message ? message : kSuccess, result.gold_before_price);
}

// The success screen still shows the gold and the counts from before.
void buy_potion() {
    const Potion& potion = kPotions[kupowanie - 1];
    // Gold is checked before anything changes, so a refused buy leaves gold and counts as they
    // were.
    if (a < potion.price) {
        show_message(kTooLittleGold, a);
        return;
    }
    show_message(kSuccess, a, true);
    // Example: 500 gold buys a health potion, leaving 100 and one more potion, which the next draw
    // shows.
    a -= potion.price;
    ++potion.count;
}

void leave() {
    console::clear();
    wymiana = 1;
    // kNoKey replaces the Enter just read so that it cannot act again on the screen returned to.
    handel = kNoKey;
    rozmowa = 1;
    magik = pomoc == 1 ? 1 : 4;
}

}  // namespace

// Redraws on every pass, then waits 50 ms; without a waiting key the pass ends there.
void mage_shop() {
    console::clear();
    draw("", a, false);
    console::sleep_ms(50);
    if (!console::kbhit()) return;
    zakupowanie = static_cast<char>(console::getch());
    if (zakupowanie == kUp)
        --kupowanie;
    else if (zakupowanie == kDown)
        ++kupowanie;
    else if (zakupowanie == kLeft)
        --miksturson;
    else if (zakupowanie == kRight)
        ++miksturson;
    // Left and Right switch tabs and stop at the ends instead of wrapping.
    if (miksturson < 1) miksturson = 1;
    if (miksturson > 2) miksturson = 2;
    // The row is kept across pages; it only has to stay within the page.
    const int back = miksturson == 1 ? kWeaponsBack : kPotionsBack;
    // Example: Right on the weapons' Wroc row 4 opens potions, where 4 is clamped to 3, that tab's
    // Wroc. The back row is tested before the buys, so Enter on it never reaches an item lookup.
    if (kupowanie > back)
        kupowanie = back;
    else if (kupowanie < 1)
        kupowanie = 1;
    else if (zakupowanie == kEnter && kupowanie == back)
        leave();
    else if (zakupowanie == kEnter && miksturson == 2)
        buy_potion();
    else if (zakupowanie == kEnter)
        buy_weapon();
}
