/*
 * Combines and inverts placements with integer rotations and offsets. Since mirroring one axis
 * reverses the sense of rotation, the functions here call mirror to change flags and rotation
 * together, and the order of their steps matters. The sums and negations of rotations go through
 * remainder_3600, which keeps them within -3599..3599 and so within 16 bits.
 */
#include "core/transform.h"

#include "core/exactmath.h"

namespace {
int16_t remainder_3600(int rotation) {
    // The remainder takes the sign of the dividend, as the stored rotations expect.
    return static_cast<int16_t>(rotation % 3600);
}
} // namespace

void TRANSFORM::mirror(int flags) {
    mirror_flags = static_cast<int16_t>(mirror_flags ^ flags);
    // Mirroring both axes is a half turn, which does not reverse the rotation, so flags of 3 leave
    // it alone.
    if ((flags & 3) == 1 || (flags & 3) == 2) rotation = remainder_3600(-rotation);
}

void TRANSFORM::compose(const TRANSFORM& other) {
    // The other's mirror acts first, on both rotation and offset; its rotation and offset follow,
    // in the order a point would meet them.
    mirror(other.mirror_flags);
    POINT o = offset();
    o.mirror(other.mirror_flags);
    rotation = remainder_3600(rotation + other.rotation);
    o.rotate(other.rotation);
    o = o.add(other.offset());
    x = o.x;
    y = o.y;
}

void TRANSFORM::compose_into(const TRANSFORM& other, TRANSFORM& out) const {
    // out must not be other, which would be overwritten before it is read.
    out = *this;
    out.compose(other);
}

void TRANSFORM::compose_inverse(const TRANSFORM& other) {
    // Undoes the steps of compose in reverse: offset, rotation, then mirror.
    POINT o = offset().sub(other.offset());
    o.rotate(-other.rotation);
    rotation = remainder_3600(rotation - other.rotation);
    o.mirror(other.mirror_flags);
    x = o.x;
    y = o.y;
    mirror(other.mirror_flags);
}

void TRANSFORM::compose_inverse_into(const TRANSFORM& other, TRANSFORM& out) const {
    out = *this;
    out.compose_inverse(other);
}

void TRANSFORM::inverse(TRANSFORM& out) const {
    POINT o = offset().negate();
    // Flags start at 0 so that mirror sets them and fixes the rotation's sign. For rotation 900
    // and offset (10, 0), out gets rotation -900 and offset (0, 10). out must not be this object,
    // whose flags are read again below.
    out = {o.x, o.y, remainder_3600(-rotation), 0};
    out.mirror(mirror_flags);
    o.mirror(mirror_flags);
    o.rotate(out.rotation);
    out.x = o.x;
    out.y = o.y;
}

void TRANSFORM::normalise() {
    int r = rotation;
    if ((mirror_flags & 3) == 3) {
        // With both flags set, 2700 becomes 4500, then 900; without them 2700 becomes -900.
        r += 1800;
        mirror_flags = static_cast<int16_t>(mirror_flags & ~3);
    }
    r %= 3600;
    if (r > 1800) r -= 3600;
    if (r <= -1800) r += 3600;
    rotation = static_cast<int16_t>(r);
}

int TRANSFORM::is_quarter_turn() const {
    return rotation == 900 || rotation == -900 || rotation == 2700 || rotation == -2700;
}

void TRANSFORM::scale(int32_t numerator, int32_t denominator) {
    if (denominator < 1) return;
    x = clamp32(static_cast<WIDE>(x) * numerator / denominator);
    y = clamp32(static_cast<WIDE>(y) * numerator / denominator);
    if (numerator > 1 && denominator == 1)
        rotation = remainder_3600(rotation * 10);
    else if (numerator == 1 && denominator > 1)
        rotation = static_cast<int16_t>(rotation / 10);
}

void transform_four_points(const TRANSFORM& t, POINT* points) {
    for (int i = 0; i < 4; ++i)
        points[i].transform(t);
}
