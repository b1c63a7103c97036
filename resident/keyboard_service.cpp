// The resident keyboard service.  Every INT 16h call of every program comes through
// keyboard_service; it answers the installation query, serves the keys pop-ups have
// stuffed, and opens a pop-up when a key read brings a hotkey.  Everything else goes
// on to the handler that was there before, so kernels stack into a chain.
#include "resident/keyboard_service.h"

#include "kernel/key_codes.h"
#include "platform/dos_calls.h"
#include "platform/pc_services.h"
#include "resident/activation.h"

namespace kel {

namespace {

const uint8_t MORVO_KEYBOARD_SERVICE = 0x51;

const uint8_t FIRST_PRINTABLE = 32;
const uint8_t DELETE_CHAR = 127;

// ---------------------------------------------------------------- key queue

void make_queue_ready(keyboard_state& kb) {
    if (kb.queue_ready) return;
    kb.queue_head = 0;
    kb.queue_tail = 0;
    kb.queue_ready = 1;
}

uint16_t next_slot(uint16_t slot) { return uint16_t((slot + 1) % KEY_QUEUE_SLOTS); }

bool queue_empty(keyboard_state& kb) {
    make_queue_ready(kb);
    return kb.queue_head == kb.queue_tail;
}

uint16_t take_queued_key(keyboard_state& kb) {
    uint16_t key_word = kb.key_queue[kb.queue_head];
    kb.queue_head = next_slot(kb.queue_head);
    return key_word;
}

// ---------------------------------------------------------------- the handler's parts

bool is_hotkey(const keyboard_state& kb, uint16_t key_word) {
    // Last entry first, as the list is searched on every key read.
    for (int16_t i = int16_t(kb.hotkey_count - 1); i >= 0; --i)
        if (kb.hotkey_list[i] == key_word) return true;
    return false;
}

// A kernel that is asked again while its own question is still on its way down (some
// handler below reissued it through the vector) answers at once, so the chain ends.
void answer_installed_query(kernel_state& k, regs& r) {
    keyboard_state& kb = k.keyboard;
    if (kb.query_busy) {
        r.ax = kb.kernel_id;
        return;
    }
    uint16_t asked = r.cx;
    kb.query_busy = 1;
    call_far(kb.previous_16, r);
    if (r.ax != asked) r.ax = kb.kernel_id;
    kb.query_busy = 0;
}

// Function 1 or 11h: a stuffed key first, else the previous handler's answer to the
// same function.
void check_key(kernel_state& k, regs& r) {
    keyboard_state& kb = k.keyboard;
    if (!queue_empty(kb)) {
        r.ax = kb.key_queue[kb.queue_head];
        r.zero = false;
        return;
    }
    call_far(kb.previous_16, r);
}

void run_dispatch(void* context) {
    kernel_state& k = *static_cast<kernel_state*>(context);
    k.chain.last_key_word = k.keyboard.pending_hotkey;
    dispatch_hotkey(k);
}

}  // namespace

bool installed_query(uint16_t id) {
    regs r;
    r.set_ah(KEYBOARD_INSTALLED_QUERY);
    r.cx = id;
    int86(KEYBOARD_SERVICE, r);
    return r.ax == id;
}

uint16_t hook_keyboard(kernel_state& k, uint16_t hotkey_word, uint16_t kernel_id) {
    if (installed_query(kernel_id)) return 0;
    keyboard_state& kb = k.keyboard;
    kb.kernel_id = kernel_id;
    if (!add_hotkey(k, hotkey_word)) return 0;
    if (kb.service == far_addr{}) kb.service = register_routine(keyboard_service, &k);
    kb.previous_16 = get_vector(KEYBOARD_SERVICE);
    if (k.settings.machine_morvo) kb.previous_51 = get_vector(MORVO_KEYBOARD_SERVICE);
    set_vector(KEYBOARD_SERVICE, kb.service);
    if (k.settings.machine_morvo) set_vector(MORVO_KEYBOARD_SERVICE, kb.service);
    kb.hooked = 1;
    return 1;
}

uint16_t add_hotkey(kernel_state& k, uint16_t key_word) {
    keyboard_state& kb = k.keyboard;
    if (kb.hotkey_count >= HOTKEY_LIST_SIZE) return 0;
    kb.hotkey_list[kb.hotkey_count++] = key_word;
    return 1;
}

void unhook_keyboard(kernel_state& k) {
    keyboard_state& kb = k.keyboard;
    if (!kb.hooked) return;  // nothing saved to put back
    set_vector(KEYBOARD_SERVICE, kb.previous_16);
    if (k.settings.machine_morvo) set_vector(MORVO_KEYBOARD_SERVICE, kb.previous_51);
    kb.hooked = 0;
}

// Interrupts are enabled throughout; the emulated PC has none to enable.  Calls that
// come in through vector 51h are passed on to the previous INT 16h handler too.
void keyboard_service(regs& r, void* context) {
    kernel_state& k = *static_cast<kernel_state*>(context);
    switch (r.ah()) {
    case KEYBOARD_INSTALLED_QUERY: answer_installed_query(k, r); break;
    case KEYBOARD_READ: r.ax = read_key_service(k); break;
    case KEYBOARD_CHECK: check_key(k, r); break;
    // An extension: the enhanced read and check that AT-class programs (DOSBox's own
    // prompt among them) use are served as 0 and 1 are, so hotkeys and stuffed keys
    // work under them too.  The key read below keeps the function asked for, so the
    // caller still gets the enhanced key words.
    case KEYBOARD_READ_ENHANCED: r.ax = read_key_service(k, KEYBOARD_READ_ENHANCED); break;
    case KEYBOARD_CHECK_ENHANCED: check_key(k, r); break;
    default: call_far(k.keyboard.previous_16, r); break;  // shift state and the rest
    }
}

uint16_t read_key_service(kernel_state& k, uint8_t function) {
    keyboard_state& kb = k.keyboard;
    for (;;) {
        if (!queue_empty(kb)) return take_queued_key(kb);
        regs r;
        r.set_ah(function);
        call_far(kb.previous_16, r);
        uint16_t key_word = r.ax;
        // A pop-up's own reads come back untouched: its hotkeys go to read_key.
        if (kb.popup_busy || !is_hotkey(kb, key_word)) return key_word;
        kb.popup_busy = 1;
        kb.pending_hotkey = key_word;
        enter_popup(k);
        kb.popup_busy = 0;
        // The hotkey is swallowed; the caller gets what the pop-up stuffed, or the
        // next key typed.
    }
}

void enter_popup(kernel_state& k) { call_on_program_stack(k.keyboard.program, run_dispatch, &k); }

void stuff_key(kernel_state& k, uint16_t key_word) {
    keyboard_state& kb = k.keyboard;
    make_queue_ready(kb);
    uint16_t next = next_slot(kb.queue_tail);
    if (next == kb.queue_head) return;  // full: one slot always stays empty
    kb.key_queue[kb.queue_tail] = key_word;
    kb.queue_tail = next;
}

void stuff_text(kernel_state& k, const char* text) {
    for (const char* p = text; *p != 0; ++p) {
        uint8_t ch = uint8_t(*p);
        if (ch < FIRST_PRINTABLE || ch == DELETE_CHAR) continue;
        stuff_key(k, ch);
    }
}

void pass_key(kernel_state& k, uint16_t key_word) {
    const popup_app* app = k.chain.current_app;
    // Inside another pop-up the outer one's read_key would open the application
    // again with its own hotkey.
    if (k.chain.popup_depth > 1 && app != nullptr && key_word == key_code_to_word(app->hotkey))
        return;
    stuff_key(k, key_word);
}

uint16_t read_key_word() {
    regs r;
    r.set_ah(KEYBOARD_READ);
    int86(KEYBOARD_SERVICE, r);
    return r.ax;
}

}  // namespace kel
