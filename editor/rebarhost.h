#pragma once
// One of the frame's four docking areas: a common-controls rebar whose bands hold the dockable
// panes (editor/childwindow.h). A host always holds a placeholder band without a window (32
// pixels long, one thick), hidden while real bands exist, so an empty host is one pixel thick.
// The band layout of a host is kept in the settings under "Rebars\<name>\Band<n>" (n from 1:
// "Id" the pane's identifier, "Size" its length, "Style" its band style, RBBS_HIDDEN for a
// hidden pane).
#include <cstdint>

#include "forms/window.h"

class CHILDWINDOW;

// Host styles the frame uses: top, bottom, left, right; bit 0x80 makes the host vertical.
constexpr uint32_t HOST_TOP = 0x01, HOST_BOTTOM = 0x03, HOST_LEFT = 0x81, HOST_RIGHT = 0x83,
                   HOST_VERTICAL = 0x80;
// The identifier of every host window (the frame tells rebar notifications by it).
constexpr int REBAR_ID = 1;

class REBARHOST : public WINDOW {
public:
    REBARHOST(HWND parent, int id, uint32_t style);
    ~REBARHOST() override;

    bool vertical() const { return (style_ & HOST_VERTICAL) != 0; }
    // Fewer than two bands (the placeholder only).
    int is_empty() const;
    // 1 when empty, else the bar's height (its width when vertical).
    int32_t thickness() const;
    int32_t band_count() const;
    // The band index of the pane, -1 when it has none here.
    int band_of(const CHILDWINDOW& pane) const;

    // A band for the pane at the position (-1: the end), sized to the pane.
    void add_band(CHILDWINDOW& pane, int position);
    void remove_band(CHILDWINDOW& pane);
    void show_band(CHILDWINDOW& pane, int show);
    // The rebar's own drag of the pane's band, following the pointer.
    void begin_drag(CHILDWINDOW& pane);
    void drag_move();
    void end_drag();

    // The band layout under "Rebars\<name>": save replaces what was stored; restore docks the
    // frame's panes named by the stored identifiers, skipping identifiers that name no pane.
    void save(const char* name);
    void restore(const char* name);

private:
    uint32_t style_;
};

// The host object of a rebar window (its window property), or null for any other window.
REBARHOST* rebar_host_of(HWND window);
