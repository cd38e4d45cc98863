// The template loader of forms: the only reader of form templates. The caption's mark-up sets
// the form's help base, flags and title; each item's kind byte selects the class that wraps the
// item's window.
#include <cstdio>
#include <cstring>

#include "core/strtable.h"
#include "core/systext.h"
#include "core/usermsg.h"
#include "forms/controlkinds.h"
#include "forms/dlgtemplate.h"
#include "forms/form.h"
#include "forms/formopen.h"
#include "forms/toolkit.h"
#include "forms/windowclasses.h"
#include "platform/winbase.h"
#include "platform/windlg.h"
#include "platform/winres.h"

namespace {

// Grouped buttons: the kinds whose WS_GROUP item gathers the following items of its type.
bool groups_buttons(uint8_t kind) {
    return kind == 0x93 || kind == 0x95;
}

} // namespace

// Works in three stages: create the window from a copy of the template, apply the caption, then
// walk the items and wrap their windows. Once busy_cursor(1) has run, each exit must call
// busy_cursor(0) and release the block. True means hwnd is set; failure leaves it null.
bool FORM::load_template(HWND parent, const char* name, int child) {
    HMODULE module = strtable_module();
    HRSRC resource = module != nullptr && name != nullptr ? FindResource(module, name, RT_DIALOG) : nullptr;
    if (resource == nullptr) return false;
    const DWORD size = SizeofResource(module, resource);
    const void* original = LockResource(LoadResource(module, resource));
    if (original == nullptr || size == 0) return false;

    busy_cursor(1);
    if (child) flags |= FORM_CHILD;
    // The resource's own memory is read-only, and a child's style is patched below, so the work is
    // done on a writable copy. A moveable block has no address until it is locked, hence the lock
    // and unlock pairs.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* copy = static_cast<uint8_t*>(block != nullptr ? GlobalLock(block) : nullptr);
    if (copy == nullptr) {
        if (block != nullptr) GlobalFree(block);
        busy_cursor(0);
        return false;
    }
    std::memcpy(copy, original, size);
    // The cursor stays where the header ends, and the item loop goes on from there. Nothing else
    // may advance it in between.
    DLGTEMPLATECURSOR cursor{copy, size, 0, false};
    DLGHEADER header;
    bool readable = dlgtemplate_read_header(cursor, header);
    if (readable && child) {
        // A child form is a control of its parent: only the font bit of its style is kept.
        uint32_t style = (header.style & DS_SETFONT) | WS_CHILD | DS_CONTROL;
        // The style is the first four bytes of the template, low byte first: 0x40000440 is written
        // as 40 04 00 40. DS_SETFONT has to survive because it says that font data follows in the
        // header; without it the system would look for the items in the wrong place.
        for (int i = 0; i < 4; ++i)
            copy[i] = static_cast<uint8_t>(style >> (8 * i));
        // The later WS_THICKFRAME test reads this value, so a child does not become sizeable
        // through the frame style in its template.
        header.style = style;
    }
    // Messages sent while the window is being created find no object property yet, so dlgcallback
    // answers them with 0.
    hwnd = readable ? create_dialog_from_bytes(nullptr, copy, size, parent, dlgcallback, 0) : nullptr;
    if (hwnd == nullptr) {
        // Short, damaged or extended: nothing of it is read past its end, nothing is made.
        const DWORD error = readable ? GetLastError() : ERROR_BAD_FORMAT;
        internal_error("Resource Template Error:\nThe template '%s' is damaged.\n", name);
        SetLastError(error);
        GlobalUnlock(block);
        GlobalFree(block);
        busy_cursor(0);
        return false;
    }
    // The form hears its controls from their construction on.
    SetProp(hwnd, window_object_property(), static_cast<WINDOW*>(this));
    navigation_window = hwnd;
    owner_ = GetWindow(hwnd, GW_OWNER);

    // From here on a failure only sets this flag. The remaining stages test it, and the common
    // ending undoes the window and the controls.
    bool error = false;
    FORMCAPTION caption;
    switch (parse_form_caption(header.caption, caption)) {
    case CAPTIONERROR::HELP_BASE:
        internal_error("Resource Template Error:\nHelp base ID expected in caption.\n");
        error = true;
        break;
    case CAPTIONERROR::UNKNOWN_FLAG:
        internal_error("Resource Template Error:\nUnknown Dialogue Flag: '%c'.\n", caption.bad_letter);
        error = true;
        break;
    case CAPTIONERROR::NONE:
        break;
    }
    help_base = caption.help_base;
    const uint32_t letters = caption.letters;
    if (letters & CAPTION_3D) flags |= FORM_3D;
    if (letters & CAPTION_RUN) flags |= FORM_RUN;
    if (letters & CAPTION_FADE) flags |= FORM_FADE;
    // This letter, like the ones for placing and activation below, clears a flag, so it matters
    // only if the flag was set before loading.
    if (letters & CAPTION_MODELESS) flags &= ~FORM_MODAL;
    if (letters & CAPTION_NOT_PLACED) flags &= ~FORM_PLACED;
    if (letters & CAPTION_OPEN) flags |= FORM_OPEN;
    if (letters & CAPTION_PAINT) flags |= FORM_PAINT;
    if (letters & CAPTION_SIZEABLE) flags |= FORM_SIZEABLE;
    if (letters & CAPTION_NO_ACTIVATE) flags &= ~FORM_ACTIVATE;
    if (header.style & WS_THICKFRAME) flags |= FORM_SIZEABLE;

    if (!error) {
        LONG style = GetWindowLong(hwnd, GWL_STYLE);
        const char* title = nullptr;
        char converted[256];
        // The title argument is taken before any control is made, which keeps the argument cursor
        // in template order. A child takes none here, even if its caption has the letter, so its
        // list must not hold an item for it.
        if ((letters & CAPTION_TITLE_ARG) && !child) {
            if (args.take_text(title, "the caption's '*'")) {
                // The caller's text is const and must not be changed, so the capitals are made in
                // a local copy, cut to 255 characters.
                std::snprintf(converted, sizeof converted, "%s", title);
                capitalise_words(converted, 1);
                title = converted;
            }
        } else if (!child && caption.titled) {
            title = caption.title.c_str();
        }
        if (title != nullptr) {
            SetWindowText(hwnd, title);
            SetWindowLong(hwnd, GWL_STYLE, style | WS_CAPTION);
        } else {
            SetWindowText(hwnd, "");
            // WS_CAPTION is made of two bits, the border and the dialogue frame, so clearing it
            // removes the thin border as well.
            SetWindowLong(hwnd, GWL_STYLE, style & ~WS_CAPTION);
        }
        LONG ex = GetWindowLong(hwnd, GWL_EXSTYLE);
        if ((letters & CAPTION_TOOL) && (ui_look_flags & LOOK_NEW_SHELL)) ex |= WS_EX_TOOLWINDOW;
        if (help_base != 0) ex |= WS_EX_CONTEXTHELP;
        SetWindowLong(hwnd, GWL_EXSTYLE, ex);
    }

    // The items in template order.
    for (uint32_t n = 0; !error && n < header.count; ++n) {
        DLGITEM item;
        if (!dlgtemplate_read_item(cursor, item)) {
            internal_error("Resource Template Error:\nThe template '%s' is damaged at item %u.\n",
                           template_name, n + 1);
            error = true;
            break;
        }
        // The window is found by its id, so ids must be unique in a template: with a duplicate,
        // the first window would be returned for both items.
        HWND window = GetDlgItem(hwnd, item.id);
        // The first byte of the title is the kind and the rest are the parameters. The cast
        // matters where char is signed: 0x93 would otherwise be negative. An empty title gives
        // kind 0 and empty parameters.
        const uint8_t kind = item.title.empty() ? 0 : static_cast<uint8_t>(item.title[0]);
        CONTROLSPEC spec;
        spec.form = this;
        spec.window = window;
        // Points into item.title, which lives for this pass of the loop only; a control that needs
        // the text later must copy it.
        spec.params = item.title.empty() ? "" : item.title.c_str() + 1;
        spec.kind = kind;
        spec.id = item.id;
        if (groups_buttons(kind) && (item.style & WS_GROUP) && window != nullptr) {
            // The low four bits of a button's style are its type. The walk over the next windows
            // ends at another type or at the next WS_GROUP, and the count test keeps it within the
            // template's items: with 5 items and n = 2 there are at most 2 followers.
            const DWORD type = item.style & 0xF;
            int followers = 0;
            for (HWND w = GetWindow(window, GW_HWNDNEXT); w != nullptr && n + followers + 1 < header.count;
                 w = GetWindow(w, GW_HWNDNEXT)) {
                DWORD s = static_cast<DWORD>(GetWindowLong(w, GWL_STYLE));
                if ((s & 0xF) != type || (s & WS_GROUP)) break;
                ++followers;
            }
            // The followers' records are read past so that the cursor stays level with n. With n =
            // 2 and two followers, n becomes 4, buttons is 3, and the loop goes on at index 5.
            // Messages count items from 1, so the first follower here is item 4.
            for (int i = 0; i < followers && !error; ++i)
                if (!dlgtemplate_skip_item(cursor)) {
                    internal_error("Resource Template Error:\nThe template '%s' is damaged at item %u.\n",
                                   template_name, n + 2 + i);
                    error = true;
                }
            n += static_cast<uint32_t>(followers);
            spec.buttons = followers + 1;
        }
        if (error) break;
        DLGCONTROL* control = create_control(spec);
        // An item for which no object is made keeps its plain window, and loading goes on.
        if (control == nullptr) continue;
        // A control that did not get a name in its constructor is named by its id in four
        // hexadecimal digits: 300 becomes "012C".
        if (control->name() == nullptr) {
            char number[8];
            std::snprintf(number, sizeof number, "%04X", static_cast<unsigned>(item.id));
            control->set_name(number);
        }
        control->kind = kind;
        // Set after construction, so a control's constructor cannot test its own CTL_3D flag.
        if (flags & FORM_3D) control->flags |= CTL_3D;
        add_control(control);
        if (letters & CAPTION_KEEP_ORDER) controls_.set_pinned(controls_.count());
    }

    if (error) {
        // The property goes first, so that the messages sent by DestroyWindow no longer reach this
        // half-built form through dlgcallback.
        RemoveProp(hwnd, window_object_property());
        DestroyWindow(hwnd);
        delete_controls();
        hwnd = nullptr;
        navigation_window = nullptr;
    }
    GlobalUnlock(block);
    GlobalFree(block);
    busy_cursor(0);
    return hwnd != nullptr;
}
