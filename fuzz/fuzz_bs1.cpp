// Random sources through the whole compiler, in memory: no file is written and no process is
// started. The first byte picks the switches; the rest is the source, which may also include
// itself as "INC.BS1".
#include "bs1/compiler.h"
#include "bs1/memhost.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const unsigned pick = data[0];
    const std::string source(reinterpret_cast<const char*>(data + 1), size - 1);
    bs1::MEMHOST host;
    host.put("PROG.BS1", source);
    host.put("INC.BS1", source);
    std::vector<std::string> args{"PROG", "/QUIET"};
    const char* const switches[] = {"/STRICT", "/ENHANCED", "/LETFOR", "/UNSAFE",
                                    "/64",     "/CHECK",    "/NOTIDY", "/128"};
    for (int bit = 0; bit < 8; ++bit)
        if (pick & (1u << bit)) args.push_back(switches[bit]);
    if (pick & 0x20) {
        // An outside compiler that answers with this compiler's own image, cut when asked.
        host.put("ST1.EXE", "stand-in");
        host.program = [pick](bs1::MEMHOST& h, const std::string&, const std::vector<std::string>& a) {
            auto image = h.get("PROG.OBJ");
            if (image && !a.empty() && a[0].size() > 2)
                h.put(a[0].substr(2), (pick & 0x40) ? image->substr(0, 100) : *image);
            return 0;
        };
    }
    bs1::compile_run(host, args);
    return 0;
}
