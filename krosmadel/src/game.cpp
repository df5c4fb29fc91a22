#include "game.h"

#include <iostream>

#include "boss.h"
#include "chest.h"
#include "console/console.h"
#include "entrance.h"
#include "fight.h"
#include "finish.h"
#include "hud.h"
#include "maze.h"
#include "menu.h"
#include "options.h"
#include "rooms.h"
#include "state.h"
#include "trap.h"

namespace {

// How a room's block leaves the pass.
enum class PassEnd {
    go_on,        // on to the key step
    restart,      // a lost fight: back to the restart point
    end_program,  // death in a trap, or the finish
};

void draw_current_room_map(GameState& game) {
    ::draw_room_map(game.pos_row, game.pos_col, game.FULL_BLOCK, game.LOWER_HALF, game.UPPER_HALF);
}

// The block of the room the player stands in: its map, then its screen or
// its encounter.
PassEnd room_step(GameState& game) {
    const Room room = room_at(game.pos_row, game.pos_col);
    // The boss fights before its room's map is drawn.
    if (room.kind == RoomKind::boss) return boss_room(game) ? PassEnd::restart : PassEnd::go_on;
    draw_current_room_map(game);
    switch (room.kind) {
    case RoomKind::chest:
        chest_room(game, game.chest_pending[room.index]);
        break;
    case RoomKind::trap:
        if (trap_room(game, game.trap_pending[room.index])) return PassEnd::end_program;
        break;
    case RoomKind::fight:
        if (fight_room(game, game.fight_pending[room.index])) return PassEnd::restart;
        break;
    case RoomKind::exit:
        finish_room(game.player_name, game.score);
        return PassEnd::end_program;
    case RoomKind::plain:
    case RoomKind::boss:  // handled above
        HUDP(game.player_hp, game.medkits);
        break;
    }
    return PassEnd::go_on;
}

// Runs until a room's block leaves the maze; the loop has no other way out.
PassEnd maze_loop(GameState& game) {
    for (;;) {
        if (const PassEnd end = room_step(game); end != PassEnd::go_on) return end;
        key_step(game.move_key, game.pos_row, game.pos_col);
        corridor_step(game.pos_row, game.pos_col);
        console::clear();
    }
}

// The options chosen last take effect in each new game.
void apply_options(const RunSettings& settings, GameState& game) {
    if (settings.options_code == 10 || settings.options_code == 12)
        for (int& pending : game.fight_pending) pending = 0;
    if (settings.options_code == 11 || settings.options_code == 12) game.sound_on = 0;
}

}  // namespace

int krosmadel_main() {
    RunSettings settings;
    // The restart point: every game, and every return to the title menu,
    // starts from a fresh state.
    for (;;) {
        GameState game;
        apply_options(settings, game);
        MENU(game.menu_choice, game.menu_key);
        console::set_color(15);
        switch (game.menu_choice) {
        case 1:
            entrance_sequence(game.player_name, game.sound_on, game.FULL_BLOCK, game.UPPER_HALF);
            if (maze_loop(game) == PassEnd::end_program) return 0;
            break;
        case 2:
            options_screen(settings.fights_setting, settings.sounds_setting, game.options_cursor,
                           settings.options_code, game.menu_key);
            break;
        case 3:
            authors_screen();
            break;
        case 4:
            std::cout << '\n' << " Wyszedles z gry.";
            return 0;
        }
    }
}
