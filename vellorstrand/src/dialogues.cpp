#include "dialogues.h"

#include <iostream>
#include <string>
#include <vector>

#include "console/console.h"
#include "forest.h"
#include "hero.h"
#include "interiors.h"
#include "screen.h"
#include "shops.h"
#include "key_codes.h"


int magik = 1, pomoc = 1, rozmowa = 1, wymiana = 1;
char handel = 0;
int ciul = 0, dialog = 1, cow = 1, wyborowa = 1, quest = 0, wyborowa1 = 1;
char dial = 0, dial2 = 0, dial3 = 0;
int kupiec_dialog = 1, kupiec_pomoc = 0, kupiec_decyzja = 1, kupiecz = 1;
char kupiec_ch = 0;

namespace {

// One line of a conversation: its indentation, whether the hero says it (his
// nickname goes in front), the text, the line ends after it and the pause
// that follows it when the conversation is played rather than shown.
struct Speech {
    int indent;
    bool hero;
    const char* text;
    int line_ends;
    int pause_ms;
};

using Speeches = std::vector<Speech>;

struct Menu {
    Speeches header;
    std::vector<const char*> options;
    int indent;  // of the options
};

const Speech kSamsonHello{10, false, "Samson: -Witaj! Nie spodziewalem sie ciebie tutaj.", 2, 0};
const Speech kJackHello{10, false, "Kowal Jack: -Witaj! W czym moge ci pomoc?", 3, 3000};
const Speech kMerchantHello{10, false, "Kupiec: -Witaj! Jak moge ci pomoc?", 2, 3000};

const char kNeedWeapons[] = "-Potrzebuje broni.";
const char kShowWares[] = "-Pokaz co masz na sprzedarz.";
const char kGoodbye[] = "-Bywaj.";

const Speeches kSamsonGreeting{kSamsonHello, {19, false, "Co cie do mnie sprowadza?", 3, 0}};

const Menu kSamsonFirst{kSamsonGreeting, {"-Potrzebuje twojej pomocy.", kNeedWeapons, kGoodbye}, 10};
const Menu kSamsonLater{kSamsonGreeting, {kNeedWeapons, kGoodbye}, 10};

const Speeches kSamsonStory{
    kSamsonHello,
    {19, false, "Co cie do mnie sprowadza?", 2, 6000},
    {10, true, ": -Potrzebuje twojej pomocy. Musze uciec z miasta.", 2, 6000},
    {10, false, "Samson: -Chyba wiem jak moge ci pomoc. Uzycze ci swojego portalu, przeniesie", 2, 0},
    {18, false, "cie on w bezpieczne miejsce. Ale to bedzie kosztowac. Potrzebuje ", 2, 0},
    {18, false, "smoczej luski oraz 25000 $.", 2, 6000},
    {10, true, ": -Zrobie wszystko aby opuscic to przeklete miejsce.", 2, 6000},
};

const Speeches kSamsonBeforePortal{
    {10, false, "Samson: -Masz potrzebne rzeczy? Wysmienicie. Portal jest za mna.", 2, 0},
    {19, false, "Mozesz go uzyc.", 3, 5000},
};

const Menu kJackFirst{{kJackHello},
                      {"-Potrzebuje pieniedzy. Co moge dla ciebie zrobic?", kShowWares, kGoodbye},
                      10};
const Menu kJackSecond{{kJackHello}, {kShowWares, kGoodbye}, 10};

// Told with its pauses at the first offer; every offer shows it without them.
const Menu kJackQuestOffer{
    {
        kJackHello,
        {10, true, ": -Potrzebuje pieniedzy. Co moge dla ciebie zrobic?", 3, 3000},
        {10, false, "Kowal Jack: -W okolicznych lasach rozgoscili sie bandyci.", 1, 0},
        {23, false, "Ludzie boja sie chodzic do lasu. Gdybys ich ", 1, 0},
        {23, false, "przepedzil bylo by swietnie. ($ 2000 i 500 exp)", 3, 3000},
    },
    {"Zgoda. Przepedze bandytow.", "Nie bede narazal zycia za marne grosze."},
    22};

const Menu kMerchantFirst{{kMerchantHello},
                          {"-Czy wiesz jak moge zdobyc luske smoka?", kShowWares, kGoodbye},
                          10};
const Menu kMerchantShort{{kMerchantHello}, {kShowWares, kGoodbye}, 10};

const Speeches kDragonScaleLegend{
    kMerchantHello,
    {10, true, ": -Czy wiesz jak moge zdobyc luske smoka?", 2, 3000},
    {10, false, "Kupiec: -Wedlug legendy luska jedynego, zyjacego smoka znajduje ", 2, 0},
    {19, false, "sie w jaskini. Nikt nie byl na tyle odwazny aby tam ", 2, 0},
    {19, false, "wejsc. Broni jej Ogr.", 0, 9000},
};

void new_screen() {
    console::clear();
    std::cout << std::string(10, '\n');
}

void tell(const Speeches& lines, bool with_pauses) {
    for (const Speech& line : lines) {
        std::cout << std::string(line.indent, ' ') << (line.hero ? nick : std::string())
                  << line.text << std::string(line.line_ends, '\n');
        if (with_pauses && line.pause_ms > 0) console::sleep_ms(line.pause_ms);
    }
}

// The menu's screen below the 10 line ends, for the given cursor.
void show(const Menu& menu, int cursor) {
    tell(menu.header, false);
    for (size_t i = 0; i < menu.options.size(); ++i)
        std::cout << std::string(menu.indent, ' ')
                  << marked(cursor == static_cast<int>(i) + 1, menu.options[i]) << "\n\n";
}

// Acts on a key read in this pass: Up and Down move the cursor without
// leaving the menu's options; Enter gives the option chosen. Returns 0 when no
// option was chosen.
int act_on_key(const Menu& menu, char key, int& cursor) {
    const int last = static_cast<int>(menu.options.size());
    if (key == kUp || key == kDown) {
        cursor += key == kDown ? 1 : -1;
        if (cursor < 1) cursor = 1;
        if (cursor > last) cursor = last;
        return 0;
    }
    return key == kEnter ? cursor : 0;
}

// A menu drawn once and again after every key. It acts only on a key read in
// this pass: an Enter left in the key global by the last visit's goodbye must
// not choose an option when the hero comes back.
int flagged_menu(const Menu& menu, int& redraw, char& key, int& cursor) {
    if (redraw == 1) {
        redraw = 0;
        std::cout << std::string(10, '\n');
        show(menu, cursor);
    }
    if (!console::kbhit()) return 0;
    console::clear();
    redraw = 1;
    key = static_cast<char>(console::getch());
    return act_on_key(menu, key, cursor);
}

void draw_every_pass(const Menu& menu, int cursor) {
    new_screen();
    show(menu, cursor);
    console::sleep_ms(50);
}

// A menu that stops the game until a key comes.
int waiting_menu(const Menu& menu, char& key, int& cursor) {
    draw_every_pass(menu, cursor);
    key = static_cast<char>(console::getch());
    return act_on_key(menu, key, cursor);
}

void open_mage_shop() {
    console::clear();
    rozmowa = 1;
    magik = 3;
    miksturson = 1;
    kupowanie = 1;
}

// Back on the tower floor below Samson's talk cell.
void leave_samson() {
    console::clear();
    rozmowa = 1;
    mx = 9;
    my = 9;
}

void open_bow_shop() {
    console::clear();
    kupiec_dialog = 3;
    kupiec_zakup = 1;
}

// Back on the forest floor below the merchant's talk cell.
void leave_merchant() {
    console::clear();
    kupiec_decyzja = 1;
    lx = 5;
    ly = 5;
}

void open_blacksmith_shop(int state) {
    puk = 1;
    zakup = 1;
    ciul = state;
}

// Back on the smithy floor next to Kowal Jack's talk cell.
void leave_jack() {
    kx = 9;
    ky = 5;
}

}  // namespace

