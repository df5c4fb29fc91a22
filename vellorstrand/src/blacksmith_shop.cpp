// Kowal Jack's shop: armours on "ZBROJE", the warrior's weapons on "BRONIE".
#include <iostream>
#include <string>

#include "console/console.h"
#include "dialogues.h"
#include "hero.h"
#include "shop_rules.h"
#include "shops.h"
#include "key_codes.h"


namespace {

const int zzczc = 6000, zzcza = 65;
const int mzc = 3000, mza = 35;
const int zzusc = 2000, zzusa = 20;
const int zzslc = 10000, zzsla = 100;
const int wbc = 5000, lkc = 2000, mmc = 3500;

// Rows follow the armour page's menu rows 1 to 4, since buy() and right_column() index them with
// the cursor minus one. buy() also picks out the third row by its address, so moving it changes
// which armour gets the extra period.
const Equipment kArmours[] = {
    {zzcz, zzczc, zzcza, "Opis: Zbroja ta byla noszona przez Tsoriga,",
     "slawnego wojownika i zabojce rycerzy."},
    {mz, mzc, mza, "Opis: Pancerz plytowy znaleziony w grobowcu. Prawdopodobnie",
     "przed wiekami nalezal do jednego z wladcow tych okolic."},
    {zzus, zzusc, zzusa, "Opis: Ta zbroja jest zrobiona z utwardzanej skory wilkow polnocy,",
     "to czyni ja wyjatkowa. Stanowi idealna ochrone przed zimnem"},
    {zzsl, zzslc, zzsla, "Opis: Zbroja ze smoczych lusek zapewnia niezwykla obrone.",
     "Najbardziej godna uwagi jest wysoka odpornosc na ogien."},
};
const Equipment kWeapons[] = {
    {wb, wbc, wbo, "Opis:  Wielki miecz o zlamanej klindze, znany tez jako Zabojca Olbrzymow",
     "dzieki esencji burzy, ktora potrafi rzucic na kolana nawet olbrzyma."},
    {lk, lkc, lko, "Opis:  Maly miecz stworzony z mysla o pchnieciach. Ten twardy, pozbawiony klingi",
     "szpic może przebic ciezki pancerz, powodujac zabojcze obrażenia krytyczne."},
    {mm, mmc, mmo, "Opis: Ciemny jak serce lochu miecz upiora mroku,",
     "istoty ocalalej z pozartych przez mrok ziem."},
};

struct BlacksmithPage {
    ShopPage layout;
    const Equipment* items;
    int count;  // "Wroc" is the row after the items
    const char* value_label;
    const char* success;
};

// Index 0 is the armour page and index 1 the weapons page. blacksmith_shop() picks by puk, so any
// puk other than 2 shows armours.
const BlacksmithPage kPages[] = {
    {{"        > ZBROJE     BRONIE", 2, 10, 27,
      {{1, "Zbroja z Czarnego Zelaza", true},
       {2, "Mosiezna zbroja", true},
       {3, "Zbroja z utwardzanej skory", true},
       {4, "Zbroja ze smoczych lusek", true},
       {5, "Wroc ", false}},
      "| ", 10, 1},
     kArmours, 4, "Pancerz: ", "Gratulacje! Masz nowy przedmiot."},
    {{"          ZBROJE   > BRONIE", 2, 10, 16,
      {{1, "Wladca Burzy", true},
       {2, "Lamacz kolczug", true},
       {3, "Mroczny miecz", true},
       {4, "Wroc", true}},
      "|", 10, 0},
     kWeapons, 3, "Obrazenia fizyczne: ", "Gratulacje masz nowy przedmiot."},
};

// Rows 1 to count show items[row - 1], and the Wroc row after them gets an empty column. On the
// armour page, row 3 shows kArmours[2] and row 5 shows nothing. The row must be at least 1, which
// the cursor clamp in blacksmith_shop() keeps.
RightColumn right_column(const BlacksmithPage& page, int row) {
    if (row > page.count) return {};
    return equipment_column(page.items[row - 1], " $", page.value_label);
}

// The row bought is the cursor zakup. refusal() gives null when the purchase went through, and
// only then is the page's success message used. The whole screen is redrawn with the message and
// held for two seconds.
void buy(const BlacksmithPage& page) {
    const Equipment& item = page.items[zakup - 1];
    const PurchaseResult result = buy_equipment(page.items, page.count, zakup - 1, false);
    RightColumn right = right_column(page, zakup);
    if (&item == &kArmours[2] &&
        (result.outcome == Purchase::TooLittleGold || result.outcome == Purchase::BoughtWithTradeIn))
        right[1] += ".";  // this armour's text ends with a period on these two screens
    const char* message = refusal(result.outcome);
    if (!message) {
        message = page.success;
        // Only an armour purchase sets the hero's pancerz here, to the bought item's value.
        if (page.items == kArmours) pancerz = item.value;
    }
    console::clear();
    std::cout << shop_screen(page.layout, zakup, right, message, a);
    console::sleep_ms(2000);
}

// With no quest taken, ciul returns to 0 with Jack's first-menu cursor on 1 and its key global
// emptied, so the Enter that left the shop cannot choose an option there. After the quest, ciul
// takes the value that accepting the quest set, and the second menu's cursor is reset.
void leave() {
    if (quest == 0) {
        dialog = 1;
        dial = kNoKey;
        ciul = 0;
    } else {
        wyborowa1 = 1;
        ciul = 3;
    }
}

}  // namespace

void blacksmith_shop() {
    const BlacksmithPage& page = kPages[puk == 2 ? 1 : 0];
    const int back = page.count + 1;  // the "Wroc" row
    console::clear();
    std::cout << shop_screen(page.layout, zakup, right_column(page, zakup), "", a);
    console::sleep_ms(50);
    if (!console::kbhit()) return;
    handl2 = static_cast<char>(console::getch());
    if (handl2 == kUp) {
        if (zakup > 1) --zakup;
    } else if (handl2 == kDown) {
        if (zakup < back) ++zakup;
    } else if (handl2 == kLeft || handl2 == kRight) {
        // Switching page resets the cursor to 1, because the armour page's row 5 lies past the
        // weapons page's Wroc row 4.
        puk = handl2 == kLeft ? 1 : 2;
        zakup = 1;
    } else if (handl2 == kEnter) {
        if (zakup == back)
            leave();
        else
            buy(page);
    }
}
