/*
 * Runs the seven help pages one main-loop pass at a time. help_pages draws the current page only
 * while the redraw flag tutorial is 1, and otherwise returns at once unless a key is waiting. Left
 * and Right move the cursor poradnik between the left button and DALEJ. Enter turns the page, or
 * on page 1's left button resets page and cursor and returns to the main menu. draw_page builds
 * each screen from the fixed texts in kPages plus the buttons and a page counter, and the four
 * globals carry all state from one pass to the next.
 */
#include "help.h"

#include <array>
#include <string>
#include <vector>

#include "console/console.h"
#include "key_codes.h"
#include "menu.h"
#include "screen.h"

// Current page, counted from 1: draw_page reads kPages[jak_grac - 1], and help_pages keeps it from
// 1 to kPageCount.
int jak_grac = 1;
// Cursor over the two buttons; every page turn leaves it on the left one.
int poradnik = 1;
// Redraw flag: 1 makes the next pass draw, so the first visit draws at once.
int tutorial = 1;
// Last key read, narrowed to char so it can be compared with the key_codes constants.
char poradniczek = 0;

namespace {


// The left button is WROC on page 1 and COFNIJ on the others; the right one is DALEJ.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

// The texts of the pages, in reading order. The last page is the one without
// a "DALEJ" button, so no key can lead past it.
const std::array<std::vector<BoxText>, 7> kPages = {{
    {{
        {5, 4, "CEL GRY - celem gry jest ucieczka z miasta, do ktorego zbliza"},
        {6, 14, "sie wojna."},
        {8, 4, "NICK - nie ma wplywu na gre. Wyswietla sie podczas dialogow."},
        {11, 4, "KLASA - w grze sa dostepne trzy klasy bohaterow: mag, wojownik"},
        {12, 12, "oraz lucznik. Kazda klasa rozwija sie z innymi"},
        {13, 12, "statystykami oraz dysponuje innymi atakami."},
        {16, 4, "PRZEJSCIE - (znajduje sie pod wieza maga) kiedy w nie wejdziesz"},
        {17, 16, "przeniesiesz sie do lokacji las. Kiedy znajdujesz"},
        {18, 16, "sie w lokacji las i przejdziesz przez przejscie"},
        {19, 16, "powrocisz do miasta."},
        {21, 4, "GRACZ - jest oznaczony litera 'o'."},
        {23, 4, "MIESZKANCY MIASTA - sa oznaczeni symbolem '&'."},
    }},
    {{
        {6, 4, "STATYSTYKI - odgrywaja bardzo wazna role w grze. Dzieki"},
        {7, 17, "statystykom mozesz rozwijac swoja postac."},
        {8, 17, "Pamietaj, ze przy rozwoju postaci wazna jest klasa"},
        {9, 17, "twojego bohatera. Kazda klasa rozwija sie z innymi"},
        {10, 17, "statystykami. Oznacza to, ze bedac np. magiem"},
        {11, 17, "i inwestujac w sile nic nie zyskamy."},
        {13, 4, "SILA - zwieksza obrazenia zadawane przez wojownika."},
        {14, 11, "Poczatkowo wojownik zadaje 15 obrazen. Kazdy kolejny"},
        {15, 11, "punkt zainwestowany w sile zwieksza obrazenia o 5."},
        {17, 4, "WITALNOSC - zwieksza maksymalna ilosc punktow zdrowia."},
        {18, 16, "Punkty zdrowia poczatkowo wynosza 50."},
        {19, 16, "Z kazdym kolejnym punktem zainwestowanym"},
        {20, 16, "w witalnosc nasze zdrowie zwieksza sie o 20 punktow."},
        {22, 4, "WIARA - wplywa na obrazenia zadawane przez maga. Poczatkowo"},
        {23, 12, "mag zadaje 15 obrazen. Kazdy kolejny punkt zainwestowany"},
        {24, 12, "w wiare zwieksza obrazenia o 5."},
    }},
    {{
        {8, 4, "SKUPIENIE - wplywa na maksymalna ilosc punktow skupienia."},
        {9, 16, "Poczatkowa wartosc punktow skupienia to 50."},
        {10, 16, "Z kazdym kolejnym punktem zainswestowanym"},
        {11, 16, "w skupienie pula punktow skupienia zwieksza sie"},
        {12, 16, "o 5 punktow."},
        {14, 4, "KONDYCJA - wplywa na maksymalna ilosc punktow kondycji."},
        {15, 15, "Poczatkowa wartosc punktow kondycji to 50."},
        {16, 15, "Z kazdym kolejnym punktem zainswestowanym"},
        {17, 15, "w kondycje pula punktow skupienia zwieksza sie"},
        {18, 15, "o 5 punktow."},
        {20, 4, "ZRECZNOSC - wplywa na zadawane obrazenia przez lucznika."},
        {21, 16, "Poczatkowo lucznik zadaje 15 obrazen."},
        {22, 16, "Z kazdym kolejnym punktem nasze obrazenia"},
        {23, 16, "zwiekszaja sie o 5 punktow."},
    }},
    {{
        {6, 4, "LEVEL - po kazdej wygranej walce z przeciwnikiem otrzymujemy"},
        {7, 12, "punkty doswiadczenia. Z kazdym kolejnym poziomem"},
        {8, 12, "otrzymamy 3 punkty statystyk do rozdania."},
        {10, 4, "WYSWIETLANE STATYSTYKI - w kazdej chwili mozemy zobaczyc"},
        {11, 29, "ile nasza postac zadaje obrazen,"},
        {12, 29, "ile ma punktow zdrowia, skupienia"},
        {13, 29, "lub kondycji, ile ma pancerza,"},
        {14, 29, "ile mikstur ma przy sobie oraz ile"},
        {15, 29, "w danej chwili mamy pieniedzy."},
        {17, 4, "PIENIADZE - po kazdej wygranej walce otrzymujemy pieniadze."},
        {18, 16, "Za pieniadze mozemy kupowac pancerze, bronie lub"},
        {19, 16, "mikstury. Pieniadze sa rowniez konieczne"},
        {20, 16, "do ukonczenia gry."},
        {22, 4, "ZAKONCZENIE - aby ukonczyc gre nalezy zgromadzic 25000$ oraz"},
        {23, 18, "posiadac luske smoka. Nastepnie nalezy skozystac"},
        {24, 18, "z portalu, ktory znajduje sie w wiezy maga."},
    }},
    {{
        {4, 4, "DOM GRACZA - to miejsce, w ktyrm zaczynamy nasza przygode."},
        {5, 17, "W domku gracza mozemy rozwijac nasza postac"},
        {6, 17, "(szafa), oraz zdejmowac klatwe po przez"},
        {7, 17, "skorzystanie z lozka."},
        {9, 4, "KOWAL - dom kowala znajduje sie nad naszym domem."},
        {10, 12, "U kowala mozemy kupowac bron oraz pancerze."},
        {11, 12, "Mozemy rowniez przyjac zadanie, ktore nam oferuje."},
        {13, 4, "MAG - wieza maga znajduje sie na prawo od naszego domu."},
        {14, 10, "U maga mozemy kupowac bronie oraz mikstury."},
        {15, 10, "Mag powinien byc pierwsza osoba, do ktorej sie udamy."},
        {16, 10, "Zaoferuje on nam pomoc w ucieczce z miasta."},
        {18, 4, "ARENA - znajduje sie w gornej, centralnej czesci miasta."},
        {19, 12, "Na arenia mozemy walczyc z roznymi przeciwnikami"},
        {20, 12, "zdobywajac pieniadze oraz doswiadczenie."},
        {22, 4, "KLATWA - po smierci zostaje na nas narzucona klatwa."},
        {23, 13, "Objawia sie niska wartoscia punktow skupienia badz"},
        {24, 13, "kondycji. Aby ja zdjac nalezy skorzystac z lozka."},
    }},
    {{
        {6, 4, "MIKSTURY - w grze sa dostepne dwa rodzaje mikstur:"},
        {7, 15, "mikstura zdrowia (regeneruje 50 punktow zdrowia),"},
        {8, 15, "oraz mikstura skupienia (regeneruje 50 punktow"},
        {9, 15, "skupienia lub kondycji). Mikstury mozemy kupic"},
        {10, 15, "u maga. Z mikstur mozemy korzystac podczas walk."},
        {12, 4, "JASNKINIA - znajduje sie w lokacji las. W jaskini znajduje sie"},
        {13, 16, "ogr, po ktorego pokonaniu otrzymamy smocza luske."},
        {15, 4, "BANDYCI - znajduje sie w ruinach chaty w lokacji las."},
        {16, 14, "Sa elementem zadania zleconego przez kowala."},
        {17, 14, "Po ich pokonaniu otrzymamy wynagrodzenie ustalone"},
        {18, 14, "wczesniej z kowalem."},
        {20, 4, "KUPIEC - znajduje sie w lokacji las. U kupca mozemy kupic bronie"},
        {21, 13, "dla lucznika. Kupiec udzieli nam wskazowek"},
        {22, 13, "dotyczacych smoczej luski."},
    }},
    {{
        {6, 4, "SYSTEM WALK - podczas walk z przeciwnikami mamy do wyboru"},
        {7, 18, "5 mozliwosci. Sa one dokladnie opisane."},
        {8, 18, "Jest przedstawiony zakres obrazen jakie jestesmy"},
        {9, 18, "w stanie zadac oraz ile bedzie nas to kosztowalo"},
        {10, 18, "punktow skupienia lub punktow kondycji."},
        {11, 18, "Kiedy zadasz cios nastepuje kolej twojego rywala."},
        {12, 18, "Pancerz zarowno twoj jak i rywala przyjmuje czesc"},
        {13, 18, "obrazen. Podczas walk mamy mozliwosc uzycia"},
        {14, 18, "mikstur. Tracimy wowczas mozliwosc zadania ciosu,"},
        {15, 18, "mikstury regeneruja punkty zdrowia, skupienia"},
        {16, 18, "lub kondycji. Musisz byc uwazny i przemyslec"},
        {17, 18, "kazdy swoj ruch. Umierasz nie tylko kiedy twoje"},
        {18, 18, "punkty zdrowia sie skoncza lecz takze w momencie"},
        {19, 18, "kiedy zabraknie ci punktow skupienia lub kondycji."},
        {20, 18, "Zostanie na ciebie rzucona klatwa i pojawisz sie"},
        {21, 18, "w swoim domku obok lozka."},
    }},
}};

// 7 here: the count after the slash and the highest value of jak_grac.
constexpr int kPageCount = static_cast<int>(kPages.size());

// False only on the last page, where DALEJ is not drawn and Right cannot reach it.
bool has_next_page() { return jak_grac < kPageCount; }

void draw_page() {
    // A copy, since the buttons and counter are appended on each draw while kPages stays constant.
    std::vector<BoxText> rows = kPages[jak_grac - 1];
    // marked highlights whichever button the cursor is on.
    rows.push_back({27, 6, marked(poradnik == kLeftButton, jak_grac == 1 ? "WROC" : "COFNIJ")});
    if (has_next_page()) rows.push_back({27, 56, marked(poradnik == kRightButton, "DALEJ")});
    // Page counter, e.g. 3/7 on the third page.
    rows.push_back({29, 35, std::to_string(jak_grac) + "/" + std::to_string(kPageCount)});
    boxed_screen("JAK GRAC", 29, 32, rows);
}

}  // namespace

