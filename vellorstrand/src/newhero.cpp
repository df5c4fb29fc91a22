/*
 * Creates the hero through three states chosen by `game`, each polled once per pass.
 * nickname_prompt reads the nickname and moves to game 2 on Enter. class_menu moves klasa1 over
 * the three classes and on Enter jumps to that class's card state 3, 4 or 5. class_card shows the
 * card for the current state, then either goes back to game 2 or confirms. Redraws are driven by
 * flags that are 1 when a redraw is due: jol for the class menu and loj, rep or per for each card,
 * cleared when drawn and raised again by a key.
 */
#include "newhero.h"

#include <iostream>
#include <string>
#include <vector>

#include "console/console.h"
#include "key_codes.h"
#include "hero.h"
#include "loop.h"
#include "screen.h"

char elo = 0;
int jol = 1;
char wybor = 0;
int decyzja = 1;
int loj = 1, rep = 1, per = 1;
char wybor2 = 0;

namespace {


constexpr int kBack = 1;     // "Cofnij"
constexpr int kConfirm = 2;  // "Zatwierdz"

// One class card; the three cards differ only in these values.
struct ClassCard {
    int game_value;
    const char* title;
    int left, right;
    int inner_rows;
    // Points at the card's own flag; the card is drawn while it is 1.
    int* redraw;
    std::vector<BoxText> text;
    int button_row;
    std::vector<int*> class_attributes;  // set to 2 when the class is confirmed
};

// Indexed by `klasa1` - 1.
const ClassCard kCards[] = {
    {3, "MAG OGNIA", 30, 30, 29, &loj,
     {
         {11, 17, "Ogien od zawsze fascynowal ludzkosc."},
         {13, 9, "Jako jeden z zywiolow stanowi budulec wszechswiata,"},
         {15, 7, "a ten kto zyska nad nim wladze, posiadzie ogromna moc."},
     },
     19, {&wiara, &skupienie, &wiedza, &witalnosc}},
    {4, "WOJOWNIK", 30, 31, 30, &rep,
     {
         {11, 10, "Wojownik to klasa postaci oparta o brutalna sile."},
         {13, 10, "Wojownik najlepiej posluguje sie bronia dwureczna"},
         {15, 10, "i dobrze czuje sie w zwarciu, wirujac wsrod wrogow"},
         {17, 20, "i zadajac im smiertelne ciosy."},
     },
     20, {&sila, &witalnosc, &kondycja}},
    {5, "LUCZNIK", 31, 31, 30, &per,
     {
         {9, 12, "Glebokie, dzikie lasy byly naturalnym miejscem,"},
         {11, 11, "gdzie cwiczyly cale zastepy przyszlych locznikow."},
         {13, 13, "Przerazajacy gaszcz splatanych ze soba galezi"},
         {15, 15, "wiele swiatla do tych prastarych puszcz,"},
         {17, 15, "co wymagalo od polujacych tam lucznikow"},
         {19, 21, "niebywalego oka i opanowania."},
     },
     22, {&skupienie, &zrecznosc, &witalnosc}},
};

const char* const kClassNames[] = {"Mag Ognia", "Wojownik", "Lucznik"};

void draw_class_menu() {
    std::vector<BoxText> rows = {
        {7, 10, "Wybierz klase bohatera:"},
        {20, 20, "Dokladnie przemysl swoj wybor."},
        {22, 16, "Kazda klasa ma inne ataki oraz rozwija"},
        {24, 22, "sie z innymi statystykami."},
    };
    for (int i = 0; i < 3; ++i) rows.push_back({10 + 2 * i, 10, marked(klasa1 == i + 1, kClassNames[i])});
    boxed_screen("KLASA", 32, 32, rows);
}

void draw_card(const ClassCard& card) {
    std::vector<BoxText> rows = card.text;
    rows.push_back({card.button_row, 5, marked(decyzja == kBack, "Cofnij")});
    rows.push_back({card.button_row, 54, marked(decyzja == kConfirm, "Zatwierdz")});
    boxed_screen(card.title, card.left, card.right, rows, card.inner_rows);
}

}  // namespace

void nickname_prompt() {
    console::clear();
    std::cout << std::string(10, '\n') << std::string(10, ' ') << "Podaj swoj nickname:"
              << "\n\n" << std::string(16, ' ');
    // One word per prompt; the rest of the typed line waits for the next
    // prompt. A read that fails leaves the nickname as it was.
    std::cin >> nick;
    std::cout << "\n" << std::string(10, ' ') << "> Zatwierdz";
    // Only Enter moves on; any other key leaves game at 1.
    elo = static_cast<char>(console::getch());
    if (elo == kEnter) game = 2;
}

void class_menu() {
    if (jol == 1) {
        console::clear();
        jol = 0;
        draw_class_menu();
    }
    if (!console::kbhit()) return;
    wybor = static_cast<char>(console::getch());
    if (wybor == kDown) {
        ++jol;
        ++klasa1;
    } else if (wybor == kUp) {
        ++jol;
        --klasa1;
    }
    // Wraps the selection: up from the first class gives 0 and becomes 3, and down from the third
    // gives 4 and becomes 1.
    if (klasa1 == 4) klasa1 = 1;
    if (klasa1 == 0) klasa1 = 3;
    // E.g. klasa1 2 picks kCards[1] and sets game 4.
    if (wybor == kEnter) game = kCards[klasa1 - 1].game_value;
}

void class_card() {
    // Expects game 3 to 5, mapped to indices 0 to 2; e.g. game 4 shows WOJOWNIK.
    const ClassCard& card = kCards[game - kCards[0].game_value];
    int& redraw = *card.redraw;
    if (redraw == 1) {
        console::clear();
        redraw = 0;
        draw_card(card);
    }
    if (!console::kbhit()) return;
    wybor2 = static_cast<char>(console::getch());
    // Left adds one and right subtracts one, and the wrap below keeps decyzja at 1 or 2, so either
    // arrow toggles the button: 2 plus one gives 3, which becomes 1.
    if (wybor2 == kLeft) {
        ++redraw;
        ++decyzja;
    } else if (wybor2 == kRight) {
        ++redraw;
        --decyzja;
    }
    if (decyzja == 3) decyzja = 1;
    if (decyzja == 0) decyzja = 2;
    if (wybor2 != kEnter) return;
    // Raising the card's flag and jol makes the card redraw when it is next entered and the class
    // menu redraw on the next pass; decyzja keeps its value.
    if (decyzja == kBack) {
        ++redraw;
        ++jol;
        game = 2;
        console::clear();
    } else {
        // Each attribute the card lists becomes 2, e.g. the warrior sets sila, witalnosc and
        // kondycja.
        for (int* attribute : card.class_attributes) *attribute = 2;
        game = 6;
    }
}
