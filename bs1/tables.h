#pragma once
// The name tables: module variables, reserved words, symbols (predefined and from SYMBOL or
// #DEFINE) and statement labels, with the SYMBOL statement and the label rules.
#include "bs1/tokeniser.h"

#include <string>
#include <vector>

namespace bs1 {

class COMPILER;

struct SYMBOL_ENTRY {
    std::string name;  // as first written
    std::string key;   // the name in upper case
    std::string text;  // definition as written (strings with their quotes)
    std::string upper; // definition in upper case
    int cls = TK_WORD;
    long value = 0;
};

struct LABEL_ENTRY {
    std::string name;
    std::string upper;
    int address = 0;
};

class TABLES {
public:
    explicit TABLES(COMPILER& c) : c_(c) {}

    void clear();           // for the next file
    void make_predefined(); // variables, reserved words and predefined symbols of the current mode
    bool predefined_made = false;
    int predefined_count = 0;

    void define_variable_name(const std::string& name);
    int find_variable(const std::string& upper) const; // variable number + 1, or 0
    static std::string variable_name(int number);      // the name in the full table
    void define_reserved(const std::string& word);
    bool is_reserved(const std::string& upper) const;
    // False when the table is full.
    bool define_symbol(const std::string& name, const std::string& text, const std::string& upper, int cls,
                       long value);
    const SYMBOL_ENTRY* find_symbol(const std::string& upper) const;
    void define_label(const std::string& name, int address);
    const LABEL_ENTRY* find_label(const std::string& upper) const;

    // SYMBOL name [=] definition, and the same after #DEFINE. The current token is the keyword.
    void compile_symbol();
    // A label at the start of a line; the current token is its name.
    void statement_label();
    static int size_of_operand(int cls, long value);

    std::vector<std::string> variables;
    std::vector<std::string> reserved;
    std::vector<SYMBOL_ENTRY> symbols;
    std::vector<LABEL_ENTRY> labels;

private:
    void define_indexed(const std::string& name);
    COMPILER& c_;
};

} // namespace bs1
