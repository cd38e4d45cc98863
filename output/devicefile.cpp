#include "output/devicefile.h"

#include <cstdio>

#include "core/pathutil.h"
#include "output/cformat.h"
#include "output/outputfile.h"

bool copy_prologue(const char* search_path, const char* name) {
    std::FILE* f = path_search_open(search_path, name, "r", 0);
    if (f == nullptr) {
        output_file_report(c_format("Prologue file %s not found!", name).c_str());
        return false;
    }
    // Lines of any length; a CR before the LF (a file written elsewhere) is dropped, since the
    // output file writes its own.
    std::string line;
    for (int c = std::fgetc(f);; c = std::fgetc(f)) {
        if (c == EOF || c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (c == '\n' || !line.empty()) output_file_printf("%s\n", line.c_str());
            line.clear();
            if (c == EOF) break;
        } else {
            line += static_cast<char>(c);
        }
    }
    std::fclose(f);
    return true;
}

std::string printable_text(const char* text) {
    std::string out;
    for (const char* p = text; p != nullptr && *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 32 && c != 127) out += static_cast<char>(c);
    }
    return out;
}

std::vector<std::string> printable_lines(const char* text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char* p = text;; ++p) {
        if (p == nullptr || *p == 0 || *p == '\n') {
            lines.push_back(printable_text(line.c_str()));
            line.clear();
            if (p == nullptr || *p == 0) break;
        } else {
            line += *p;
        }
    }
    return lines;
}
