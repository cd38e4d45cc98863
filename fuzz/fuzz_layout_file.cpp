// The layout file over arbitrary bytes: a file that is damaged, truncated or hostile must be
// refused with the design left empty, never crash, hang or allocate beyond what the input
// holds. A file that is read must write again, read back from what it wrote, and survive an
// undo snapshot and its restoring.
#include <cstddef>
#include <cstdint>

#include "core/memstream.h"
#include "core/uihooks.h"
#include "layout/designdoc.h"
#include "layout/layoutfile.h"
#include "layout/objectlist.h"
#include "layout/undosnapshot.h"
#include "routing/registration.h"

namespace {
// Warnings go nowhere: a refusal is an expected answer here.
class QUIET : public UIHOOKS {
public:
    void alert_warning(const char*) override {}
};
} // namespace

// The zone kind is read as the program reads it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    routing_register();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 18)) return 0;
    static QUIET quiet;
    set_ui_hooks(&quiet);
    DESIGNDOC doc;
    MEMSTREAM in;
    in.from_buffer(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
    in.set_flags(STREAM_PORTABLE);
    if (layout_read(doc, in)) {
        MEMSTREAM out;
        out.set_flags(STREAM_PORTABLE);
        if (layout_write(doc, out)) {
            out.rewind();
            layout_read(doc, out);
        }
        layout_undo_checkpoint(doc, UNDO_BEGIN);
        layout_undo_checkpoint(doc, UNDO_COMMIT);
        doc.command = CMD_UNDO;
        layout_undo_redo(doc);
    } else if (object_list.head() != nullptr) {
        __builtin_trap(); // a refused file must leave the design empty
    }
    layout_clear(doc);
    set_ui_hooks(nullptr);
    return 0;
}
