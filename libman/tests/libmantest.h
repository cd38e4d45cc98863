#pragma once
// What the library operations asked and showed while a test runs: questions (answered from a
// queue, else by their default button), warnings, information and progress lines, with the
// program's own message texts loaded. Esc can be pressed at a chosen progress step; files are
// chosen from a queue and texts to show are kept.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "core/registry.h"
#include "core/stringlist.h"
#include "core/strtable.h"
#include "core/tests/reslib.h"
#include "core/uihooks.h"
#include "layout/libset.h"
#include "layout/tests/libfixture.h"
#include "libman/libmanhooks.h"

class LIBMANLOG : public LIBMANHOOKS, public UIHOOKS {
public:
    LIBMANLOG() : old_(set_libman_hooks(this)), old_ui_(set_ui_hooks(this)) {
        strtable_set_module(program_library());
    }
    ~LIBMANLOG() override {
        set_libman_hooks(old_);
        set_ui_hooks(old_ui_);
        strtable_set_module(nullptr);
    }

    int ask(const std::string& text, const char* buttons) override {
        questions.push_back(text);
        button_lists.emplace_back(buttons ? buttons : "");
        if (answers.empty()) return default_button(buttons);
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void warn(const std::string& text) override { warnings.push_back(text); }
    void inform(const std::string& text) override { information.push_back(text); }
    bool progress(const char* label, int done, int total) override {
        if (!label) return false; // the line cleared
        std::string text;
        if (progress_text(label, done, total, text)) lines.push_back(text);
        return ++steps == esc_at_step;
    }
    void beep() override { ++beeps; }
    // The file chosen is the next of chosen_files (none left: cancelled).
    bool choose_file(int, const char* title, const char*, char* path, int size) override {
        file_titles.emplace_back(title ? title : "");
        if (chosen_files.empty()) return false;
        std::snprintf(path, static_cast<size_t>(size), "%s", chosen_files.front().c_str());
        chosen_files.pop_front();
        return true;
    }
    void show_text(const char* title, const std::string& text) override {
        shown.emplace_back(std::string(title ? title : "") + "|" + text);
    }
    // The core's warnings land with the operations' own.
    void alert_warning(const char* text) override { warnings.emplace_back(text); }
    // Status-bar messages as "kind letter: text" (the bar counts as shown).
    bool has_main_window() override { return true; }
    int show_status(char kind, const char* text, int, int, COLORREF, COLORREF, int) override {
        if (text != nullptr) status.push_back(std::string(1, kind) + ": " + text);
        return 1;
    }

    std::deque<int> answers;
    std::deque<std::string> chosen_files;
    std::vector<std::string> file_titles, shown; // shown: "title|text"
    std::vector<std::string> questions, button_lists, warnings, information, lines, status;
    int esc_at_step = -1; // the progress step (1 the first) at which Esc is pressed
    int steps = 0;
    int beeps = 0;

private:
    LIBMANHOOKS* old_;
    UIHOOKS* old_ui_;
};

// Two package libraries of a set in a scratch folder, which is the current folder meanwhile (a
// set scans it) and holds the settings file: "left" with four parts (one of them with three
// names) and "right" with one, whose name "R0805" the left one has too. A subclass may write
// more libraries before the set is scanned (more_libraries).
class TWOLIBRARIES : public ::testing::Test {
protected:
    explicit TWOLIBRARIES(const char* subdir) : subdir_(subdir) {}
    void SetUp() override {
        folder = scratch_subdir(subdir_);
        old_folder = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        registry_open_file((folder + "/QUOR.DAT").c_str());
        write_new_library(folder + "/left.lib", package_type, 0, 10);
        write_new_library(folder + "/right.lib", package_type, 0, 4);
        more_libraries();
        set.scan(folder.c_str(), package_type);
        left = &set.all(set.find_library("left"))->library;
        right = &set.all(set.find_library("right"))->library;
        const int32_t at = left->add("DIP14", block("dip").data());
        STRINGLIST names;
        for (const char* n : {"DIP14", "DIL14", "SO14W"})
            names.add(n);
        left->set_names(at, names);
        left->add("R0805", block("left resistor").data());
        left->add("C0603", block("capacitor").data());
        left->add("[PINOUT]", block("script").data());
        right->add("R0805", block("right resistor").data());
    }
    void TearDown() override {
        set.close();
        registry_close();
        std::filesystem::current_path(old_folder);
    }
    virtual void more_libraries() {}
    static LIBRARY::BLOCK block(const std::string& body) {
        return make_block(body, "*COMPONENT\nVALUE=" + body + "\n");
    }
    static std::vector<std::string> names_of(const LIBRARY& lib) {
        std::vector<std::string> n;
        for (int32_t i = 0; i < lib.directory().count(); ++i)
            n.emplace_back(lib.directory()[i]->name);
        return n;
    }

    LIBMANLOG log;
    std::string folder;
    std::filesystem::path old_folder;
    LIBSET set{10, 0};
    LIBRARY* left = nullptr;
    LIBRARY* right = nullptr;

private:
    const char* subdir_;
};
