/*
 * Sorts the terminal into one of four flavours and looks up how that flavour behaves where
 * terminals differ. The flavour comes either from the terminal's version text or from the number
 * in its secondary device attributes, and anything unrecognised falls back to the plain `other`
 * row. The flavour is then the index into one constant table, so callers ask about a single trait
 * instead of comparing flavours themselves. Nothing here changes at run time, and the functions
 * can be called in any order.
 */
#include "host/terminal/terminal_flavour.h"

#include <cstddef>

namespace host {

namespace {

// Indexed by the numeric value of terminal_flavour, so the rows must stand in the enum's order:
// other 0, xterm 1, tmux 2, rxvt 3. A new flavour needs its row at the same position, or lookups
// read the wrong row or run past the end. Designated initializers must follow the field order of
// flavour_traits, and a bool left out would silently read as false.
const flavour_traits TRAITS[] = {
    // other
    {.erase_ends_wait = false, .erase_spares_last_column = false, .malformed_utf8_unseen = false,
     .screens_keep_own_cursor = false, .bel_ends_only_osc = false, .cursor_report_in_region = false,
     .unseen_strings = "_^", .left_right_margins = false, .dcs_ends_only_at_st = false, .drops_odd_parameters = false, .repeats_only_ascii = false, .passes_over_high_bytes_in_sequences = false, .ignores_selective_erase = false, .column_mode_clears = false, .margins_home_to_corner = false, .ignores_hpr_vpr_cht_decstr = false, .line_feed_keeps_wait = false, .joiner_takes_next_character = false, .marks_join_cell_left = false, .refuses_one_row_margins = false, .known_escapes = nullptr, .lines_outside_region_whole_screen = false, .dcs_keeps_cancel = false, .wrap_scrolls_in_plain_rows = false, .insert_blanks_only_what_moved = false,
     .sgr = sgr_reading::whole_rest, .saving = cursor_saving::one_place},
    // xterm
    {.erase_ends_wait = true, .erase_spares_last_column = false, .malformed_utf8_unseen = false,
     .screens_keep_own_cursor = false, .bel_ends_only_osc = true, .cursor_report_in_region = true,
     .unseen_strings = "_^X", .left_right_margins = true, .dcs_ends_only_at_st = false, .drops_odd_parameters = false, .repeats_only_ascii = false, .passes_over_high_bytes_in_sequences = false, .ignores_selective_erase = false, .column_mode_clears = false, .margins_home_to_corner = false, .ignores_hpr_vpr_cht_decstr = false, .line_feed_keeps_wait = false, .joiner_takes_next_character = false, .marks_join_cell_left = false, .refuses_one_row_margins = false, .known_escapes = nullptr, .lines_outside_region_whole_screen = false, .dcs_keeps_cancel = false, .wrap_scrolls_in_plain_rows = false, .insert_blanks_only_what_moved = false, .sgr = sgr_reading::xterm,
     .saving = cursor_saving::one_place_per_screen},
    // tmux
    {.erase_ends_wait = false, .erase_spares_last_column = true, .malformed_utf8_unseen = true,
     .screens_keep_own_cursor = false, .bel_ends_only_osc = true, .cursor_report_in_region = false,
     .unseen_strings = "_^Xk", .left_right_margins = false, .dcs_ends_only_at_st = true, .drops_odd_parameters = true, .repeats_only_ascii = true, .passes_over_high_bytes_in_sequences = true, .ignores_selective_erase = true, .column_mode_clears = true, .margins_home_to_corner = true, .ignores_hpr_vpr_cht_decstr = true, .line_feed_keeps_wait = true, .joiner_takes_next_character = true, .marks_join_cell_left = true, .refuses_one_row_margins = true, .known_escapes = "78=>DEHMc\\", .lines_outside_region_whole_screen = true, .dcs_keeps_cancel = true, .wrap_scrolls_in_plain_rows = true, .insert_blanks_only_what_moved = true, .sgr = sgr_reading::tmux,
     .saving = cursor_saving::apart_for_1049},
    // rxvt
    {.erase_ends_wait = false, .erase_spares_last_column = false, .malformed_utf8_unseen = false,
     .screens_keep_own_cursor = true, .bel_ends_only_osc = false, .cursor_report_in_region = false,
     .unseen_strings = "", .left_right_margins = false, .dcs_ends_only_at_st = true, .drops_odd_parameters = false, .repeats_only_ascii = false, .passes_over_high_bytes_in_sequences = false, .ignores_selective_erase = true, .column_mode_clears = false, .margins_home_to_corner = false, .ignores_hpr_vpr_cht_decstr = false, .line_feed_keeps_wait = false, .joiner_takes_next_character = false, .marks_join_cell_left = false, .refuses_one_row_margins = false, .known_escapes = nullptr, .lines_outside_region_whole_screen = false, .dcs_keeps_cancel = false, .wrap_scrolls_in_plain_rows = false, .insert_blanks_only_what_moved = false, .sgr = sgr_reading::whole_rest,
     .saving = cursor_saving::one_place},
};

// What rxvt-unicode ('U') and rxvt ('R') call themselves in their device attributes.
const uint32_t RXVT_UNICODE_KIND = 85;
const uint32_t RXVT_KIND = 82;

}  // namespace

terminal_flavour flavour_from_version(std::string_view name) {
    // The prefixes include the delimiter, so "XTerm(379)" matches but a longer name that merely
    // starts with "XTerm" does not. A name shorter than the prefix, even an empty one, just
    // compares unequal, since substr from 0 cuts to what is there.
    if (name.substr(0, 6) == "XTerm(") return terminal_flavour::xterm;
    if (name.substr(0, 5) == "tmux ") return terminal_flavour::tmux;
    return terminal_flavour::other;
}

// Can only tell rxvt from the rest: 85 and 82 give rxvt, while any other number gives other, even
// on xterm or tmux, which only the version text identifies.
terminal_flavour flavour_from_device_attributes(uint32_t kind) {
    return kind == RXVT_UNICODE_KIND || kind == RXVT_KIND ? terminal_flavour::rxvt : terminal_flavour::other;
}

// The value must be one of the enumerators, as the index is not checked. The reference stays valid
// for the whole run.
const flavour_traits& traits_of(terminal_flavour flavour) { return TRAITS[size_t(flavour)]; }

// Decided by the saving trait, not the flavour's name, so a new row with apart_for_1049 is covered
// too; at present only tmux's row has it.
bool alternate_screen_restores_cursor(terminal_flavour flavour) {
    return traits_of(flavour).saving == cursor_saving::apart_for_1049;
}

}  // namespace host
