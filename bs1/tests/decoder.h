#pragma once
// A decoder of normal-mode images, written from the field tables alone: it walks the header, the
// statements and the GOSUB return table, and checks that every address lands where it must.
#include <string>
#include <vector>

namespace bs1test {

struct DECODED {
    struct STATEMENT {
        int position;
        int token;
    };
    std::vector<STATEMENT> statements;
    std::vector<int> returns; // the GOSUB return table
    int table_start = 0;
    std::vector<std::string> problems; // empty when the image is sound
};

// `image` is the image file's bytes (256, 128 or 64).
DECODED decode(const std::string& image);

} // namespace bs1test
