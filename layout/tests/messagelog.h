#pragma once
// The status messages shown while it lives ("E:" and the text for an error, "I:" for
// information), with the program's own message texts.
#include <string>
#include <vector>

#include "core/strtable.h"
#include "core/tests/reslib.h"
#include "core/uihooks.h"

class MESSAGELOG : public UIHOOKS {
public:
    MESSAGELOG() : old_(set_ui_hooks(this)) { strtable_set_module(program_library()); }
    ~MESSAGELOG() override {
        set_ui_hooks(old_);
        strtable_set_module(nullptr);
    }
    bool has_main_window() override { return true; }
    int show_status(char kind, const char* text, int, int, COLORREF, COLORREF, int) override {
        shown.push_back(std::string(1, kind) + ":" + (text ? text : ""));
        return 1;
    }
    std::vector<std::string> shown;

private:
    UIHOOKS* old_;
};
