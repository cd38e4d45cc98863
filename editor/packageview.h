#pragma once
// The package view that DDE clients show in a window of their own: one package read from the
// package libraries and kept outside the design, drawn fitted into the client's window, its pins
// tagged and untagged by name and found again under a window pixel.
#include <memory>
#include <string>

#include "core/point.h"
#include "core/transform.h"
#include "platform/wintypes.h"

class PACKAGE;

class PACKAGEVIEW {
public:
    PACKAGEVIEW();
    ~PACKAGEVIEW();

    // Drops the package shown and reads the named one from the package libraries: whether it
    // was found (without it the view holds none).
    bool load(const char* name);
    void drop();
    const PACKAGE* package() const { return package_.get(); }

    // Draws into the window's client area: the package centred and scaled to fit, turned a
    // quarter clockwise when it is wide; without a package a black area saying so, unless the
    // name asked for was "[NONE]".
    void draw(HWND window, const char* name);

    // Tags or untags a pin by name (false: the package has no such pin), or every pin.
    bool tag_pin(const char* pin_name, bool tagged);
    void tag_all(bool tagged);
    bool has_pin(const char* pin_name) const;
    // The name of the first pin under the window pixel of the last drawing, else empty.
    std::string pin_at(POINT pixel) const;

private:
    std::unique_ptr<PACKAGE> package_;
    // The last drawing's mapping: the world point drawn at the pixel, pixels per unit, the turn.
    TRANSFORM turn_{0, 0, 0, 0};
    POINT world_centre_{0, 0};
    POINT pixel_centre_{0, 0};
    double scale_x_ = 0, scale_y_ = 0;
};

// The view of the editor's DDE clients.
PACKAGEVIEW& dde_package_view();
