#include "editor/pcbeditor.h"

PCBEDITOR pcb_editor;
