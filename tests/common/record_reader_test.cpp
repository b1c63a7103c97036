#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/record_reader.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_host.h"

namespace {

// A machine made current and a file of given bytes in a folder of the test's own.
class RecordReader : public ::testing::Test {
protected:
    pc::test_pc pc_;
    kel_test::temp_folder folder_;

    // The results of `reads` read_record calls over a file of `bytes`, as
    // "status:text" entries.
    std::vector<std::string> read_records(const std::string& bytes, size_t reads) {
        const std::filesystem::path file = folder_.path / "WORDS.DCT";
        std::ofstream(file, std::ios::binary) << bytes;
        kel::dos_stream* stream = kel::stream_open(file.string().c_str(), kel::read_binary);
        EXPECT_NE(stream, nullptr);
        std::vector<std::string> results;
        if (!stream) return results;
        while (results.size() < reads) {
            char buf[kel::WORD_MAX + 1];
            const int16_t status = kel::read_record(stream, buf);
            results.push_back(std::to_string(status) + ":" + buf);
        }
        kel::stream_close(stream);
        return results;
    }
};

TEST_F(RecordReader, ReadsRecordsAndCutsLongOnes) {
    const struct {
        std::string bytes;
        std::vector<std::string> results;
    } cases[] = {
        {std::string("CAT\0" "3S\0", 7), {"1:CAT", "1:3S", "-1:"}},
        // 25 bytes: 20 kept, the next read starts at the following record.
        {std::string("ABCDEFGHIJKLMNOPQRSTUVWXY\0" "DOG\0", 30),
         {"1:ABCDEFGHIJKLMNOPQRST", "1:DOG", "-1:"}},
        {std::string("ABCDEFGHIJKLMNOPQRST\0", 21), {"1:ABCDEFGHIJKLMNOPQRST", "-1:"}},
        {std::string("\0" "DOG\0", 5), {"-1:", "1:DOG", "-1:"}},  // an empty record
        {"DOG", {"1:DOG", "-1:"}},                       // last record without its NUL
        {"", {"-1:", "-1:"}},
        {std::string("\xFF\x80\0", 3), {"1:\xFF\x80", "-1:"}},  // every byte but NUL is text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.results.front());
        EXPECT_EQ(read_records(c.bytes, c.results.size()), c.results);
    }
}

}  // namespace
