// The program's own segments and the switch to its stack.  An emulated program's
// data and stack are host memory, so the switch has nothing to move: it records what
// it would have switched to and calls straight through.
#include "pc/machine_state.h"
#include "platform/platform.h"

namespace pc {

namespace {

// A program of one segment, as a .COM program starts: every segment register holds
// its PSP and the stack begins at the top of the segment.
const uint16_t PROGRAM_STACK_TOP = 0xFFFE;

}  // namespace

uint32_t machine::stack_switches() const { return state_->stack_switches; }
kel::program_segments machine::last_stack_switch() const { return state_->last_stack_switch; }
bool machine::interrupting_program() const { return state_->program_stack_depth > 0; }

}  // namespace pc

namespace kel {

program_segments current_program_segments() {
    program_segments s;
    s.ds = s.es = s.ss = pc::FIXED_PSP_SEG;
    s.sp = pc::PROGRAM_STACK_TOP;
    return s;
}

void call_on_program_stack(const program_segments& program, void (*routine)(void*), void* context) {
    pc::machine& m = pc::current();
    ++m.st().stack_switches;
    m.st().last_stack_switch = program;
    if (++m.st().program_stack_depth == 1) m.the_host().program_interrupted(true);
    routine(context);
    if (--m.st().program_stack_depth == 0) m.the_host().program_interrupted(false);
}

}  // namespace kel
