// The quor program: a Qt application around the editor's entry. The arguments are joined into
// the command line the entry reads; a word holding blanks or quotes is quoted (a quote doubled).
#include <QApplication>
#include <clocale>
#include <string>

#include "core/errortrap.h"
#include "editor/appmain.h"
#include "platform/winuser.h"

namespace {

std::string quoted(const std::string& word) {
    if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos) return word;
    std::string out = "\"";
    for (char c : word) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

} // namespace

int main(int argc, char** argv) {
    ERRORTRAP::install_fault_handlers();
    QApplication application(argc, argv);
    // Numbers in every text the program writes or reads keep the decimal point.
    std::setlocale(LC_NUMERIC, "C");
    std::string command_line;
    for (int i = 1; i < argc; ++i) {
        if (!command_line.empty()) command_line += ' ';
        command_line += quoted(argv[i]);
    }
    return app_main(nullptr, nullptr, command_line.c_str(), SW_SHOWDEFAULT);
}
