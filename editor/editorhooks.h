#pragma once
// What the editor does for the floors below it: its implementations of each floor's service
// interface (the status bar, caption, alerts and splash of the core; the views' background and
// the Esc poll of the outputs; the questions, file dialogues, zoom, repaint and mode of the
// layout database; the warnings and untagging of the board outputs; the main window of the
// forms and of routing). Start-up installs them once the frame exists; shut-down takes them
// away again before the frame goes.
class PCBEDITOR;

// Installs the editor's hooks for the editor (idempotent); uninstall restores what was there.
void install_editor_hooks(PCBEDITOR& editor);
void uninstall_editor_hooks();
bool editor_hooks_installed();
