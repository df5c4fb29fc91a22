// The forest merchant's shop: three bows on one page.
#include <iostream>
#include <string>

#include "console/console.h"
#include "dialogues.h"
#include "hero.h"
#include "shop_rules.h"
#include "shops.h"
#include "key_codes.h"


namespace {

const int klc = 2500, dlc = 3500, lec = 5000;

// Rows follow menu rows 1 to 3, since buy() and screen() index them with kupiec_zakup minus one.
const Equipment kBows[] = {
    {kl, klc, klo, "Opis: Krotki luk, ktorego uzywaja poczatkujący", "lucznicy podczas treningow."},
    {dl, dlc, dlo, "Opis: Dlugi Luk Mrocznego ksiezyca stanowi zagadke.",
     "Ten z pozoru zwykly luk posiada niezwykla moc."},
    {le, lec, leo, "Opis: Lukiem elfow poslugiwali sie wytrawni", "strzelcy nieprzeniknionych puszcz."},
};

// The row numbered 0 with empty text sits between the bows and Wroc, which is numbered 4 to match
// kBack.
const ShopPage kPage{"          > Luki", 1, 12, 30,
                     {{1, "Krotki luk", true},
                      {2, "Dlugi luk Mrocznego ksiezyca", true},
                      {3, "Luk elfow", true},
                      {0, "", true},
                      {4, "Wroc", false}},
                     "|", 12, 0};

const int kBack = 4;  // the "Wroc" row

// Rows 1 to 3 show their bow's description and damage in the right column, and the Wroc row shows
// none.
std::string screen(const std::string& message) {
    RightColumn right;
    if (kupiec_zakup < kBack)
        right = equipment_column(kBows[kupiec_zakup - 1], "", "Obrazenia fizyczne: ");
    return shop_screen(kPage, kupiec_zakup, right, message, a);
}

// The key that led here has cleared the screen; the message is cleared away
// again, and the next pass draws the shop.
void buy() {
    const PurchaseResult result = buy_equipment(kBows, 3, kupiec_zakup - 1, false);
    const char* message = refusal(result.outcome);
    std::cout << screen(message ? message : "Gratulacje! Masz nowy przedmiot.");
    console::sleep_ms(1000);
    console::clear();
    // A purchase sends the cursor back to the first bow, while a refusal leaves it where it was.
    if (!message) kupiec_zakup = 1;
}

}  // namespace

void bow_shop() {
    // kupieclol is the redraw flag: the shop is drawn once when it is 1, and each key read raises
    // it back to 1 so the next pass draws again.
    if (kupieclol == 1) {
        kupieclol = 0;
        std::cout << screen("");
    }
    if (!console::kbhit()) return;
    console::clear();
    ++kupieclol;
    kupiec_zakupowanie = static_cast<char>(console::getch());
    if (kupiec_zakupowanie == kDown)
        ++kupiec_zakup;
    else if (kupiec_zakupowanie == kUp)
        --kupiec_zakup;
    if (kupiec_zakup < 1) {
        kupiec_zakup = 1;
    } else if (kupiec_zakup > kBack) {
        kupiec_zakup = kBack;
    } else if (kupiec_zakupowanie == kEnter && kupiec_zakup == kBack) {
        console::clear();
        // kupiec_dialog goes to 2, the value the dragon-scale legend set, once kupiec_pomoc shows
        // the legend was told, and otherwise to 1.
        kupiec_dialog = kupiec_pomoc == 0 ? 1 : 2;
        return;
    }
    if (kupiec_zakupowanie == kEnter && kupiec_zakup < kBack) buy();
}
