// Installation, from the DOS version check to the keep-process call.  Every failure
// ends the program before anything is hooked (the keep failure unhooks first).
#include "resident/installation.h"

#include "kernel/command_line.h"
#include "kernel/console.h"
#include "kernel/key_codes.h"
#include "kernel/options.h"
#include "platform/ascii.h"
#include "platform/dos_calls.h"
#include "platform/pc_services.h"
#include "resident/activation.h"
#include "resident/keyboard_service.h"
#include "screen/graphics_save.h"
#include "screen/video_detect.h"

namespace kel {

// Sets the program up in one pass, then leaves it resident or runs it in the foreground. install
// fixes the order: options settle the video settings, windows are made, applications initialised
// and graphics memory reserved before the keyboard vector is taken. staying_resident and kernel_id
// are stored early because an application's initialisation may end in refuse_for_memory, which
// reads them. keep_resident comes last, so that its size covers what the earlier steps allocated.
const char PRODUCT_NAME[] = "Kelvane Dictionary";
const char PROGRAM_TITLE[] = "Scrivlet's Dictionary";
const char PROGRAM_VERSION[] = "1.02";

namespace {

const uint16_t KEEP_FREE_PARAGRAPHS = 1250;  // 20,000 bytes left free above the program

const char SERIAL_NUMBER[11] = "KD-0010265";
const char COPYRIGHT_LINE[] = "Copyright (C) 2026 The Kelvane Project. All rights reserved.";
const char* const PROPRIETARY_NOTICE[4] = {
    "This program is proprietary software.  It is licensed, not sold, for",
    "use by the holder of this copy alone, and may not be copied, altered,",
    "reproduced or passed on, in whole or in part, except as the license",
    "allows or with the written permission of The Kelvane Project.",
};

uint8_t dos_major_version() {
    regs r;
    r.set_ah(DOS_GET_VERSION);
    r.set_al(0);
    int86(DOS_SERVICE, r);
    return r.al() == 0 ? 1 : r.al();  // DOS 1 reports 0
}

bool has_option(const kernel_state& k, const char* keyword) { return find_option(k.words, keyword) != 0; }

void read_options(kernel_state& k) {
    detect_machine(k);
    // Machine defaults go in ahead of the keywords, so the command line can override them.
    if (k.settings.machine_morvo) set_machine_video_defaults(k.settings);
    detect_video(k.screen);
    // Tested in this fixed order, so NOBIOS beats BIOS and of AUTO, MONO and COLOR
    // the last of this list wins, whatever their order on the command line.
    if (has_option(k, "BIOS")) k.settings.bios_mode = 1;
    if (has_option(k, "NOBIOS")) k.settings.bios_mode = 0;
    if (has_option(k, "AUTO")) k.settings.display_choice = DISPLAY_AUTO;
    if (has_option(k, "MONO")) k.settings.display_choice = DISPLAY_MONO;
    if (has_option(k, "COLOR")) k.settings.display_choice = DISPLAY_COLOR;
    if (has_option(k, "RETRACE")) k.settings.retrace_wait = 1;
    if (has_option(k, "GRAPHICS")) {
        if (k.settings.machine_morvo) fatal_text("\nThe GRAPHICS option is not available on the Morvo 2000\n");
        // bios_mode is final by now: BIOS with NOBIOS leaves it 0 and passes, while BIOS alone
        // ends the program here.
        if (k.settings.bios_mode) fatal_text("\nThe GRAPHICS option is not available in BIOS mode\n");
        k.settings.graphics_option = 1;
    }
    option_hex(k.words, 'M', k.settings.mono_segment);
    option_hex(k.words, 'C', k.settings.color_segment);
    // Run again because the options have since changed k.settings, which is part of the k.screen
    // passed here.
    detect_video(k.screen);
}

void sign_on() {
    put_text("\n");
    put_text(PROGRAM_TITLE);
    put_text("\nVersion ");
    put_text(PROGRAM_VERSION);
    put_text("\nSerial Number ");
    put_text(SERIAL_NUMBER);
    put_text("\n\n");
    put_text(COPYRIGHT_LINE);
    put_text("\n\n");
    for (const char* line : PROPRIETARY_NOTICE) {
        put_text(line);
        put_text("\n");
    }
    put_text("\n");
}

// The record holds a key code, but the resident service compares the word INT 16h returns in AX,
// so its list needs this form.
uint16_t hotkey_word(const popup_app* app) { return key_code_to_word(app->hotkey); }

[[noreturn]] void already_installed(kernel_state& k) {
    put_text(PRODUCT_NAME);
    put_text(" is already installed\n\n");
    announce_hotkeys(k);
    end_program(1);
}

}  // namespace

void install(kernel_state& k, uint16_t kernel_id) {
    if (dos_major_version() < 2) {
        put_text("\n");
        put_text(PRODUCT_NAME);
        fatal_text(" needs DOS 2.0 or greater to run\n");
    }
    upper_case_words(k.words);
    // RESIDENT_BY_DEFAULT is 1, so the program stays resident unless TEST is given; KEEP counts
    // only in a build with 0.
    bool resident = RESIDENT_BY_DEFAULT ? !has_option(k, "TEST") : has_option(k, "KEEP");
    k.installation.staying_resident = resident;
    k.installation.kernel_id = kernel_id;
    read_options(k);
    sign_on();
    create_app_windows(k);
    for (uint16_t i = 0; i < k.apps.app_count; ++i) k.apps.apps[i]->init_entry(&k, k.apps.apps[i]->data);
    if (k.settings.graphics_option) reserve_graphics_save_area(k.screen, k.settings);
    if (resident) {
        // The first hotkey goes in with the hook, so the table must hold at least one application
        // and the next loop starts at 1. hook_keyboard looks for a resident copy before it touches
        // the vector.
        if (!hook_keyboard(k, hotkey_word(k.apps.apps[0]), kernel_id)) already_installed(k);
        for (uint16_t i = 1; i < k.apps.app_count; ++i) add_hotkey(k, hotkey_word(k.apps.apps[i]));
    }
    put_text(PRODUCT_NAME);
    put_text(" installed\n\n");
    announce_hotkeys(k);
    if (k.settings.machine_tandon) {
        put_text("\nSystem will not work properly on your Model 1200 unless");
        put_text("\nANSI.SYS has been loaded in your CONFIG.SYS file.\n\n");
    }
    if (resident) {
        // Success does not come back, so the next two lines are the failure path. The vectors must
        // be restored before the program ends, or INT 16h would point into memory DOS has
        // released.
        keep_resident(k);
        unhook_keyboard(k);
        fatal_text("\nSystem cannot be installed - you may need more memory\n\n");
    }
    run_test_mode(k);
}

void detect_machine(kernel_state& k) {
    // Local arrays rather than literals, because find_rom_text upper-cases its argument in place.
    char morvo[] = "MORVO";
    char tandon[] = "TANDON";
    k.settings.machine_morvo = find_rom_text(k, ROM_TEXT_SEGMENT, 0, ROM_COPY_SIZE, morvo);
    k.settings.machine_tandon = find_rom_text(k, ROM_TEXT_SEGMENT, 0, ROM_COPY_SIZE, tandon);
}

uint16_t find_rom_text(kernel_state& k, uint16_t seg, uint16_t off, uint16_t length, char* text) {
    ascii_upper_text(text);
    uint16_t text_len = uint16_t(text_length(text));
    if (length > ROM_COPY_SIZE) length = ROM_COPY_SIZE;
    for (uint16_t i = 0; i < length; ++i) k.rom_copy[i] = peek_byte(seg, uint16_t(off + i));
    if (text_len > length) return 0;
    // Starts stop where the text still fits: 5 letters in 128 bytes are tried from 0 to 123.
    for (uint16_t s = 0; s + text_len <= length; ++s) {
        uint16_t i = 0;
        while (i < text_len && ascii_upper(char(k.rom_copy[s + i])) == text[i]) ++i;
        if (i == text_len) return 1;
    }
    return 0;
}

void announce_hotkeys(kernel_state& k) {
    for (uint16_t i = 0; i < k.apps.app_count; ++i) {
        const popup_app* app = k.apps.apps[i];
        put_text("Press ");
        put_text(app->hotkey_label);
        put_text(" to activate the ");
        put_text(app->name);
        put_text("\n");
    }
}

// On DOS the first copy's dictionary may leave too little memory to load a second:
// that copy would say it lacks memory before it ever got to ask whether it is
// installed already, so it asks here.
void refuse_for_memory(kernel_state& k, const char* text) {
    // A test-mode copy skips the query and reports the memory shortage directly.
    if (k.installation.staying_resident && installed_query(k.installation.kernel_id)) already_installed(k);
    fatal_text(text);
}

void keep_resident(kernel_state& k) {
    // Recorded while this program is still running, for enter_popup to switch to its stack later.
    k.keyboard.program = current_program_segments();
    // Summed in 32 bits so that the limit test sees an overflow: 64285 plus 1250 is 65535 and can
    // be asked for, 64286 gives 65536 and cannot.
    uint32_t resident = uint32_t(program_paragraphs()) + k.settings.extra_paragraphs;
    // A size DOS cannot even be asked for is as refused as one it turns down.
    if (resident + KEEP_FREE_PARAGRAPHS > 0xFFFF) return;
    regs r;
    r.set_ah(DOS_RESIZE_BLOCK);
    r.es = psp_segment();
    // This resize only tests for room: carry set means DOS could not supply the program plus the
    // 1250 paragraphs.
    r.bx = uint16_t(resident + KEEP_FREE_PARAGRAPHS);
    int86(DOS_SERVICE, r);
    if (r.carry) return;
    regs keep;
    keep.set_ah(DOS_KEEP_PROCESS);
    keep.set_al(0);  // the exit code
    // Leaves out the 1250 paragraphs just tested, so they go back to DOS.
    keep.dx = uint16_t(resident);
    int86(DOS_SERVICE, keep);
}

}  // namespace kel
