// The five stages of a builder run, in the order the driver runs them.
#pragma once

namespace kel {

struct builder_state;

void reading_stage(builder_state& state);
void word_sort_stage(builder_state& state);
void duplicate_removal_stage(builder_state& state);
void compression_stage(builder_state& state);
void writing_stage(builder_state& state);

}  // namespace kel
