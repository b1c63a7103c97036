// Resident kernel identifiers through the environment: what a session writes, an
// inner process reads back, and damaged values are skipped word by word.
#include "host/session/resident_kernels.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(ResidentKernels, IdentifiersGoThroughTheEnvironmentAndBack) {
    const std::vector<uint16_t> ids = {0x4B44, 0x0001, 0xFFFF};
    EXPECT_EQ(format_kernel_ids(ids), "4B44,0001,FFFF");
    EXPECT_EQ(parse_kernel_ids(format_kernel_ids(ids).c_str()), ids);
    EXPECT_EQ(format_kernel_ids({}), "");
}

TEST(ResidentKernels, DamagedWordsAreSkipped) {
    struct parse_case {
        const char* text;
        std::vector<uint16_t> ids;
    } cases[] = {
        {nullptr, {}},
        {"", {}},
        {"4b44", {0x4B44}},
        {"12345,4B44", {0x4B44}},  // too long for 16 bits
        {"XYZ,,4B44,", {0x4B44}},
        {"4B 44", {}},
    };
    for (const parse_case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(unset)");
        EXPECT_EQ(parse_kernel_ids(c.text), c.ids);
    }
}

}  // namespace
}  // namespace host
