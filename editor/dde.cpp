#include "editor/dde.h"

#include <string>

#include "editor/pcbeditor.h"

namespace {
std::string service;
}

int dde_start(PCBEDITOR& editor) {
    service = editor.dde_service;
    return 1;
}

void dde_stop() {
    service.clear();
}

const char* dde_service_name() {
    return service.c_str();
}