void samson_first_menu() {
    switch (flagged_menu(kSamsonFirst, wymiana, handel, rozmowa)) {
    case 1:
        console::clear();
        rozmowa = 1;
        magik = 2;
        break;
    case 2:
        open_mage_shop();
        break;
    case 3:
        leave_samson();
        break;
    }
}

void samson_story() {
    new_screen();
    tell(kSamsonStory, true);
    console::clear();
    rozmowa = 1;
    pomoc = 0;
    magik = 4;
    wymiana = 1;
}

void samson_later_menu() {
    switch (flagged_menu(kSamsonLater, wymiana, handel, rozmowa)) {
    case 1:
        open_mage_shop();
        break;
    case 2:
        leave_samson();
        break;
    }
}

void samson_before_portal() {
    new_screen();
    tell(kSamsonBeforePortal, true);
    console::clear();
    mx = 9;
    my = 9;
}

void jack_first_menu() {
    draw_every_pass(kJackFirst, dialog);
    if (!console::kbhit()) return;
    dial = static_cast<char>(console::getch());
    switch (act_on_key(kJackFirst, dial, dialog)) {
    case 1:
        ciul = 1;
        break;
    case 2:
        open_blacksmith_shop(4);
        break;
    case 3:
        console::clear();
        dialog = 1;
        leave_jack();
        break;
    }
}

void jack_quest_offer() {
    if (cow == 1) {
        cow = 0;
        new_screen();
        tell(kJackQuestOffer.header, true);
    }
    switch (waiting_menu(kJackQuestOffer, dial2, wyborowa)) {
    case 1:
        console::sleep_ms(1000);
        console::clear();
        quest = 1;
        ciul = 3;
        break;
    case 2:
        console::clear();
        dialog = 1;
        wyborowa = 1;
        ciul = 0;
        break;
    }
}

void jack_second_menu() {
    switch (waiting_menu(kJackSecond, dial3, wyborowa1)) {
    case 1:
        console::clear();
        open_blacksmith_shop(5);
        break;
    case 2:
        console::clear();
        wyborowa1 = 1;
        leave_jack();
        break;
    }
}

void merchant_first_dialogue() {
    switch (flagged_menu(kMerchantFirst, kupiecz, kupiec_ch, kupiec_decyzja)) {
    case 1:
        new_screen();
        tell(kDragonScaleLegend, true);
        console::clear();
        kupiec_decyzja = 1;
        kupiec_pomoc = 1;
        kupiec_dialog = 2;
        break;
    case 2:
        // The cursor stays on this option, where the hero finds it when he
        // leaves the shop.
        open_bow_shop();
        break;
    case 3:
        kupiec_dialog = 1;
        leave_merchant();
        break;
    }
}

void merchant_short_dialogue() {
    switch (flagged_menu(kMerchantShort, kupiecz, kupiec_ch, kupiec_decyzja)) {
    case 1:
        kupiec_decyzja = 1;
        open_bow_shop();
        break;
    case 2:
        leave_merchant();
        break;
    }
}
