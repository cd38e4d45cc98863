#pragma once
// An elliptic arc graphic: a Bézier curve made from an arc description. Its records hold
// the description; once written it is stored, and read back, as a Bézier curve.
#include "layout/gbezier.h"

class GARC : public GBEZIER {
public:
    GARC() = default;
    GARC(const ARCDESC& arc, const char* style_name);

    GOBJECT* clone(int compact_copy) const override;
    void read_binary(RECORDBUF& reader) override;
    void read_legacy(RECORDBUF& reader) override;
    int read_text(REGIONREADER& file) override;
};
