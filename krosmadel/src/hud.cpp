/*
 * Builds each room screen from one 26-row frame, swapping in the chosen content's picture rows
 * where its table lists that row, and then writes the health and kit lines. draw_room_screen walks
 * rows 1 to 26. For the boss it first tries the coloured rows, which are written in three pieces.
 * Otherwise it takes the content's plain row, or the frame row when there is none. Every row goes
 * through paint with the three cell characters, and HUDP, HUDW and HUDT only pick the content.
 */
#include "hud.h"

#include <iostream>
#include <string>

#include "console/console.h"
#include "drawing.h"

namespace {

// The frame's height; draw_room_screen draws exactly this many rows.
constexpr int kFrameRows = 26;

const char* const kFrame[kFrameRows] = {
    "                  ____________________",
    "                 #                    #",
    "                 #                    #",
    "                #                      #",
    "                #                      #",
    "              ##                        ##",
    "             # #                        # #",
    "            #  #                        #  #",
    "           ##  #                        #  ##",
    "          # #  #                        #  # #",
    "         #  # ##                        ## #  #",
    "        ##  ## #                        # ##  ##",
    "       # #  #  #                        #  #  # #",
    "      #  # #   #                        #   # #  #",
    "      #  ##    #                        #    ##  #",
    "      #  #    #                          #    #  #",
    "      # #    #                            #    # #",
    "      ##    #                              #    ##",
    "      #    #                                #    #",
    "      #   #                                  #   #",
    "      #  #                                    #  #",
    "      # #                                      # #",
    "      ##                                        ##",
    "      #                                          #",
    "      #__________________________________________#",
    "      ############################################",
};

// One picture row that stands in for a frame row; a row missing from a content's table shows the
// frame's own row.
struct ContentRow {
    int row;  // 1-based row of the frame that it replaces
    const char* text;
};

// Rows 7 and 9 to 14; row 8 keeps the frame's row.
const ContentRow kFight[] = {
    {7, "             # #         FIGHT          # #"},
    {9, "           ##  #       ##########       #  ##"},
    {10, "          # #  #     ##^^^^##^^^^##     #  # #"},
    {11, "         #  # ##     ##    ##    ##     ## #  #"},
    {12, "        ##  ## #     ^^####  ####^^     # ##  ##"},
    {13, "       # #  #  #       ##^^##^^##       #  #  # #"},
    {14, "      #  # #   #       ^^  ^^  ^^       #   # #  #"},
};

const ContentRow kChest[] = {
    {13, "       # #  #  #         CHEST          #  #  # #"},
    {14, "      #  # #   #       _#######_        #   # #  #"},
    {15, "      #  ##    #      ####^^^####       #    ##  #"},
    {16, "      #  #    #       ###########        #    #  #"},
};

// Rows 11 and 16 to 23; rows 12 to 15 and 24 to 26 stay the frame's.
const ContentRow kTrap[] = {
    {11, "         #  # ##          TRAP          ## #  #"},
    {16, "      #  #    #  #^^^^^^^^^^^^^^^^^^^^#  #    #  #"},
    {17, "      # #    #  #                      #  #    # #"},
    {18, "      ##    #  #  #   #   #   #   #   # #  #    ##"},
    {19, "      #    #  #   #   #   #   #   #   #  #  #    #"},
    {20, "      #   #  #                            #  #   #"},
    {21, "      #  #  #  #   #   #   #   #   #   #   #  #  #"},
    {22, "      # #  #   #   #   #   #   #   #   #    #  # #"},
    {23, "      ##  #__________________________________#  ##"},
};

// The boss rows are cut where the colour changes: the middle piece of each is
// drawn in yellow, and grey is set after it.
struct BossRow {
    int row;
    const char* before;
    const char* yellow;
    const char* after;
};

// Rows 6, 8 and 9; row 7 stays the frame's, and rows 10 to 14 come from kBossPlain, so no row is
// in both tables.
const BossRow kBossColoured[] = {
    {6, "              ## ", "         BOSS          ", "##"},
    {8, "            #  #       ", "##  ##  ##       ", "#  #"},
    {9, "           ##  #       ", "##########       ", "#  ##"},
};

const ContentRow kBossPlain[] = {
    {10, "          # #  #     ##^^^^##^^^^##     #  # #"},
    {11, "         #  # ##     ##    ##    ##     ## #  #"},
    {12, "        ##  ## #     ^^####  ####^^     # ##  ##"},
    {13, "       # #  #  #       ##^^##^^##       #  #  # #"},
    {14, "      #  # #   #       ^^  ^^  ^^       #   # #  #"},
};

constexpr int kYellow = 14;
constexpr int kGrey = 7;

struct Band {
    int above;  // the band holds the values above this bound
    int cells;
};

// Each bound belongs to the band below it; 0 and below get no bar.
const Band kHealthBands[] = {
    {90, 20}, {80, 16}, {70, 14}, {60, 12}, {50, 10},
    {40, 9},  {30, 6},  {20, 5},  {10, 4},  {0, 2},
};

// Kits held: 0, 1, 2, 3, 4; more than 4 fill the bar.
const int kKitCells[] = {0, 4, 7, 11, 14};
// Used for any count above 4, since kKitCells only covers 0 to 4.
constexpr int kKitCellsFull = 20;

std::string painted(const char* picture) {
    return paint(picture, kFullBlock, kLowerHalf, kUpperHalf);
}

// First entry for the row, or nullptr when the table has none, which tells the caller to use the
// frame row.
template <std::size_t N>
const char* content_row(const ContentRow (&rows)[N], int row) {
    for (const ContentRow& r : rows)
        if (r.row == row) return r.text;
    return nullptr;
}

// The boss gets only its plain rows here, because its coloured rows are handled before this is
// asked; empty returns nullptr for every row, leaving the bare frame.
const char* content_row(RoomContent content, int row) {
    switch (content) {
    case RoomContent::fight: return content_row(kFight, row);
    case RoomContent::chest: return content_row(kChest, row);
    case RoomContent::trap: return content_row(kTrap, row);
    case RoomContent::boss: return content_row(kBossPlain, row);
    case RoomContent::empty: break;
    }
    return nullptr;
}

// Writes the row in colour and reports true when it is one of the boss's
// coloured rows.
bool draw_boss_coloured_row(int row) {
    for (const BossRow& r : kBossColoured) {
        if (r.row != row) continue;
        // The pieces are painted separately so the colour can change between them; the line break
        // comes only after the last.
        std::cout << painted(r.before);
        console::set_color(kYellow);
        std::cout << painted(r.yellow);
        console::set_color(kGrey);
        std::cout << painted(r.after) << '\n';
        return true;
    }
    return false;
}

void draw_status_lines(int player_hp, int medkits) {
    std::cout << "      Stan zycia: " << player_hp;
    // At 0 HP or below the bar and its leading space are left out, but the number is still shown.
    if (const int cells = health_bar_cells(player_hp); cells > 0)
        std::cout << ' ' << std::string(cells, kFullBlock);
    std::cout << "\n\n";
    // The kit bar is written even when empty, so 0 kits still leaves the two spaces.
    std::cout << "      Apteczki:    " << medkits << "  " << std::string(kit_bar_cells(medkits), kFullBlock)
              << "\n\n";
}

}  // namespace

