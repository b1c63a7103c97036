// Keys for the program, out of libvterm's output.
#include "host/session/program_key_bytes.h"

#include "host/session/child_keys.h"

namespace host {

// libvterm keeps `this` for the callback, so the object must stay at its address while vt can
// write.
program_key_bytes::program_key_bytes(VTerm* vt) : vt_(vt) { vterm_output_set_callback(vt, on_output, this); }

bool program_key_bytes::send(uint16_t key_word) {
    // on_output runs inside send_key_word, so the flag must be set around the call.
    sending_ = true;
    bool sent = send_key_word(vt_, key_word);
    sending_ = false;
    return sent;
}

void program_key_bytes::on_output(const char* bytes, size_t length, void* user) {
    program_key_bytes& k = *static_cast<program_key_bytes*>(user);
    if (k.sending_) k.bytes_.append(bytes, length);
}

}  // namespace host