void help_pages() {
    // Draws once per flag, so passes without a key print nothing.
    if (tutorial == 1) {
        tutorial = 0;
        draw_page();
    }
    // Non-blocking: with no key waiting the pass ends and the main loop calls again.
    if (!console::kbhit()) return;
    // Every key redraws the page, even one that changes nothing.
    console::clear();
    // The draw above left tutorial at 0, so this makes it 1 and the next pass redraws the page.
    ++tutorial;
    poradniczek = static_cast<char>(console::getch());

    // Other keys leave the cursor alone; on page 7 Right is ignored, so the cursor stays on the
    // left button there.
    if (poradniczek == kLeft)
        --poradnik;
    else if (poradniczek == kRight && has_next_page())
        ++poradnik;
    // Example: Right on DALEJ gives 3, pinned back to 2; Left on the left button gives 0, pinned
    // to 1. Returning here loses nothing, as an arrow is never Enter.
    if (poradnik > kRightButton) {
        poradnik = kRightButton;
        return;
    }
    if (poradnik < kLeftButton) {
        poradnik = kLeftButton;
        return;
    }

    // Only Enter acts on the buttons; arrows end the pass here.
    if (poradniczek != kEnter) return;
    // Resetting page and cursor first means the next visit to help starts on page 1 with the left
    // button.
    if (poradnik == kLeftButton && jak_grac == 1) {
        poradnik = 1;
        jak_grac = 1;
        return_to_main_menu();
    } else if (poradnik == kRightButton) {
        // Example: page 3 with the cursor on DALEJ gives page 4 with the cursor back on the left
        // button.
        ++jak_grac;
        poradnik = kLeftButton;
    } else {
        // COFNIJ on pages 2 to 7; the page-1 case above catches the left button there, so jak_grac
        // never drops below 1.
        --jak_grac;
    }
}