// Walks the bands from the highest and takes the first whose bound player_hp exceeds: 95 gives 20,
// 90 gives 16 because a bound belongs below, 5 gives 2, and 0 or less falls through to 0.
int health_bar_cells(int player_hp) {
    for (const Band& band : kHealthBands)
        if (player_hp > band.above) return band.cells;
    return 0;
}

int kit_bar_cells(int medkits) {
    // The two checks before the lookup keep the index in 1 to 4; 3 kits give 11 cells, 7 give 20
    // and -1 gives 0.
    if (medkits > 4) return kKitCellsFull;
    if (medkits <= 0) return 0;
    return kKitCells[medkits];
}

void draw_room_screen(RoomContent content, int player_hp, int medkits) {
    std::cout << "\n\n\n\n";
    for (int row = 1; row <= kFrameRows; ++row) {
        // The && short-circuits, so only the boss tries the coloured rows; a coloured row is
        // complete once drawn and skips the lookup below.
        if (content == RoomContent::boss && draw_boss_coloured_row(row)) continue;
        const char* text = content_row(content, row);
        // Row r maps to frame index r - 1.
        std::cout << painted(text != nullptr ? text : kFrame[row - 1]) << '\n';
    }
    std::cout << "\n\n";
    draw_status_lines(player_hp, medkits);
}

// The three wrappers only read their reference arguments and pass them on by value.
void HUDP(int& player_hp, int& medkits) { draw_room_screen(RoomContent::empty, player_hp, medkits); }

void HUDW(int& player_hp, int& medkits) { draw_room_screen(RoomContent::fight, player_hp, medkits); }

void HUDT(int& player_hp, int& medkits) { draw_room_screen(RoomContent::trap, player_hp, medkits); }
